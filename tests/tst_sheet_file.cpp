/*
 * Tests SheetFile, which turns a SheetContent into JSON bytes and back, and writes it to a file
 * and reads it from one. A SheetContent holds cell texts, column kinds with their decimals, fixed
 * row and column counts, cell formats, merges, an optional row formula and an optional column sum.
 * Round trips go through both toJson/fromJson and write/read. The refusal tests start from the
 * JSON of one sample sheet, change one thing in it through a Mutation, and check both the
 * ReadFault and the error text, whose first part names the place and the problem. Further tests
 * load stored fixture files, refuse a missing, directory or oversized file, and check that a
 * refused write leaves the earlier file as it was.
 */
#include <functional>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "reason_texts.h"
#include "sheet_file.h"

using namespace Qt::StringLiterals;

using Mutation = std::function<void(QJsonObject &)>;
// Declared as metatypes for use with QVariant and the test data tables; SheetContent is a data
// column in several tests.
Q_DECLARE_METATYPE(Mutation)
Q_DECLARE_METATYPE(SheetContent)

namespace {

// A small quotation: header row, title row, group row, two category rows and the total row.
SheetContent sampleSheet()
{
    // Rows 0 and 1 are fixed (header and title), and column 0 is fixed (category names). Row 3
    // carries a quote, a space and a line break in its model text, so escaping is part of every
    // round trip.
    SheetContent sheet;
    sheet.rows = {
        { QStringLiteral("客户名称："), QStringLiteral("张三"), QStringLiteral("开单日期："),
          QStringLiteral("2026年12月14日"), QString() },
        { QStringLiteral("配件名称"), QStringLiteral("产品规格型号"), QStringLiteral("单价（元）"),
          QStringLiteral("所需数量"), QStringLiteral("合计（元）") },
        { QString(), QStringLiteral("装机基本配件"), QString(), QString(), QString() },
        { QStringLiteral("CPU"), QStringLiteral("i5 \"盒装\"\n带风扇"), QStringLiteral("999.5"), QStringLiteral("2"),
          QStringLiteral("1999.00") },
        { QStringLiteral("内存"), QStringLiteral("无"), QString(), QStringLiteral("1"), QString() },
        { QString(), QStringLiteral("装机费用总计（单位：元）"), QString(), QString(), QStringLiteral("1999.00") },
    };
    // Each column is a kind with a decimal count: two decimals for the price and the line total,
    // -1 for the others.
    sheet.columns = { { ColumnKind::Text, -1 }, { ColumnKind::DropDownList, -1 }, { ColumnKind::Number, 2 },
                      { ColumnKind::Number, -1 }, { ColumnKind::Number, 2 } };
    sheet.fixedRowCount = 2;
    sheet.fixedColumnCount = 1;
    // Each entry is {row, column, locked, background}. The entry for (2,1) is locked but has no
    // background, so a missing colour must survive too.
    sheet.cellFormats = { { 0, 1, true, 0xFFFFFF }, { 0, 2, false, 0xECECEC }, { 2, 1, true, std::nullopt },
                          { 5, 1, true, 0xECECEC } };
    // Each merge is {row, firstColumn, lastColumn}. For example, {5, 1, 3} merges the total
    // caption over columns 1 to 3.
    sheet.merges = { { 0, 3, 4 }, { 2, 1, 4 }, { 5, 1, 3 } };
    // Left factor column 2 (price) times right factor column 3 (quantity) goes into column 4. The
    // refusal messages show that MultiplyOperation is written as 3.
    sheet.rowFormula = SheetRowFormula{ 2, MultiplyOperation, 3, 4 };
    // Sums column 4 over rows 2 to 4, and the total goes into the row below, row 5, the total row.
    sheet.columnSum = SheetColumnSum{ 4, 2, 4 };
    return sheet;
}

QJsonObject sampleJson()
{
    // Parses the writer's own output, so each mutation edits exactly what toJson writes.
    return QJsonDocument::fromJson(SheetFile::toJson(sampleSheet())).object();
}

QByteArray toBytes(const QJsonObject &object)
{
    return QJsonDocument(object).toJson();
}

void setCell(QJsonObject &root, int row, int column, const QJsonValue &value)
{
    // Qt's JSON containers hand out copies of nested arrays. Each level is therefore taken out,
    // changed and stored back, or the change would be lost.
    QJsonArray rows = root[u"rows"].toArray();
    QJsonArray cells = rows[row].toArray();
    cells[column] = value;
    rows[row] = cells;
    root[u"rows"] = rows;
}

void setEntry(QJsonObject &root, const QString &list, int index, const QString &key, const QJsonValue &value)
{
    // The same take-out, change and store-back, for one member of one object in a list such as
    // "merges".
    QJsonArray entries = root[list].toArray();
    QJsonObject entry = entries[index].toObject();
    entry[key] = value;
    entries[index] = entry;
    root[list] = entries;
}

void setMember(QJsonObject &root, const QString &objectKey, const QString &key, const QJsonValue &value)
{
    // The same for a member of a top-level object such as "rowFormula".
    QJsonObject object = root[objectKey].toObject();
    object[key] = value;
    root[objectKey] = object;
}

} // namespace

class TestSheetFile : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void refusesBadFiles_data();
    void refusesBadFiles();
    void refusesCalculationThatRewritesItsFigures_data();
    void refusesCalculationThatRewritesItsFigures();
    void storedFilesLoad_data();
    void storedFilesLoad();
    void storedFileOfAnUnknownVersionIsRefused();
    void readsFilesAndRefusesUnreadableOnes();
    void failedWriteKeepsTheEarlierFile();
};

void TestSheetFile::roundTrip_data()
{
    QTest::addColumn<SheetContent>("sheet");
    QTest::newRow("quotation with formats, merges, formula and sum") << sampleSheet();
    // Decimals 18 is the top of the range the reader allows (-1 to 18), so the bounds are checked
    // as well.
    SheetContent bare;
    bare.rows = { { QStringLiteral("😀 a"), QString() } };
    bare.columns = { { ColumnKind::Text, -1 }, { ColumnKind::Text, 18 } };
    QTest::newRow("no formula, no sum, no formats") << bare;
    SheetContent marks;
    // U+FEFF at the start of a text, alone, and at the end must all come back unchanged inside the
    // cell text.
    marks.rows = { { QStringLiteral("\uFEFF型号"), QStringLiteral("\uFEFF"), QStringLiteral("a\uFEFF") } };
    marks.columns = { { ColumnKind::Text, -1 }, { ColumnKind::Text, -1 }, { ColumnKind::Text, -1 } };
    QTest::newRow("texts starting with U+FEFF") << marks;
    SheetContent empty;
    // No rows at all, but one column, so the columns still round-trip.
    empty.columns = { { ColumnKind::Number, 0 } };
    QTest::newRow("no rows") << empty;
}

void TestSheetFile::roundTrip()
{
    QFETCH(SheetContent, sheet);
    QString error;
    // The same sheet goes through memory and through a file whose name is not ASCII, and both must
    // give back an equal SheetContent.
    const QByteArray json = SheetFile::toJson(sheet);
    const std::optional<SheetContent> read = SheetFile::fromJson(json, error);
    QVERIFY2(read, qPrintable(error));
    QCOMPARE(*read, sheet);

    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("报价.pz"));
    QVERIFY2(SheetFile::write(fileName, sheet, error), qPrintable(error));
    const std::optional<SheetContent> fromDisk = SheetFile::read(fileName, error);
    QVERIFY2(fromDisk, qPrintable(error));
    QCOMPARE(*fromDisk, sheet);
}

void TestSheetFile::refusesBadFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<SheetFile::ReadFault>("fault");
    // the place in the file and what is wrong there; for text that is no JSON at all, the parser's words
    QTest::addColumn<QString>("reason");
    using enum SheetFile::ReadFault;

    const QByteArray valid = SheetFile::toJson(sampleSheet());
    // Bytes that are not JSON at all count as NotSheetFile. A cut-off object or bad UTF-8 inside
    // an object counts as Damaged, as in the rows that follow.
    QTest::newRow("empty file") << QByteArray() << NotSheetFile << u"not JSON: illegal value"_s;
    QTest::newRow("truncated") << valid.left(valid.size() / 2) << Damaged << u"not JSON: unterminated object"_s;
    QTest::newRow("not JSON") << QByteArray("客户名称：张三\n") << NotSheetFile << u"not JSON: illegal value"_s;
    // Drops the last byte of a multibyte sequence, which leaves invalid UTF-8 in the middle of
    // otherwise valid JSON.
    QTest::newRow("invalid UTF-8") << QByteArray(valid).replace("\xe5\xbc\xa0", "\xe5\xbc") << Damaged
                                    << u"not JSON: invalid UTF8 string"_s;
    QTest::newRow("JSON array") << QByteArray("[1, 2]") << NotSheetFile << u"not a sheet file"_s;
    // The file is valid.size() + (MaxFileSize - valid.size() + 1) = MaxFileSize + 1 bytes long.
    // Trailing spaces are valid JSON whitespace, so the size alone triggers the refusal.
    QTest::newRow("larger than the cap")
        << QByteArray(valid).append(QByteArray(SheetFile::MaxFileSize - valid.size() + 1, ' ')) << TooLarge
        << u"larger than %1 bytes"_s.arg(SheetFile::MaxFileSize);

    struct Case {
        const char *name;
        QString reason;
        Mutation mutation;
    };
    // Each mutation changes a new copy of the sample JSON in one place. The expected text shows
    // the range the reader checked: "fixedRowCount 7" meets 0 to 6 because there are six rows, and
    // "lastColumn 3" meets 4 to 4 because a merge from column 3 must reach at least column 4 and
    // the last column is 4.
    const QList<Case> mutations{
        { "another format", u"not a sheet file"_s, [](QJsonObject &o) { o[u"format"] = QStringLiteral("other"); } },
        { "wrong version", u"version: 2 is not a version this program reads"_s, [](QJsonObject &o) { o[u"version"] = 2; } },
        { "version as text", u"version: not a number"_s, [](QJsonObject &o) { o[u"version"] = QStringLiteral("1"); } },
        { "missing rows", u"missing \"rows\""_s, [](QJsonObject &o) { o.remove(u"rows"); } },
        { "unknown key", u"unknown \"extra\""_s, [](QJsonObject &o) { o[u"extra"] = 1; } },
        { "row count does not match the rows", u"rows: 6 entries where 7 are expected"_s, [](QJsonObject &o) { o[u"rowCount"] = 7; } },
        { "column count does not match the columns", u"columns: 5 entries where 4 are expected"_s, [](QJsonObject &o) { o[u"columnCount"] = 4; } },
        { "fractional count", u"rowCount: not a whole number from 0 to 10000"_s, [](QJsonObject &o) { o[u"rowCount"] = 5.5; } },
        { "row too short", u"rows[1]: 4 entries where 5 are expected"_s,
          [](QJsonObject &o) {
              QJsonArray rows = o[u"rows"].toArray();
              QJsonArray cells = rows[1].toArray();
              cells.removeLast();
              rows[1] = cells;
              o[u"rows"] = rows;
          } },
        { "cell text a number", u"rows[3][2]: not a text"_s, [](QJsonObject &o) { setCell(o, 3, 2, 999.5); } },
        { "cell text too long", u"rows[3][1]: text too long"_s,
          [](QJsonObject &o) { setCell(o, 3, 1, QString(SheetFile::MaxCellTextLength + 1, u'x')); } },
        { "fixed rows beyond the rows", u"fixedRowCount: not a whole number from 0 to 6"_s, [](QJsonObject &o) { o[u"fixedRowCount"] = 7; } },
        { "unknown column kind", u"columns[1].kind: 3 is no column kind"_s, [](QJsonObject &o) { setEntry(o, QStringLiteral("columns"), 1, QStringLiteral("kind"), 3); } },
        { "too many decimals", u"columns[2].decimals: not a whole number from -1 to 18"_s,
          [](QJsonObject &o) { setEntry(o, QStringLiteral("columns"), 2, QStringLiteral("decimals"), 19); } },
        { "format outside the grid", u"cellFormats[0].row: not a whole number from 0 to 5"_s,
          [](QJsonObject &o) { setEntry(o, QStringLiteral("cellFormats"), 0, QStringLiteral("row"), 6); } },
        { "two formats for one cell", u"cellFormats[1]: a second format for cell (0, 1)"_s,
          [](QJsonObject &o) { setEntry(o, QStringLiteral("cellFormats"), 1, QStringLiteral("column"), 1); } },
        { "colour without a digit", u"cellFormats[0].background: not null or a colour #RRGGBB"_s,
          [](QJsonObject &o) { setEntry(o, QStringLiteral("cellFormats"), 0, QStringLiteral("background"), QStringLiteral("#FFFFF")); } },
        { "colour by name", u"cellFormats[0].background: not null or a colour #RRGGBB"_s,
          [](QJsonObject &o) { setEntry(o, QStringLiteral("cellFormats"), 0, QStringLiteral("background"), QStringLiteral("white")); } },
        { "lock flag as number", u"cellFormats[0].locked: not true or false"_s,
          [](QJsonObject &o) { setEntry(o, QStringLiteral("cellFormats"), 0, QStringLiteral("locked"), 1); } },
        { "merge beyond the last column", u"merges[0].lastColumn: not a whole number from 4 to 4"_s,
          [](QJsonObject &o) { setEntry(o, QStringLiteral("merges"), 0, QStringLiteral("lastColumn"), 5); } },
        { "merge below the last row", u"merges[0].row: not a whole number from 0 to 5"_s,
          [](QJsonObject &o) { setEntry(o, QStringLiteral("merges"), 0, QStringLiteral("row"), 6); } },
        { "merge of one cell", u"merges[0].lastColumn: not a whole number from 4 to 4"_s,
          [](QJsonObject &o) { setEntry(o, QStringLiteral("merges"), 0, QStringLiteral("lastColumn"), 3); } },
        { "merge backwards", u"merges[0].lastColumn: not a whole number from 5 to 4"_s,
          [](QJsonObject &o) { setEntry(o, QStringLiteral("merges"), 0, QStringLiteral("firstColumn"), 4); } },
        { "overlapping merges", u"merges[2]: overlaps another merge at cell (2, 1)"_s,
          [](QJsonObject &o) { setEntry(o, QStringLiteral("merges"), 2, QStringLiteral("row"), 2); } },
        { "formula column outside the grid", u"rowFormula.resultColumn: not a whole number from 0 to 4"_s,
          [](QJsonObject &o) { setMember(o, QStringLiteral("rowFormula"), QStringLiteral("resultColumn"), 5); } },
        { "formula of another operation", u"rowFormula.operation: not a whole number from 3 to 3"_s,
          [](QJsonObject &o) { setMember(o, QStringLiteral("rowFormula"), QStringLiteral("operation"), 1); } },
        { "sum without a row for its total", u"columnSum.lastRow: not a whole number from -1 to 4"_s,
          [](QJsonObject &o) { setMember(o, QStringLiteral("columnSum"), QStringLiteral("lastRow"), 5); } },
        { "sum as a number", u"columnSum: not an object"_s, [](QJsonObject &o) { o[u"columnSum"] = 4; } },
        { "more rows than allowed", u"rowCount: not a whole number from 0 to 10000"_s,
          [](QJsonObject &o) {
              // Appends empty five-cell rows until there are MaxRows + 1 rows, and sets rowCount
              // to match. The only fault left is the count being over the cap.
              QJsonArray rows = o[u"rows"].toArray();
              while (rows.size() <= SheetFile::MaxRows)
                  rows.append(QJsonArray{ QString(), QString(), QString(), QString(), QString() });
              o[u"rows"] = rows;
              o[u"rowCount"] = rows.size();
          } },
    };
    // another format, or a version this program does not read, is no sheet file of this program
    const QList<const char *> foreign = { "another format", "wrong version" };
    for (const auto &[name, reason, mutation] : mutations) {
        QJsonObject object = sampleJson();
        mutation(object);
        QTest::newRow(name) << toBytes(object) << (foreign.contains(name) ? NotSheetFile : Damaged) << reason;
    }
}

void TestSheetFile::refusesBadFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(SheetFile::ReadFault, fault);
    QFETCH(QString, reason);
    QString error;
    // Starts at CannotOpen, a value no case in the table expects, so a fromJson that never sets
    // the fault fails the comparison.
    SheetFile::ReadFault found = SheetFile::ReadFault::CannotOpen;
    QVERIFY(!SheetFile::fromJson(bytes, error, &found));
    QCOMPARE(found, fault);
    // where the parser stopped moves with the sample's layout, so the byte it names is left out
    QCOMPARE(error.section(u" at byte "_s, 0, 0), reason);
}

// The grid multiplies into the result column of every category row and writes the sum into the row below
// its last row: a file whose formula or sum lands on what it reads, or on the fixed cells, would change
// its prices at every recalculation.
void TestSheetFile::refusesCalculationThatRewritesItsFigures_data()
{
    QTest::addColumn<SheetContent>("sheet");
    QTest::addColumn<QString>("reason"); // empty: the file is taken

    // Builds the sample with a different formula. Columns 2 and 3 are the factors of the original,
    // and column 0 is its one fixed column.
    const auto formula = [](int left, int right, int result) {
        SheetContent sheet = sampleSheet();
        sheet.rowFormula = SheetRowFormula{ left, MultiplyOperation, right, result };
        return sheet;
    };
    // The total goes into row lastRow + 1. withFormula false drops the formula, so the sum's
    // target is judged on its own.
    const auto sum = [](int column, int firstRow, int lastRow, bool withFormula = true) {
        SheetContent sheet = sampleSheet();
        sheet.columnSum = SheetColumnSum{ column, firstRow, lastRow };
        if (!withFormula)
            sheet.rowFormula.reset();
        return sheet;
    };
    const QString intoFactor = ReasonText::SheetFormulaWritesIntoItsFactor();
    const QString intoFixed = ReasonText::SheetCalculationWritesIntoFixedCells();
    const QString outOfOrder = ReasonText::SheetSumRowsOutOfOrder();
    const QString sumIntoFactor = ReasonText::SheetSumWritesIntoFormulaFactor();

    // the sample: two fixed rows, one fixed column, price (2) times quantity (3) into 4, rows 2-4 summed
    QTest::newRow("product into its price column") << formula(2, 3, 2) << intoFactor;
    QTest::newRow("product into its quantity column") << formula(2, 3, 3) << intoFactor;
    QTest::newRow("a column squared into itself") << formula(2, 2, 2) << intoFactor;
    QTest::newRow("product into the category names") << formula(2, 3, 0) << intoFixed;
    QTest::newRow("total on the first header row") << sum(4, 2, -1) << intoFixed;
    QTest::newRow("total on the title row") << sum(4, 0, 0) << intoFixed;
    QTest::newRow("total in the category names") << sum(0, 2, 4, false) << intoFixed;
    QTest::newRow("rows backwards, total among them") << sum(4, 4, 2) << outOfOrder;
    QTest::newRow("rows all fixed, total on the first body row") << sum(4, 0, 1) << outOfOrder;
    QTest::newRow("total into the price column") << sum(2, 2, 4) << sumIntoFactor;
    QTest::newRow("total into the quantity column") << sum(3, 2, 4) << sumIntoFactor;

    // Accepted: the summed rows may start in the fixed rows, as long as the total row (5) is a
    // body row that no formula reads.
    QTest::newRow("rows from the header down, as the program sums") << sum(4, 0, 4) << QString();
    QTest::newRow("one row summed") << sum(4, 3, 3) << QString();
    // A sum into the price column is refused only while a formula reads that column; without a
    // formula it is taken.
    QTest::newRow("sum of prices without a formula") << sum(2, 2, 4, false) << QString();
    QTest::newRow("product of a column with itself") << formula(2, 2, 4) << QString();
}

void TestSheetFile::refusesCalculationThatRewritesItsFigures()
{
    QFETCH(SheetContent, sheet);
    QFETCH(QString, reason);
    QString error;
    SheetFile::ReadFault fault = SheetFile::ReadFault::CannotOpen;
    const std::optional<SheetContent> read = SheetFile::fromJson(SheetFile::toJson(sheet), error, &fault);
    // An empty reason means the file must load and come back equal to what was written.
    if (reason.isEmpty()) {
        QVERIFY2(read, qPrintable(error));
        QCOMPARE(*read, sheet);
        return;
    }
    QVERIFY(!read);
    // Here the error must equal the reason text exactly, with no place in the file attached.
    QCOMPARE(fault, SheetFile::ReadFault::UnsoundCalculation);
    QCOMPARE(error, reason);
}

// Files written by hand in the documented layout, as earlier saves of the program left them: whatever the
// writer and the reader come to say, these must still load to what they hold.
void TestSheetFile::storedFilesLoad_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<SheetContent>("sheet");

    // Four fixed rows, so the column sum runs over rows 2 to 8 and its total lands in row 9, the
    // total row.
    SheetContent quotation;
    quotation.rows = {
        { u"客户名称："_s, u"张三"_s, u"大体地址："_s, u"深圳市华强北路 🏬"_s, QString() },
        { u"客户电话："_s, u"13800138000"_s, u"开单日期："_s, u"2026年12月14日"_s, QString() },
        { u"开单人员："_s, u"李四"_s, u"所属单位："_s, u"澄岭电脑科技"_s, QString() },
        { u"配件名称"_s, u"产品规格型号"_s, u"单价（元）"_s, u"所需数量"_s, u"合计（元）"_s },
        { QString(), u"装机基本配件"_s, QString(), QString(), QString() },
        { u"CPU"_s, u"i5-12400"_s, u"999.5"_s, u"2"_s, u"1999.00"_s },
        { u"内存"_s, u"金士顿 16G \"马甲条\"\n双通道"_s, u"299"_s, u"1"_s, u"299.00"_s },
        { QString(), u"用户可选配件"_s, QString(), QString(), QString() },
        { u"音箱"_s, u"无"_s, QString(), u"1"_s, QString() },
        { QString(), u"装机费用总计（单位：元）"_s, QString(), QString(), u"2298.00"_s },
    };
    quotation.columns = { { ColumnKind::Text, -1 }, { ColumnKind::DropDownList, -1 }, { ColumnKind::Number, 2 },
                          { ColumnKind::Number, -1 }, { ColumnKind::Number, 2 } };
    quotation.fixedRowCount = 4;
    quotation.fixedColumnCount = 1;
    quotation.cellFormats = { { 0, 1, true, 0xFFFFFF },  { 0, 2, false, 0xECECEC }, { 0, 3, false, 0xFFFFFF },
                              { 4, 1, true, std::nullopt },
                              { 7, 1, true, 0x0000FF },  { 9, 1, true, 0xECECEC } };
    quotation.merges = { { 0, 3, 4 }, { 1, 3, 4 }, { 4, 1, 4 }, { 7, 1, 4 }, { 9, 1, 3 } };
    quotation.rowFormula = SheetRowFormula{ 2, MultiplyOperation, 3, 4 };
    quotation.columnSum = SheetColumnSum{ 4, 2, 8 };
    QTest::newRow("quotation with every column kind, merges, colours, formula and sum")
        << u"quotation-v1.pz"_s << quotation;

    SheetContent note;
    note.rows = { { u"备注"_s, u"12.5"_s } };
    note.columns = { { ColumnKind::Text, -1 }, { ColumnKind::Number, 0 } };
    QTest::newRow("one line, no formula and no sum") << u"note-v1.pz"_s << note;
}

void TestSheetFile::storedFilesLoad()
{
    QFETCH(QString, fileName);
    QFETCH(SheetContent, sheet);
    QString error;
    // Fixture files kept in the directory that the build passes in as VORUZE_SHEET_FIXTURES_DIR.
    const QString path = QDir(QStringLiteral(VORUZE_SHEET_FIXTURES_DIR)).filePath(fileName);
    const std::optional<SheetContent> read = SheetFile::read(path, error);
    QVERIFY2(read, qPrintable(error));
    // part by part, so that a failure names the part
    QCOMPARE(read->rows, sheet.rows);
    QCOMPARE(read->columns, sheet.columns);
    QCOMPARE(read->fixedRowCount, sheet.fixedRowCount);
    QCOMPARE(read->fixedColumnCount, sheet.fixedColumnCount);
    QCOMPARE(read->cellFormats, sheet.cellFormats);
    QCOMPARE(read->merges, sheet.merges);
    QCOMPARE(read->rowFormula, sheet.rowFormula);
    QCOMPARE(read->columnSum, sheet.columnSum);
}

void TestSheetFile::storedFileOfAnUnknownVersionIsRefused()
{
    QString error;
    SheetFile::ReadFault fault = SheetFile::ReadFault::CannotOpen;
    // A stored file with version 2 is treated like the "wrong version" mutation: it is no sheet
    // file of this program.
    const QString path = QDir(QStringLiteral(VORUZE_SHEET_FIXTURES_DIR)).filePath(u"version-2.pz"_s);
    QVERIFY(!SheetFile::read(path, error, &fault));
    QCOMPARE(fault, SheetFile::ReadFault::NotSheetFile);
}

void TestSheetFile::readsFilesAndRefusesUnreadableOnes()
{
    QTemporaryDir dir;
    QString error;
    // Seeded with Damaged, which none of the three reads below expects, so each read must set its
    // own fault.
    SheetFile::ReadFault fault = SheetFile::ReadFault::Damaged;
    QVERIFY(!SheetFile::read(dir.filePath(QStringLiteral("missing.pz")), error, &fault));
    QVERIFY(!error.isEmpty());
    QCOMPARE(fault, SheetFile::ReadFault::CannotOpen);

    error.clear();
    fault = SheetFile::ReadFault::Damaged;
    // a directory or a device is never a sheet file, and is never opened
    QVERIFY(!SheetFile::read(dir.path(), error, &fault));
    QVERIFY(!error.isEmpty());
    QCOMPARE(fault, SheetFile::ReadFault::NotSheetFile);

    // the cap holds on disk too: a huge file is refused without being read whole
    QFile huge(dir.filePath(QStringLiteral("huge.pz")));
    QVERIFY(huge.open(QIODevice::WriteOnly));
    // Makes a file four times the cap by resizing it, without writing any content.
    QVERIFY(huge.resize(SheetFile::MaxFileSize * 4));
    huge.close();
    error.clear();
    QVERIFY(!SheetFile::read(huge.fileName(), error, &fault));
    QVERIFY(!error.isEmpty());
    QCOMPARE(fault, SheetFile::ReadFault::TooLarge);
}

void TestSheetFile::failedWriteKeepsTheEarlierFile()
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("sheet.pz"));
    QString error;
    QVERIFY(SheetFile::write(fileName, sampleSheet(), error));
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    // a sheet that no reader would take back is not written at all
    SheetContent unreadable = sampleSheet();
    // One character over MaxCellTextLength, which fromJson refuses as "text too long", so write
    // must refuse it as well.
    unreadable.rows[3][1] = QString(SheetFile::MaxCellTextLength + 1, u'x');
    QVERIFY(!SheetFile::write(fileName, unreadable, error));
    QVERIFY(!error.isEmpty());

    // a target in a directory that cannot exist
    error.clear();
    // The path runs through the existing regular file, so its directory cannot exist.
    QVERIFY(!SheetFile::write(fileName + QStringLiteral("/inside.pz"), sampleSheet(), error));
    QVERIFY(!error.isEmpty());

    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    // Besides the unchanged content, no other file, such as a temporary one, is left in the
    // directory.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{ QStringLiteral("sheet.pz") });
}

QTEST_GUILESS_MAIN(TestSheetFile)
#include "tst_sheet_file.moc"
