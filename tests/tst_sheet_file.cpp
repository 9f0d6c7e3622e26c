#include <functional>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "sheet_file.h"

using Mutation = std::function<void(QJsonObject &)>;
Q_DECLARE_METATYPE(Mutation)
Q_DECLARE_METATYPE(SheetContent)

namespace {

// A small quotation: header row, title row, group row, two category rows and the total row.
SheetContent sampleSheet()
{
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
    sheet.columns = { { ColumnKind::Text, -1 }, { ColumnKind::DropDownList, -1 }, { ColumnKind::Number, 2 },
                      { ColumnKind::Number, -1 }, { ColumnKind::Number, 2 } };
    sheet.fixedRowCount = 2;
    sheet.fixedColumnCount = 1;
    sheet.cellFormats = { { 0, 1, true, 0xFFFFFF }, { 0, 2, false, 0xECECEC }, { 2, 1, true, std::nullopt },
                          { 5, 1, true, 0xECECEC } };
    sheet.merges = { { 0, 3, 4 }, { 2, 1, 4 }, { 5, 1, 3 } };
    sheet.rowFormula = SheetRowFormula{ 2, MultiplyOperation, 3, 4 };
    sheet.columnSum = SheetColumnSum{ 4, 2, 4 };
    return sheet;
}

QJsonObject sampleJson()
{
    return QJsonDocument::fromJson(SheetFile::toJson(sampleSheet())).object();
}

QByteArray toBytes(const QJsonObject &object)
{
    return QJsonDocument(object).toJson();
}

void setCell(QJsonObject &root, int row, int column, const QJsonValue &value)
{
    QJsonArray rows = root[u"rows"].toArray();
    QJsonArray cells = rows[row].toArray();
    cells[column] = value;
    rows[row] = cells;
    root[u"rows"] = rows;
}

void setEntry(QJsonObject &root, const QString &list, int index, const QString &key, const QJsonValue &value)
{
    QJsonArray entries = root[list].toArray();
    QJsonObject entry = entries[index].toObject();
    entry[key] = value;
    entries[index] = entry;
    root[list] = entries;
}

void setMember(QJsonObject &root, const QString &objectKey, const QString &key, const QJsonValue &value)
{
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
    void readsFilesAndRefusesUnreadableOnes();
    void failedWriteKeepsTheEarlierFile();
};

void TestSheetFile::roundTrip_data()
{
    QTest::addColumn<SheetContent>("sheet");
    QTest::newRow("quotation with formats, merges, formula and sum") << sampleSheet();
    SheetContent bare;
    bare.rows = { { QStringLiteral("😀 a"), QString() } };
    bare.columns = { { ColumnKind::Text, -1 }, { ColumnKind::Text, 18 } };
    QTest::newRow("no formula, no sum, no formats") << bare;
    SheetContent marks;
    marks.rows = { { QStringLiteral("\uFEFF型号"), QStringLiteral("\uFEFF"), QStringLiteral("a\uFEFF") } };
    marks.columns = { { ColumnKind::Text, -1 }, { ColumnKind::Text, -1 }, { ColumnKind::Text, -1 } };
    QTest::newRow("texts starting with U+FEFF") << marks;
    SheetContent empty;
    empty.columns = { { ColumnKind::Number, 0 } };
    QTest::newRow("no rows") << empty;
}

void TestSheetFile::roundTrip()
{
    QFETCH(SheetContent, sheet);
    QString error;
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
    using enum SheetFile::ReadFault;

    const QByteArray valid = SheetFile::toJson(sampleSheet());
    QTest::newRow("empty file") << QByteArray() << NotSheetFile;
    QTest::newRow("truncated") << valid.left(valid.size() / 2) << Damaged;
    QTest::newRow("not JSON") << QByteArray("客户名称：张三\n") << NotSheetFile;
    QTest::newRow("invalid UTF-8") << QByteArray(valid).replace("\xe5\xbc\xa0", "\xe5\xbc") << Damaged;
    QTest::newRow("JSON array") << QByteArray("[1, 2]") << NotSheetFile;
    QTest::newRow("larger than the cap")
        << QByteArray(valid).append(QByteArray(SheetFile::MaxFileSize - valid.size() + 1, ' ')) << TooLarge;

    const QList<std::pair<const char *, Mutation>> mutations{
        { "another format", [](QJsonObject &o) { o[u"format"] = QStringLiteral("other"); } },
        { "wrong version", [](QJsonObject &o) { o[u"version"] = 2; } },
        { "version as text", [](QJsonObject &o) { o[u"version"] = QStringLiteral("1"); } },
        { "missing rows", [](QJsonObject &o) { o.remove(u"rows"); } },
        { "unknown key", [](QJsonObject &o) { o[u"extra"] = 1; } },
        { "row count does not match the rows", [](QJsonObject &o) { o[u"rowCount"] = 7; } },
        { "column count does not match the columns", [](QJsonObject &o) { o[u"columnCount"] = 4; } },
        { "fractional count", [](QJsonObject &o) { o[u"rowCount"] = 5.5; } },
        { "row too short",
          [](QJsonObject &o) {
              QJsonArray rows = o[u"rows"].toArray();
              QJsonArray cells = rows[1].toArray();
              cells.removeLast();
              rows[1] = cells;
              o[u"rows"] = rows;
          } },
        { "cell text a number", [](QJsonObject &o) { setCell(o, 3, 2, 999.5); } },
        { "cell text too long",
          [](QJsonObject &o) { setCell(o, 3, 1, QString(SheetFile::MaxCellTextLength + 1, u'x')); } },
        { "fixed rows beyond the rows", [](QJsonObject &o) { o[u"fixedRowCount"] = 7; } },
        { "unknown column kind", [](QJsonObject &o) { setEntry(o, QStringLiteral("columns"), 1, QStringLiteral("kind"), 3); } },
        { "too many decimals",
          [](QJsonObject &o) { setEntry(o, QStringLiteral("columns"), 2, QStringLiteral("decimals"), 19); } },
        { "format outside the grid",
          [](QJsonObject &o) { setEntry(o, QStringLiteral("cellFormats"), 0, QStringLiteral("row"), 6); } },
        { "two formats for one cell",
          [](QJsonObject &o) { setEntry(o, QStringLiteral("cellFormats"), 1, QStringLiteral("column"), 1); } },
        { "colour without a digit",
          [](QJsonObject &o) { setEntry(o, QStringLiteral("cellFormats"), 0, QStringLiteral("background"), QStringLiteral("#FFFFF")); } },
        { "colour by name",
          [](QJsonObject &o) { setEntry(o, QStringLiteral("cellFormats"), 0, QStringLiteral("background"), QStringLiteral("white")); } },
        { "lock flag as number",
          [](QJsonObject &o) { setEntry(o, QStringLiteral("cellFormats"), 0, QStringLiteral("locked"), 1); } },
        { "merge beyond the last column",
          [](QJsonObject &o) { setEntry(o, QStringLiteral("merges"), 0, QStringLiteral("lastColumn"), 5); } },
        { "merge below the last row",
          [](QJsonObject &o) { setEntry(o, QStringLiteral("merges"), 0, QStringLiteral("row"), 6); } },
        { "merge of one cell",
          [](QJsonObject &o) { setEntry(o, QStringLiteral("merges"), 0, QStringLiteral("lastColumn"), 3); } },
        { "merge backwards",
          [](QJsonObject &o) { setEntry(o, QStringLiteral("merges"), 0, QStringLiteral("firstColumn"), 4); } },
        { "overlapping merges",
          [](QJsonObject &o) { setEntry(o, QStringLiteral("merges"), 2, QStringLiteral("row"), 2); } },
        { "formula column outside the grid",
          [](QJsonObject &o) { setMember(o, QStringLiteral("rowFormula"), QStringLiteral("resultColumn"), 5); } },
        { "formula of another operation",
          [](QJsonObject &o) { setMember(o, QStringLiteral("rowFormula"), QStringLiteral("operation"), 1); } },
        { "sum without a row for its total",
          [](QJsonObject &o) { setMember(o, QStringLiteral("columnSum"), QStringLiteral("lastRow"), 5); } },
        { "sum as a number", [](QJsonObject &o) { o[u"columnSum"] = 4; } },
        { "more rows than allowed",
          [](QJsonObject &o) {
              QJsonArray rows = o[u"rows"].toArray();
              while (rows.size() <= SheetFile::MaxRows)
                  rows.append(QJsonArray{ QString(), QString(), QString(), QString(), QString() });
              o[u"rows"] = rows;
              o[u"rowCount"] = rows.size();
          } },
    };
    // another format, or a version this program does not read, is no sheet file of this program
    const QList<const char *> foreign = { "another format", "wrong version" };
    for (const auto &[name, mutation] : mutations) {
        QJsonObject object = sampleJson();
        mutation(object);
        QTest::newRow(name) << toBytes(object) << (foreign.contains(name) ? NotSheetFile : Damaged);
    }
}

void TestSheetFile::refusesBadFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(SheetFile::ReadFault, fault);
    QString error;
    SheetFile::ReadFault found = SheetFile::ReadFault::CannotOpen;
    QVERIFY(!SheetFile::fromJson(bytes, error, &found));
    QVERIFY(!error.isEmpty());
    QCOMPARE(found, fault);
}

void TestSheetFile::readsFilesAndRefusesUnreadableOnes()
{
    QTemporaryDir dir;
    QString error;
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
    unreadable.rows[3][1] = QString(SheetFile::MaxCellTextLength + 1, u'x');
    QVERIFY(!SheetFile::write(fileName, unreadable, error));
    QVERIFY(!error.isEmpty());

    // a target in a directory that cannot exist
    error.clear();
    QVERIFY(!SheetFile::write(fileName + QStringLiteral("/inside.pz"), sampleSheet(), error));
    QVERIFY(!error.isEmpty());

    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{ QStringLiteral("sheet.pz") });
}

QTEST_GUILESS_MAIN(TestSheetFile)
#include "tst_sheet_file.moc"
