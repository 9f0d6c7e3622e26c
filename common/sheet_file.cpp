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

namespace {

const QString formatName = QStringLiteral("voruze-sheet");

QString colourText(quint32 rgb)
{
    return u'#' + QStringLiteral("%1").arg(rgb, 6, 16, QChar(u'0')).toUpper();
}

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

    bool fail(const QString &where, const QString &what)
    {
        if (error.isEmpty())
            error = where.isEmpty() ? what : where + QStringLiteral(": ") + what;
        return false;
    }

    // An object with exactly these keys: a key too many is as wrong as one missing.
    bool hasExactKeys(const QJsonObject &object, const QString &where, std::initializer_list<QString> keys)
    {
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

    std::optional<int> integer(const QJsonObject &object, const QString &where, const QString &key, int min, int max)
    {
        const QJsonValue value = object.value(key);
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
    CellMask(int rows, int columns) : m_columns(columns), m_taken(qsizetype(rows) * columns, false) { }

    // False when the cell was taken already.
    bool take(int row, int column)
    {
        bool &taken = m_taken[qsizetype(row) * m_columns + column];
        return !std::exchange(taken, true);
    }

private:
    int m_columns;
    QList<bool> m_taken;
};

std::optional<SheetContent> parseContent(const QJsonObject &root, Reader &in)
{
    if (!root.contains(QStringLiteral("format")) || root.value(QStringLiteral("format")).toString() != formatName) {
        in.foreign = true;
        in.fail(QString(), QStringLiteral("not a sheet file"));
        return std::nullopt;
    }
    const auto version = in.integer(root, QString(), QStringLiteral("version"), 0, INT_MAX);
    if (!version)
        return std::nullopt;
    if (*version != SheetFile::Version) {
        in.foreign = true;
        in.fail(QStringLiteral("version"), QStringLiteral("%1 is not a version this program reads").arg(*version));
        return std::nullopt;
    }
    if (!in.hasExactKeys(root, QString(),
                         { QStringLiteral("format"), QStringLiteral("version"), QStringLiteral("rowCount"),
                           QStringLiteral("columnCount"), QStringLiteral("fixedRowCount"),
                           QStringLiteral("fixedColumnCount"), QStringLiteral("columns"), QStringLiteral("rows"),
                           QStringLiteral("cellFormats"), QStringLiteral("merges"), QStringLiteral("rowFormula"),
                           QStringLiteral("columnSum") }))
        return std::nullopt;

    const auto rowCount = in.integer(root, QString(), QStringLiteral("rowCount"), 0, SheetFile::MaxRows);
    const auto columnCount = in.integer(root, QString(), QStringLiteral("columnCount"), 0, SheetFile::MaxColumns);
    if (!rowCount || !columnCount)
        return std::nullopt;
    const int rows = *rowCount;
    const int columns = *columnCount;
    const auto fixedRows = in.integer(root, QString(), QStringLiteral("fixedRowCount"), 0, rows);
    const auto fixedColumns = in.integer(root, QString(), QStringLiteral("fixedColumnCount"), 0, columns);
    if (!fixedRows || !fixedColumns)
        return std::nullopt;

    SheetContent content;
    content.fixedRowCount = *fixedRows;
    content.fixedColumnCount = *fixedColumns;

    const auto columnArray = in.array(root.value(QStringLiteral("columns")), QStringLiteral("columns"), columns);
    if (!columnArray)
        return std::nullopt;
    content.columns.reserve(columns);
    for (int c = 0; c < columns; ++c) {
        const QString where = QStringLiteral("columns[%1]").arg(c);
        const auto object = in.object(columnArray->at(c), where,
                                      { QStringLiteral("kind"), QStringLiteral("decimals") });
        if (!object)
            return std::nullopt;
        const auto kind = in.integer(*object, where, QStringLiteral("kind"), 0, 4);
        const auto decimals = in.integer(*object, where, QStringLiteral("decimals"), -1, SheetFile::MaxDecimals);
        if (!kind || !decimals)
            return std::nullopt;
        if (*kind != 0 && *kind != 2 && *kind != 4) {
            in.fail(where + QStringLiteral(".kind"), QStringLiteral("%1 is no column kind").arg(*kind));
            return std::nullopt;
        }
        content.columns.append({ *kind, *decimals });
    }

    const auto rowArray = in.array(root.value(QStringLiteral("rows")), QStringLiteral("rows"), rows);
    if (!rowArray)
        return std::nullopt;
    content.rows.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        const QString where = QStringLiteral("rows[%1]").arg(r);
        const auto cells = in.array(rowArray->at(r), where, columns);
        if (!cells)
            return std::nullopt;
        QStringList texts;
        texts.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            const QJsonValue cell = cells->at(c);
            if (!cell.isString()) {
                in.fail(QStringLiteral("%1[%2]").arg(where).arg(c), QStringLiteral("not a text"));
                return std::nullopt;
            }
            if (cell.toString().size() > SheetFile::MaxCellTextLength) {
                in.fail(QStringLiteral("%1[%2]").arg(where).arg(c), QStringLiteral("text too long"));
                return std::nullopt;
            }
            texts.append(cell.toString());
        }
        content.rows.append(std::move(texts));
    }

    const auto formatArray = in.array(root.value(QStringLiteral("cellFormats")), QStringLiteral("cellFormats"));
    if (!formatArray)
        return std::nullopt;
    CellMask formatted(rows, columns);
    for (qsizetype i = 0; i < formatArray->size(); ++i) {
        const QString where = QStringLiteral("cellFormats[%1]").arg(i);
        const auto object = in.object(formatArray->at(i), where,
                                      { QStringLiteral("row"), QStringLiteral("column"), QStringLiteral("locked"),
                                        QStringLiteral("background") });
        if (!object)
            return std::nullopt;
        const auto row = in.integer(*object, where, QStringLiteral("row"), 0, rows - 1);
        const auto column = in.integer(*object, where, QStringLiteral("column"), 0, columns - 1);
        if (!row || !column)
            return std::nullopt;
        if (!formatted.take(*row, *column)) {
            in.fail(where, QStringLiteral("a second format for cell (%1, %2)").arg(*row).arg(*column));
            return std::nullopt;
        }
        SheetCellFormat format{ *row, *column, false, std::nullopt };
        const QJsonValue locked = object->value(QStringLiteral("locked"));
        if (!locked.isBool()) {
            in.fail(where + QStringLiteral(".locked"), QStringLiteral("not true or false"));
            return std::nullopt;
        }
        format.locked = locked.toBool();
        const QJsonValue background = object->value(QStringLiteral("background"));
        if (!background.isNull()) {
            format.background = parseColour(background);
            if (!format.background) {
                in.fail(where + QStringLiteral(".background"), QStringLiteral("not null or a colour #RRGGBB"));
                return std::nullopt;
            }
        }
        content.cellFormats.append(format);
    }

    const auto mergeArray = in.array(root.value(QStringLiteral("merges")), QStringLiteral("merges"));
    if (!mergeArray)
        return std::nullopt;
    CellMask merged(rows, columns);
    for (qsizetype i = 0; i < mergeArray->size(); ++i) {
        const QString where = QStringLiteral("merges[%1]").arg(i);
        const auto object = in.object(mergeArray->at(i), where,
                                      { QStringLiteral("row"), QStringLiteral("firstColumn"),
                                        QStringLiteral("lastColumn") });
        if (!object)
            return std::nullopt;
        const auto row = in.integer(*object, where, QStringLiteral("row"), 0, rows - 1);
        const auto first = in.integer(*object, where, QStringLiteral("firstColumn"), 0, columns - 1);
        if (!row || !first)
            return std::nullopt;
        // a merge joins at least two cells
        const auto last = in.integer(*object, where, QStringLiteral("lastColumn"), *first + 1, columns - 1);
        if (!last)
            return std::nullopt;
        for (int c = *first; c <= *last; ++c) {
            if (!merged.take(*row, c)) {
                in.fail(where, QStringLiteral("overlaps another merge at cell (%1, %2)").arg(*row).arg(c));
                return std::nullopt;
            }
        }
        content.merges.append({ *row, *first, *last });
    }

    const QJsonValue formula = root.value(QStringLiteral("rowFormula"));
    if (!formula.isNull()) {
        const QString where = QStringLiteral("rowFormula");
        const auto object = in.object(formula, where,
                                      { QStringLiteral("leftColumn"), QStringLiteral("operation"),
                                        QStringLiteral("rightColumn"), QStringLiteral("resultColumn") });
        if (!object)
            return std::nullopt;
        const auto left = in.integer(*object, where, QStringLiteral("leftColumn"), 0, columns - 1);
        const auto operation = in.integer(*object, where, QStringLiteral("operation"), SheetFile::MultiplyOperation,
                                          SheetFile::MultiplyOperation);
        const auto right = in.integer(*object, where, QStringLiteral("rightColumn"), 0, columns - 1);
        const auto result = in.integer(*object, where, QStringLiteral("resultColumn"), 0, columns - 1);
        if (!left || !operation || !right || !result)
            return std::nullopt;
        content.rowFormula = SheetRowFormula{ *left, *operation, *right, *result };
    }

    const QJsonValue sum = root.value(QStringLiteral("columnSum"));
    if (!sum.isNull()) {
        const QString where = QStringLiteral("columnSum");
        const auto object = in.object(sum, where,
                                      { QStringLiteral("column"), QStringLiteral("firstRow"),
                                        QStringLiteral("lastRow") });
        if (!object)
            return std::nullopt;
        const auto column = in.integer(*object, where, QStringLiteral("column"), 0, columns - 1);
        const auto firstRow = in.integer(*object, where, QStringLiteral("firstRow"), 0, rows);
        // the total goes into the row below the last one summed
        const auto lastRow = in.integer(*object, where, QStringLiteral("lastRow"), -1, rows - 2);
        if (!column || !firstRow || !lastRow)
            return std::nullopt;
        content.columnSum = SheetColumnSum{ *column, *firstRow, *lastRow };
    }
    return content;
}

} // namespace

QByteArray SheetFile::toJson(const SheetContent &content)
{
    QJsonArray columns;
    for (const SheetColumnSetting &column : content.columns)
        columns.append(QJsonObject{ { QStringLiteral("kind"), column.kind },
                                    { QStringLiteral("decimals"), column.decimals } });

    QJsonArray rows;
    for (const QStringList &row : content.rows)
        rows.append(QJsonArray::fromStringList(row));

    QJsonArray formats;
    for (const SheetCellFormat &format : content.cellFormats) {
        formats.append(QJsonObject{
            { QStringLiteral("row"), format.row },
            { QStringLiteral("column"), format.column },
            { QStringLiteral("locked"), format.locked },
            { QStringLiteral("background"),
              format.background ? QJsonValue(colourText(*format.background)) : QJsonValue(QJsonValue::Null) } });
    }

    QJsonArray merges;
    for (const SheetMerge &merge : content.merges)
        merges.append(QJsonObject{ { QStringLiteral("row"), merge.row },
                                   { QStringLiteral("firstColumn"), merge.firstColumn },
                                   { QStringLiteral("lastColumn"), merge.lastColumn } });

    QJsonValue formula(QJsonValue::Null);
    if (const auto &f = content.rowFormula)
        formula = QJsonObject{ { QStringLiteral("leftColumn"), f->leftColumn },
                               { QStringLiteral("operation"), f->operation },
                               { QStringLiteral("rightColumn"), f->rightColumn },
                               { QStringLiteral("resultColumn"), f->resultColumn } };

    QJsonValue sum(QJsonValue::Null);
    if (const auto &s = content.columnSum)
        sum = QJsonObject{ { QStringLiteral("column"), s->column },
                           { QStringLiteral("firstRow"), s->firstRow },
                           { QStringLiteral("lastRow"), s->lastRow } };

    const QJsonObject root{
        { QStringLiteral("format"), formatName },
        { QStringLiteral("version"), Version },
        { QStringLiteral("rowCount"), content.rowCount() },
        { QStringLiteral("columnCount"), content.columnCount() },
        { QStringLiteral("fixedRowCount"), content.fixedRowCount },
        { QStringLiteral("fixedColumnCount"), content.fixedColumnCount },
        { QStringLiteral("columns"), columns },
        { QStringLiteral("rows"), rows },
        { QStringLiteral("cellFormats"), formats },
        { QStringLiteral("merges"), merges },
        { QStringLiteral("rowFormula"), formula },
        { QStringLiteral("columnSum"), sum },
    };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<SheetContent> SheetFile::fromJson(const QByteArray &json, QString &error, ReadFault *fault)
{
    const auto setFault = [fault](ReadFault kind) {
        if (fault)
            *fault = kind;
    };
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
        error = QStringLiteral("not JSON: %1 at byte %2").arg(parseError.errorString()).arg(parseError.offset);
        // a file of ours that was cut off still names the format
        setFault(json.contains('"' + formatName.toUtf8() + '"') ? ReadFault::Damaged : ReadFault::NotSheetFile);
        return std::nullopt;
    }
    if (!document.isObject()) {
        error = QStringLiteral("not a sheet file");
        setFault(ReadFault::NotSheetFile);
        return std::nullopt;
    }
    Reader in;
    std::optional<SheetContent> content = parseContent(document.object(), in);
    if (!content) {
        error = in.error;
        setFault(in.foreign ? ReadFault::NotSheetFile : ReadFault::Damaged);
    }
    return content;
}

bool SheetFile::write(const QString &fileName, const SheetContent &content, QString &error)
{
    // a sheet that could not be read back is refused before anything is written
    const QByteArray json = toJson(content);
    return fromJson(json, error) && WriteFileAtomically(fileName, json, &error);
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
        return fromJson(json, error, fault);
    case FileRead::Missing:
        error = QStringLiteral("no such file");
        setFault(ReadFault::CannotOpen);
        break;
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
