/*
 * Turns a sheet's content into one indented JSON object and reads such an object back, accepting
 * only what the writer itself produces. toJson lays out the frame, column settings, cell texts,
 * cell formats, merges and the optional row formula and column sum. fromJson parses the bytes and
 * gives the object to SheetReader, which checks section after section through a Reader that keeps
 * the first fault with its place, and ends with checkCalculation. write refuses over-long cell
 * text and any sheet whose JSON fromJson would not take back, and only then replaces the file;
 * read sorts each failure into a ReadFault.
 */
#include "sheet_file.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <initializer_list>
#include <utility>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QRegularExpression>

#include "file_access.h"
#include "reason_texts.h"

namespace {

// The value of the format key: a file whose format is missing or any other text is marked foreign
// by readFrame, not damaged.
const QString formatName = QStringLiteral("voruze-sheet");

// The names of the file's keys, one spelling for the writer and the reader.
namespace key {
// Each name serves both toJson and the reader, so a changed spelling makes files written with the
// old one fail hasExactKeys and read as damaged (or as foreign, for the format key).
const QString format = QStringLiteral("format");
const QString version = QStringLiteral("version");
const QString rowCount = QStringLiteral("rowCount");
const QString columnCount = QStringLiteral("columnCount");
const QString fixedRowCount = QStringLiteral("fixedRowCount");
const QString fixedColumnCount = QStringLiteral("fixedColumnCount");
const QString columns = QStringLiteral("columns");
const QString rows = QStringLiteral("rows");
const QString cellFormats = QStringLiteral("cellFormats");
const QString merges = QStringLiteral("merges");
const QString rowFormula = QStringLiteral("rowFormula");
const QString columnSum = QStringLiteral("columnSum");
// in the entries of the sections
const QString kind = QStringLiteral("kind");
const QString decimals = QStringLiteral("decimals");
const QString row = QStringLiteral("row");
const QString column = QStringLiteral("column");
const QString locked = QStringLiteral("locked");
const QString background = QStringLiteral("background");
const QString firstColumn = QStringLiteral("firstColumn");
const QString lastColumn = QStringLiteral("lastColumn");
const QString leftColumn = QStringLiteral("leftColumn");
const QString operation = QStringLiteral("operation");
const QString rightColumn = QStringLiteral("rightColumn");
const QString resultColumn = QStringLiteral("resultColumn");
const QString firstRow = QStringLiteral("firstRow");
const QString lastRow = QStringLiteral("lastRow");
} // namespace key

// Gives "#" and at least six upper-case hex digits: 0x00FF80 becomes "#00FF80". A value above
// 0xFFFFFF gives more digits, which parseColour refuses, so write would then refuse the sheet.
QString colourText(quint32 rgb)
{
    return u'#' + QStringLiteral("%1").arg(rgb, 6, 16, QChar(u'0')).toUpper();
}

// Accepts only a JSON string of "#" and exactly six hex digits in either case; "#ff0080" gives
// 0xFF0080. The anchors refuse "#FF008000" and surrounding blanks, and six hex digits always
// convert, so toUInt's own check is not needed.
std::optional<quint32> parseColour(const QJsonValue &value)
{
    static const QRegularExpression pattern(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    const QString text = value.toString();
    if (!value.isString() || !pattern.match(text).hasMatch())
        return std::nullopt;
    return text.mid(1).toUInt(nullptr, 16);
}

// Reads one document, keeping the first fault it meets with the place where it met it.
class Reader final
{
public:
    QString error;
    bool foreign = false; // not a sheet file of this program, or not of a version it reads
    bool unsound = false; // well formed, but its calculation would write over its own figures

    // Returns false so that a check can end with return fail(...). The place prefixes the message,
    // as in "rows[2][3]: not a text"; an empty place gives the message alone.
    bool fail(const QString &where, const QString &what)
    {
        if (error.isEmpty())
            error = where.isEmpty() ? what : where + QStringLiteral(": ") + what;
        return false;
    }

    // An object with exactly these keys: a key too many is as wrong as one missing.
    bool hasExactKeys(const QJsonObject &object, const QString &where, std::initializer_list<QString> keys)
    {
        // Missing keys are reported first, in the order the caller lists them. The count is
        // compared only once every expected key is present, so an unequal count can then mean only
        // an extra key, which the loop below names.
        for (const QString &key : keys) {
            if (!object.contains(key))
                return fail(where, QStringLiteral("missing \"%1\"").arg(key));
        }
        if (object.size() != qsizetype(keys.size())) {
            for (auto it = object.begin(); it != object.end(); ++it) {
                if (std::find(keys.begin(), keys.end(), it.key()) == keys.end())
                    return fail(where, QStringLiteral("unknown \"%1\"").arg(it.key()));
            }
        }
        return true;
    }

    // Takes a JSON number that is whole and within min..max inclusive: 3.0 gives 3, while 2.5, or
    // 3 with max 2, fails. The test is done in double before the cast, so a huge value never
    // reaches int. When min exceeds max, as with max m_columns - 1 for a grid of 0 columns, no
    // value passes.
    std::optional<int> integer(const QJsonObject &object, const QString &where, const QString &key, int min, int max)
    {
        const QJsonValue value = object.value(key);
        // The place joins the section and the key, as in "rowFormula.leftColumn", or is the key
        // alone at the top level.
        const QString place = where.isEmpty() ? key : where + u'.' + key;
        if (!value.isDouble()) {
            fail(place, QStringLiteral("not a number"));
            return std::nullopt;
        }
        const double number = value.toDouble();
        if (number != std::floor(number) || number < min || number > max) {
            fail(place, QStringLiteral("not a whole number from %1 to %2").arg(min).arg(max));
            return std::nullopt;
        }
        return int(number);
    }

    // Any value other than an object, null included, fails here before its key set is checked.
    std::optional<QJsonObject> object(const QJsonValue &value, const QString &where,
                                      std::initializer_list<QString> keys)
    {
        if (!value.isObject()) {
            fail(where, QStringLiteral("not an object"));
            return std::nullopt;
        }
        const QJsonObject result = value.toObject();
        if (!hasExactKeys(result, where, keys))
            return std::nullopt;
        return result;
    }

    // A size of -1 accepts any length; cell formats and merges use it, while columns and rows pass
    // their grid size.
    std::optional<QJsonArray> array(const QJsonValue &value, const QString &where, qsizetype size = -1)
    {
        if (!value.isArray()) {
            fail(where, QStringLiteral("not an array"));
            return std::nullopt;
        }
        const QJsonArray result = value.toArray();
        if (size >= 0 && result.size() != size) {
            fail(where, QStringLiteral("%1 entries where %2 are expected").arg(result.size()).arg(size));
            return std::nullopt;
        }
        return result;
    }
};

// One flag per cell of the grid, to find two entries for the same cell.
class CellMask final
{
public:
    // Holds rows × columns flags; the product is taken in qsizetype rather than int.
    CellMask(int rows, int columns) : m_columns(columns), m_taken(qsizetype(rows) * columns, false) { }

    // False when the cell was taken already.
    bool take(int row, int column)
    {
        // There is no bounds check here: callers pass only a row and column that integer has
        // already checked against the grid.
        bool &taken = m_taken[qsizetype(row) * m_columns + column];
        // exchange sets the flag and yields its old value, so the first take of a cell returns
        // true and every later take returns false.
        return !std::exchange(taken, true);
    }

private:
    int m_columns;
    QList<bool> m_taken;
};

// Reads the sections of a sheet file one after another, each within the grid that the file's frame
// describes.
class SheetReader final
{
public:
    // Keeps the Reader by reference: it must outlive this object, and faults and flags land in it.
    explicit SheetReader(Reader &in) : m_in(in) { }

    // The format, the version, the set of keys and the grid's size.
    bool readFrame(const QJsonObject &root);
    bool readColumns(const QJsonValue &value);
    bool readRows(const QJsonValue &value);
    bool readCellFormats(const QJsonValue &value);
    bool readMerges(const QJsonValue &value);
    bool readRowFormula(const QJsonValue &value);
    bool readColumnSum(const QJsonValue &value);
    // Whether the formula and the sum, as the grid recalculates them, write only where nothing they
    // read or nothing fixed stands.
    bool checkCalculation();

    SheetContent content;

private:
    Reader &m_in;
    int m_rows = 0;
    // The grid size set by readFrame; every later section takes its ranges from these, and they
    // are 0 until then.
    int m_columns = 0;
};

// Checks the format before the version, and the version before the key set, so a file of another
// kind or another version is marked foreign even when its keys differ. A negative or fractional
// version is damage; a whole number that is not Version is foreign.
bool SheetReader::readFrame(const QJsonObject &root)
{
    // A format that is no string reads as empty text and fails the same way as a missing one.
    if (!root.contains(key::format) || root.value(key::format).toString() != formatName) {
        m_in.foreign = true;
        return m_in.fail(QString(), QStringLiteral("not a sheet file"));
    }
    const auto version = m_in.integer(root, QString(), key::version, 0, INT_MAX);
    if (!version)
        return false;
    if (*version != SheetFile::Version) {
        m_in.foreign = true;
        return m_in.fail(key::version, QStringLiteral("%1 is not a version this program reads").arg(*version));
    }
    if (!m_in.hasExactKeys(root, QString(),
                         { key::format, key::version, key::rowCount, key::columnCount, key::fixedRowCount,
                           key::fixedColumnCount, key::columns, key::rows, key::cellFormats, key::merges,
                           key::rowFormula, key::columnSum }))
        return false;

    const auto rowCount = m_in.integer(root, QString(), key::rowCount, 0, SheetFile::MaxRows);
    const auto columnCount = m_in.integer(root, QString(), key::columnCount, 0, SheetFile::MaxColumns);
    if (!rowCount || !columnCount)
        return false;
    m_rows = *rowCount;
    m_columns = *columnCount;
    // The fixed counts are bounded by the grid just read: 5 rows allow 0 to 5 fixed rows.
    const auto fixedRows = m_in.integer(root, QString(), key::fixedRowCount, 0, m_rows);
    const auto fixedColumns = m_in.integer(root, QString(), key::fixedColumnCount, 0, m_columns);
    if (!fixedRows || !fixedColumns)
        return false;
    content.fixedRowCount = *fixedRows;
    content.fixedColumnCount = *fixedColumns;
    return true;
}

bool SheetReader::readColumns(const QJsonValue &value)
{
    // The array must hold exactly one entry per column.
    const auto columnArray = m_in.array(value, key::columns, m_columns);
    if (!columnArray)
        return false;
    content.columns.reserve(m_columns);
    for (int c = 0; c < m_columns; ++c) {
        const QString where = QStringLiteral("%1[%2]").arg(key::columns).arg(c);
        const auto object = m_in.object(columnArray->at(c), where, { key::kind, key::decimals });
        if (!object)
            return false;
        // The range runs from the Text kind to the DropDownList kind; the test below still refuses
        // any whole number in that range that is none of the three kinds.
        const auto kind = m_in.integer(*object, where, key::kind, int(ColumnKind::Text), int(ColumnKind::DropDownList));
        // The range starts at -1, so -1 is accepted as a value of its own.
        const auto decimals = m_in.integer(*object, where, key::decimals, -1, SheetFile::MaxDecimals);
        if (!kind || !decimals)
            return false;
        const auto isKind = [&kind](ColumnKind known) { return *kind == int(known); };
        if (!isKind(ColumnKind::Text) && !isKind(ColumnKind::Number) && !isKind(ColumnKind::DropDownList))
            return m_in.fail(where + u'.' + key::kind, QStringLiteral("%1 is no column kind").arg(*kind));
        content.columns.append({ ColumnKind(*kind), *decimals });
    }
    return true;
}

bool SheetReader::readRows(const QJsonValue &value)
{
    const auto rowArray = m_in.array(value, key::rows, m_rows);
    if (!rowArray)
        return false;
    content.rows.reserve(m_rows);
    // Each row must be an array of exactly columnCount strings, each at most MaxCellTextLength
    // UTF-16 units long; a number or null in a cell is refused, not converted.
    for (int r = 0; r < m_rows; ++r) {
        const QString where = QStringLiteral("%1[%2]").arg(key::rows).arg(r);
        const auto cells = m_in.array(rowArray->at(r), where, m_columns);
        if (!cells)
            return false;
        QStringList texts;
        texts.reserve(m_columns);
        for (int c = 0; c < m_columns; ++c) {
            const QJsonValue cell = cells->at(c);
            if (!cell.isString())
                return m_in.fail(QStringLiteral("%1[%2]").arg(where).arg(c), QStringLiteral("not a text"));
            if (cell.toString().size() > SheetFile::MaxCellTextLength)
                return m_in.fail(QStringLiteral("%1[%2]").arg(where).arg(c), QStringLiteral("text too long"));
            texts.append(cell.toString());
        }
        content.rows.append(std::move(texts));
    }
    return true;
}

bool SheetReader::readCellFormats(const QJsonValue &value)
{
    const auto formatArray = m_in.array(value, key::cellFormats);
    if (!formatArray)
        return false;
    // The mask catches a second format for the same cell; otherwise the formats may come in any
    // order and may cover any subset of cells.
    CellMask formatted(m_rows, m_columns);
    for (qsizetype i = 0; i < formatArray->size(); ++i) {
        const QString where = QStringLiteral("%1[%2]").arg(key::cellFormats).arg(i);
        const auto object = m_in.object(formatArray->at(i), where,
                                      { key::row, key::column, key::locked, key::background });
        if (!object)
            return false;
        const auto row = m_in.integer(*object, where, key::row, 0, m_rows - 1);
        const auto column = m_in.integer(*object, where, key::column, 0, m_columns - 1);
        if (!row || !column)
            return false;
        if (!formatted.take(*row, *column))
            return m_in.fail(where, QStringLiteral("a second format for cell (%1, %2)").arg(*row).arg(*column));
        SheetCellFormat format{ *row, *column, false, std::nullopt };
        const QJsonValue locked = object->value(key::locked);
        if (!locked.isBool())
            return m_in.fail(where + u'.' + key::locked, QStringLiteral("not true or false"));
        format.locked = locked.toBool();
        const QJsonValue background = object->value(key::background);
        // Null leaves background as nullopt, meaning no colour; any other value must parse as
        // #RRGGBB.
        if (!background.isNull()) {
            format.background = parseColour(background);
            if (!format.background)
                return m_in.fail(where + u'.' + key::background, QStringLiteral("not null or a colour #RRGGBB"));
        }
        content.cellFormats.append(format);
    }
    return true;
}

bool SheetReader::readMerges(const QJsonValue &value)
{
    const auto mergeArray = m_in.array(value, key::merges);
    if (!mergeArray)
        return false;
    // One mask serves all merges, so cells joined by two merges are refused: row 1 columns 0–2 and
    // row 1 columns 2–3 collide at (1, 2).
    CellMask merged(m_rows, m_columns);
    for (qsizetype i = 0; i < mergeArray->size(); ++i) {
        const QString where = QStringLiteral("%1[%2]").arg(key::merges).arg(i);
        const auto object = m_in.object(mergeArray->at(i), where, { key::row, key::firstColumn, key::lastColumn });
        if (!object)
            return false;
        const auto row = m_in.integer(*object, where, key::row, 0, m_rows - 1);
        const auto first = m_in.integer(*object, where, key::firstColumn, 0, m_columns - 1);
        if (!row || !first)
            return false;
        // a merge joins at least two cells
        const auto last = m_in.integer(*object, where, key::lastColumn, *first + 1, m_columns - 1);
        // lastColumn was bounded below by firstColumn + 1, so a merge that starts in the last
        // column has no valid end and is refused.
        if (!last)
            return false;
        // Takes every cell the merge joins, not just its ends, so that an overlap anywhere in its
        // span is found.
        for (int c = *first; c <= *last; ++c) {
            if (!merged.take(*row, c))
                return m_in.fail(where, QStringLiteral("overlaps another merge at cell (%1, %2)").arg(*row).arg(c));
        }
        content.merges.append({ *row, *first, *last });
    }
    return true;
}

bool SheetReader::readRowFormula(const QJsonValue &value)
{
    // Null means the sheet has no formula and leaves content.rowFormula empty; the key itself must
    // still be present, as readFrame checked.
    if (value.isNull())
        return true;
    const QString &where = key::rowFormula;
    const auto object = m_in.object(value, where,
                                    { key::leftColumn, key::operation, key::rightColumn, key::resultColumn });
    if (!object)
        return false;
    const auto left = m_in.integer(*object, where, key::leftColumn, 0, m_columns - 1);
    // The range is MultiplyOperation to itself, so multiplication is the only operation read.
    const auto operation = m_in.integer(*object, where, key::operation, MultiplyOperation, MultiplyOperation);
    const auto right = m_in.integer(*object, where, key::rightColumn, 0, m_columns - 1);
    const auto result = m_in.integer(*object, where, key::resultColumn, 0, m_columns - 1);
    if (!left || !operation || !right || !result)
        return false;
    content.rowFormula = SheetRowFormula{ *left, *operation, *right, *result };
    return true;
}

bool SheetReader::readColumnSum(const QJsonValue &value)
{
    // Null means the sheet has no sum and leaves content.columnSum empty.
    if (value.isNull())
        return true;
    const QString &where = key::columnSum;
    const auto object = m_in.object(value, where, { key::column, key::firstRow, key::lastRow });
    if (!object)
        return false;
    const auto column = m_in.integer(*object, where, key::column, 0, m_columns - 1);
    // firstRow may be rowCount itself, and lastRow runs from -1 to rowCount - 2, so the total row
    // lastRow + 1 always lies inside the grid; lastRow -1 puts it in row 0. A grid of 0 rows
    // admits no lastRow, and a grid of 1 row admits only -1.
    const auto firstRow = m_in.integer(*object, where, key::firstRow, 0, m_rows);
    // the total goes into the row below the last one summed
    const auto lastRow = m_in.integer(*object, where, key::lastRow, -1, m_rows - 2);
    if (!column || !firstRow || !lastRow)
        return false;
    content.columnSum = SheetColumnSum{ *column, *firstRow, *lastRow };
    return true;
}

// A formula that writes into what it multiplies doubles a price at each recalculation, and a total
// written into a header or a price changes what the next one reads: the prices would drift with every
// edit, and a save would keep them.
bool SheetReader::checkCalculation()
{
    // Sets unsound before failing, so that fromJson reports UnsoundCalculation instead of Damaged.
    const auto refuse = [this](const QString &reason) {
        m_in.unsound = true;
        return m_in.fail(QString(), reason);
    };
    const std::optional<SheetRowFormula> &formula = content.rowFormula;
    const std::optional<SheetColumnSum> &sum = content.columnSum;
    if (formula) {
        if (formula->resultColumn == formula->leftColumn || formula->resultColumn == formula->rightColumn)
            return refuse(ReasonText::SheetFormulaWritesIntoItsFactor());
        // A result among the fixed columns would overwrite, for example, the category names: with
        // fixedColumnCount 1, a result column of 0 is refused.
        if (formula->resultColumn < content.fixedColumnCount)
            return refuse(ReasonText::SheetCalculationWritesIntoFixedCells());
    }
    // Refuses in a set order. A total row inside the fixed rows is refused first: with 2 fixed
    // rows, lastRow 0 writes into row 1. Next come rows that run backwards or lie only in fixed
    // rows: with 1 fixed row, firstRow 1 and lastRow 0 pass the first test but fail here. Last is
    // a sum column that is also a factor of the formula.
    if (sum) {
        const int totalRow = sum->lastRow + 1;
        if (totalRow < content.fixedRowCount || sum->column < content.fixedColumnCount)
            return refuse(ReasonText::SheetCalculationWritesIntoFixedCells());
        // the rows summed start below the fixed rows, whatever firstRow says
        if (sum->lastRow < sum->firstRow || sum->lastRow < content.fixedRowCount)
            return refuse(ReasonText::SheetSumRowsOutOfOrder());
        if (formula && (sum->column == formula->leftColumn || sum->column == formula->rightColumn))
            return refuse(ReasonText::SheetSumWritesIntoFormulaFactor());
    }
    return true;
}

// Whether text that is no JSON opens the way a sheet file of this program does: "{" and one of the
// file's own keys, or as much of that as stands before the end. A file of ours that was cut short
// (or damaged further on) opens so; a file of another kind does not.
bool opensLikeASheetFile(QByteArrayView text)
{
    // Built once: the UTF-8 forms of the twelve top-level key names, which are plain ASCII.
    static const QByteArrayList keys = [] {
        QByteArrayList names;
        for (const QString *name : { &key::format, &key::version, &key::rowCount, &key::columnCount,
                                     &key::fixedRowCount, &key::fixedColumnCount, &key::columns, &key::rows,
                                     &key::cellFormats, &key::merges, &key::rowFormula, &key::columnSum })
            names.append(name->toUtf8());
        return names;
    }();
    text = text.trimmed();
    if (!text.startsWith('{'))
        return false;
    text = text.sliced(1).trimmed();
    // A "{" with nothing but blanks after it counts as ours, like a file cut off right after its
    // opening brace.
    if (text.isEmpty())
        return true;
    if (!text.startsWith('"'))
        return false;
    text = text.sliced(1);
    // Without a closing quote the name was cut off, so a prefix of any key matches: {"col matches
    // columns and columnCount. With the quote the name must equal a key, so {"name" fails.
    const qsizetype quote = text.indexOf('"');
    const QByteArrayView name = quote < 0 ? text : text.first(quote);
    return std::any_of(keys.begin(), keys.end(), [&](const QByteArray &known) {
        return quote < 0 ? known.startsWith(name) : known == name;
    });
}

// Reads the sections in a fixed order and stops at the first failure. readFrame must come first
// because every later range uses the grid size it sets; checkCalculation comes last because it
// compares the formula and the sum with the fixed counts.
std::optional<SheetContent> parseContent(const QJsonObject &root, Reader &in)
{
    SheetReader sheet(in);
    if (!sheet.readFrame(root) || !sheet.readColumns(root.value(key::columns)) || !sheet.readRows(root.value(key::rows))
        || !sheet.readCellFormats(root.value(key::cellFormats)) || !sheet.readMerges(root.value(key::merges))
        || !sheet.readRowFormula(root.value(key::rowFormula)) || !sheet.readColumnSum(root.value(key::columnSum))
        || !sheet.checkCalculation())
        return std::nullopt;
    return std::move(sheet.content);
}

} // namespace

// Writes whatever the content holds without checking it; write reads the result back through
// fromJson to refuse anything the reader would not accept.
QByteArray SheetFile::toJson(const SheetContent &content)
{
    QJsonArray columns;
    for (const SheetColumnSetting &column : content.columns)
        columns.append(QJsonObject{ { key::kind, int(column.kind) },
                                    { key::decimals, column.decimals } });

    QJsonArray rows;
    for (const QStringList &row : content.rows)
        rows.append(QJsonArray::fromStringList(row));

    QJsonArray formats;
    for (const SheetCellFormat &format : content.cellFormats) {
        formats.append(QJsonObject{
            { key::row, format.row },
            { key::column, format.column },
            { key::locked, format.locked },
            { key::background,
              format.background ? QJsonValue(colourText(*format.background)) : QJsonValue(QJsonValue::Null) } });
    }

    QJsonArray merges;
    for (const SheetMerge &merge : content.merges)
        merges.append(QJsonObject{ { key::row, merge.row },
                                   { key::firstColumn, merge.firstColumn },
                                   { key::lastColumn, merge.lastColumn } });

    // Absent formula and sum are written as null, which readRowFormula and readColumnSum take as
    // none.
    QJsonValue formula(QJsonValue::Null);
    if (const auto &f = content.rowFormula)
        formula = QJsonObject{ { key::leftColumn, f->leftColumn },
                               { key::operation, f->operation },
                               { key::rightColumn, f->rightColumn },
                               { key::resultColumn, f->resultColumn } };

    QJsonValue sum(QJsonValue::Null);
    if (const auto &s = content.columnSum)
        sum = QJsonObject{ { key::column, s->column },
                           { key::firstRow, s->firstRow },
                           { key::lastRow, s->lastRow } };

    const QJsonObject root{
        { key::format, formatName },
        { key::version, Version },
        { key::rowCount, content.rowCount() },
        { key::columnCount, content.columnCount() },
        { key::fixedRowCount, content.fixedRowCount },
        { key::fixedColumnCount, content.fixedColumnCount },
        { key::columns, columns },
        { key::rows, rows },
        { key::cellFormats, formats },
        { key::merges, merges },
        { key::rowFormula, formula },
        { key::columnSum, sum },
    };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<SheetContent> SheetFile::fromJson(const QByteArray &json, QString &error, ReadFault *fault)
{
    const auto setFault = [fault](ReadFault kind) {
        if (fault)
            *fault = kind;
    };
    // The size is checked before any parsing: a file of MaxFileSize + 1 bytes is TooLarge whatever
    // it holds.
    if (json.size() > MaxFileSize) {
        error = QStringLiteral("larger than %1 bytes").arg(MaxFileSize);
        setFault(ReadFault::TooLarge);
        return std::nullopt;
    }
    // Qt's parser drops a U+FEFF that opens a string, taking it for a byte-order mark: given escaped it
    // stays. Outside a string (after a mark that opens the file) such bytes are no JSON either way.
    const QByteArrayView mark("\xEF\xBB\xBF");
    QByteArray text = json;
    if (text.indexOf(mark, 1) > 0)
        text = text.first(1) + text.sliced(1).replace(mark, QByteArrayView("\\ufeff"));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        // The fault is judged on the raw bytes, not the escaped text. It is Damaged when they open
        // like a sheet file or hold the quoted format name anywhere, and NotSheetFile otherwise: a
        // cut-off {"rows": [ is Damaged, while an HTML page is NotSheetFile.
        error = QStringLiteral("not JSON: %1 at byte %2").arg(parseError.errorString()).arg(parseError.offset);
        // a file of ours that was cut off opens with our keys, or names the format further on
        setFault(opensLikeASheetFile(json) || json.contains('"' + formatName.toUtf8() + '"') ? ReadFault::Damaged
                                                                                             : ReadFault::NotSheetFile);
        return std::nullopt;
    }
    // Valid JSON that is an array or a bare value is not one of this program's files.
    if (!document.isObject()) {
        error = QStringLiteral("not a sheet file");
        setFault(ReadFault::NotSheetFile);
        return std::nullopt;
    }
    Reader in;
    std::optional<SheetContent> content = parseContent(document.object(), in);
    if (!content) {
        error = in.error;
        // Foreign wins over unsound, and both win over damage, matching the order in which
        // readFrame and checkCalculation set them.
        setFault(in.foreign   ? ReadFault::NotSheetFile
                 : in.unsound ? ReadFault::UnsoundCalculation
                              : ReadFault::Damaged);
    }
    // On success neither error nor fault is touched.
    return content;
}

bool SheetFile::write(const QString &fileName, const SheetContent &content, QString &error)
{
    // the clerk is told which cell holds too much text, by row and column as he counts them
    for (int row = 0; row < content.rowCount(); ++row) {
        // Walks each row's own length, so the clerk is told the first over-long cell, counted from
        // 1, before any JSON is built.
        for (int column = 0; column < content.rows[row].size(); ++column) {
            if (content.rows[row][column].size() > MaxCellTextLength) {
                error = ReasonText::CellTextTooLong(row + 1, column + 1, MaxCellTextLength);
                return false;
            }
        }
    }
    // a sheet that could not be read back is refused before anything is written
    const QByteArray json = toJson(content);
    // Whatever fromJson wrote into error is replaced: the clerk gets one general reason instead of
    // a JSON path such as "merges[0]".
    if (!fromJson(json, error)) {
        error = ReasonText::SheetCannotBeKept();
        return false;
    }
    return WriteFileAtomically(fileName, json, &error);
}

std::optional<SheetContent> SheetFile::read(const QString &fileName, QString &error, ReadFault *fault)
{
    const auto setFault = [fault](ReadFault kind) {
        if (fault)
            *fault = kind;
    };
    QByteArray json;
    switch (ReadRegularFile(fileName, MaxFileSize, json, &error)) {
    case FileRead::Read:
        // For a file that was read, error and fault come from fromJson.
        return fromJson(json, error, fault);
    case FileRead::Missing:
        error = QStringLiteral("no such file");
        setFault(ReadFault::CannotOpen);
        break;
    // Refused covers anything other than a readable regular file within the limit. QFileInfo looks
    // again to sort it: something at the path that is not a file is NotSheetFile, a file over
    // MaxFileSize is TooLarge, and anything else, such as a file without read permission, is
    // CannotOpen.
    case FileRead::Refused: {
        const QFileInfo info(fileName);
        if (info.exists() && !info.isFile())
            setFault(ReadFault::NotSheetFile); // a directory, a device, a pipe
        else if (info.isFile() && info.size() > MaxFileSize)
            setFault(ReadFault::TooLarge);
        else
            setFault(ReadFault::CannotOpen);
        break;
    }
    }
    return std::nullopt;
}
