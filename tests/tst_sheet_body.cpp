/*
 * Tests the quotation sheet that the main window builds from a catalogue's category file: which
 * body rows appear and in what order, how the header, title, group and total rows are merged,
 * locked and coloured, and what a rebuild keeps and what it drops. Each test function gets a new
 * MainWindowFixture in init, which cleanup drops. A test writes its category file into the
 * fixture's catalogue first and then calls start, which starts the window and finds the grid by
 * its object name. The helpers read the grid back as the clerk sees it (bodyRows), or cell by cell
 * (sheetSnapshot, isLocked, background), so that whole sheets can be compared.
 */
#include <QBitmap>
#include <QImage>
#include <QLabel>
#include <QTest>

#include "main_window_fixture.h"
#include "sheet_grid.h"
#include "text_link.h"
#include "value_text.h"
#include "window_platform.h"

namespace {

// The captions of the two group rows and of the total row, as bodyRows reports them in the
// expected lists.
const QString basicGroup = QStringLiteral("装机基本配件");
const QString optionalGroup = QStringLiteral("用户可选配件");
const QString totalCaption = QStringLiteral("装机费用总计（单位：元）");
// These are the two backgrounds the tests expect. background() gives an invalid QColor for a cell
// that has no brush of its own, so neither colour can be mistaken for "no background".
const QColor white(0xFF, 0xFF, 0xFF);
const QColor lightGrey(0xEC, 0xEC, 0xEC);

// The body as the clerk reads it: the category names, and the group and total rows by their captions.
QStringList bodyRows(const SheetGrid *grid)
{
    QStringList rows;
    // Row 4 is the first body row, because rows 0 to 2 are header rows and row 3 is the title row.
    // A category row names its category in column 0. Group and total rows leave column 0 empty and
    // carry their caption in column 1, so "[A] basic, [B]" reads as basic caption, "A", optional
    // caption, "B", total caption.
    for (int row = 4; row < grid->GetRowCount(); ++row) {
        const QString category = grid->GetCellText(row, 0);
        rows << (category.isEmpty() ? grid->GetCellText(row, 1) : category);
    }
    return rows;
}

// Everything a cell shows and carries, for comparing whole sheets.
QStringList sheetSnapshot(const SheetGrid *grid)
{
    QStringList cells;
    for (int row = 0; row < grid->rowCount(); ++row) {
        for (int column = 0; column < grid->columnCount(); ++column) {
            const QTableWidgetItem *item = grid->item(row, column);
            // Each cell becomes one string of the form "row,column:text|rowSpan x
            // columnSpan|locked|colour". Two snapshots are equal only if text, merge, lock flag
            // and background match cell for cell. A cell with no item counts as unlocked and has
            // no colour.
            cells << QStringLiteral("%1,%2:%3|%4x%5|%6|%7")
                         .arg(row).arg(column).arg(grid->GetCellText(row, column))
                         .arg(grid->rowSpan(row, column)).arg(grid->columnSpan(row, column))
                         .arg(item && item->data(SheetGrid::LockedRole).toBool())
                         .arg(item ? item->background().color().name() : QString());
        }
    }
    return cells;
}

bool isLocked(const SheetGrid *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    // A cell with no item counts as unlocked.
    return item && item->data(SheetGrid::LockedRole).toBool();
}

QColor background(const SheetGrid *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    // A cell with no item, or with a Qt::NoBrush brush, gives an invalid QColor, which the tests
    // compare against QColor(). Without the style check, a default brush's colour would be
    // reported as if it were a background.
    return item && item->background().style() != Qt::NoBrush ? item->background().color() : QColor();
}

} // namespace

class tst_SheetBody : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void bodyFromCatalogue_data();
    void bodyFromCatalogue();
    void rowFormatting();
    void headerRows();
    void titleRow();
    void rebuildTwiceGivesTheSameSheet();
    void rebuildDiscardsChoicesButKeepsHeader();
    void rebuildLeavesNoCellLookingPicked();
    void outlineLeavesOutTheCornerPixels();

private:
    void start();

    // Owns the window and the catalogue. The raw pointers below point into it: m_catalogue is
    // valid from init, m_window and m_grid from start, and all of them until cleanup resets the
    // fixture.
    std::unique_ptr<MainWindowFixture> m_fixture;
    TestCatalogue *m_catalogue = nullptr;
    MainWindow *m_window = nullptr;
    SheetGrid *m_grid = nullptr;
};

void tst_SheetBody::init()
{
    // A new fixture for each test, so one test's category file never reaches another test. The
    // catalogue pointer is taken here, before start, so that a test can write categories before
    // the window reads them.
    m_fixture = std::make_unique<MainWindowFixture>();
    m_catalogue = &m_fixture->catalogue;
}

void tst_SheetBody::cleanup()
{
    m_fixture.reset();
}

void tst_SheetBody::start()
{
    // Must come after any writeCategories call, because the body is built from the category file
    // when the window starts.
    m_fixture->start();
    m_window = m_fixture->window.get();
    m_grid = m_fixture->control<SheetGrid>(QStringLiteral("sheetGrid"));
    QVERIFY(m_grid);
}

void tst_SheetBody::bodyFromCatalogue_data()
{
    QTest::addColumn<bool>("hasFile");
    QTest::addColumn<QString>("categories");
    QTest::addColumn<QStringList>("body");

    // With no category file, or with no usable sections, the body still holds both group rows and
    // the total row: three rows in all.
    const QStringList empty = { basicGroup, optionalGroup, totalCaption };
    QTest::newRow("no category file") << false << QString() << empty;
    QTest::newRow("file without sections") << true << QStringLiteral("; nothing yet\n") << empty;
    QTest::newRow("basic first, each group in file order")
        << true << QStringLiteral("[A]\n必选=真\n[B]\n必选=假\n[C]\n必选=真\n")
        << QStringList { basicGroup, u"A"_qs, u"C"_qs, optionalGroup, u"B"_qs, totalCaption };
    QTest::newRow("only basic") << true << QStringLiteral("[CPU]\n必选=真\n[内存]\n必选=真\n")
                                << QStringList { basicGroup, u"CPU"_qs, u"内存"_qs, optionalGroup, totalCaption };
    QTest::newRow("only optional") << true << QStringLiteral("[音箱]\n必选=假\n[摄像头]\n")
                                   << QStringList { basicGroup, optionalGroup, u"音箱"_qs, u"摄像头"_qs, totalCaption };
    // Only the exact value 真 makes a category basic. A trailing or leading space, "True", an empty
    // value, or a missing key (as for 摄像头 in the row above) all put the category in the optional
    // group.
    QTest::newRow("only exactly 真 is basic")
        << true << QStringLiteral("[a]\n必选=真 \n[b]\n必选=真\n[c]\n必选= 真\n[d]\n必选=True\n[e]\n必选=\n")
        << QStringList { basicGroup, u"b"_qs, optionalGroup, u"a"_qs, u"c"_qs, u"d"_qs, u"e"_qs, totalCaption };
    // A section with an empty name is skipped, and the categories around it keep their file order.
    QTest::newRow("empty section name gets no row")
        << true << QStringLiteral("[硬盘]\n必选=真\n[]\n必选=真\n[CPU]\n必选=真\n")
        << QStringList { basicGroup, u"硬盘"_qs, u"CPU"_qs, optionalGroup, totalCaption };
    QTest::newRow("names kept byte for byte")
        << true << QStringLiteral("[ 显卡 ]\n必选=真\n")
        << QStringList { basicGroup, u" 显卡 "_qs, optionalGroup, totalCaption };
}

void tst_SheetBody::bodyFromCatalogue()
{
    QFETCH(bool, hasFile);
    QFETCH(QString, categories);
    QFETCH(QStringList, body);
    // Without hasFile the catalogue gets no category file at all.
    if (hasFile)
        m_catalogue->writeCategories(categories);
    start();

    QCOMPARE(bodyRows(m_grid), body);
    // The four rows above the body are the three header rows and the title row.
    QCOMPARE(m_grid->GetRowCount(), 4 + body.size());
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("totalAmountLabel"))->text(), QStringLiteral("0.00 元"));

    // every category row starts with quantity 1 and nothing else; the sum reaches its last one
    int categoryRows = 0;
    // Each category row starts with quantity "1" in column 3. The loop then sets the price to 1,
    // so after RecalculateFormulas the sum in the last row's column 4 equals the number of
    // category rows. For example, the "basic first" row has three categories and gives "3.00";
    // with no category rows the sum is "0.00".
    for (int row = 4; row < m_grid->GetRowCount(); ++row) {
        if (m_grid->GetCellText(row, 0).isEmpty())
            continue;
        ++categoryRows;
        QCOMPARE(m_grid->GetCellText(row, 1), QString());
        QCOMPARE(m_grid->GetCellText(row, 2), QString());
        QCOMPARE(m_grid->GetCellText(row, 3), QStringLiteral("1"));
        QCOMPARE(m_grid->GetCellText(row, 4), QString());
        m_grid->SetCellText(row, 2, 1, QStringLiteral("1"));
    }
    m_grid->RecalculateFormulas();
    QCOMPARE(m_grid->GetCellText(m_grid->GetRowCount() - 1, 4), QStringLiteral("%1.00").arg(categoryRows));
}

void tst_SheetBody::rowFormatting()
{
    m_catalogue->writeCategories(QStringLiteral("[A]\n必选=真\n[B]\n"));
    start();
    // rows: 4 basic group, 5 A, 6 optional group, 7 B, 8 total
    const int basic = 4, category = 5, optional = 6, total = 8;

    // The basic group caption spans columns 1 to 4, and all five cells of its row are white.
    QCOMPARE(m_grid->columnSpan(basic, 1), 4);
    QVERIFY(isLocked(m_grid, basic, 1));
    for (int column = 0; column < 5; ++column)
        QCOMPARE(background(m_grid, basic, column), white);

    QCOMPARE(m_grid->columnSpan(optional, 1), 4);
    QVERIFY(isLocked(m_grid, optional, 1));
    QCOMPARE(background(m_grid, optional, 0), white);
    QCOMPARE(background(m_grid, optional, 1), white);
    QCOMPARE(background(m_grid, optional, 2), QColor()); // two white cells, not five

    // The total caption spans columns 1 to 3, which leaves column 4 for the sum. The sum cell has
    // no background of its own.
    QCOMPARE(m_grid->columnSpan(total, 1), 3);
    QVERIFY(isLocked(m_grid, total, 1));
    QCOMPARE(background(m_grid, total, 1), lightGrey);
    QCOMPARE(background(m_grid, total, 4), QColor());

    // Category rows have no merges, no locks and no backgrounds, so the clerk can edit every cell.
    for (int column = 0; column < 5; ++column) {
        QCOMPARE(m_grid->columnSpan(category, column), 1);
        QVERIFY(!isLocked(m_grid, category, column));
        QCOMPARE(background(m_grid, category, column), QColor());
    }

    // Column 1 picks the model from a list; price, quantity and line total are numbers. Price and
    // line total show two decimals, and quantity carries -1.
    QCOMPARE(m_grid->columnKind(1), ColumnKind::DropDownList);
    QCOMPARE(m_grid->columnKind(2), ColumnKind::Number);
    QCOMPARE(m_grid->columnKind(3), ColumnKind::Number);
    QCOMPARE(m_grid->columnKind(4), ColumnKind::Number);
    QCOMPARE(m_grid->columnDecimals(2), 2);
    QCOMPARE(m_grid->columnDecimals(3), -1);
    QCOMPARE(m_grid->columnDecimals(4), 2);
}

void tst_SheetBody::headerRows()
{
    start();
    // The labels sit in columns 0 and 2 of each header row. The value in column 3 is empty for the
    // customer address, today's date as ValueToText writes it, or the company name.
    const QStringList labels[] = { { u"客户名称："_qs, u"大体地址："_qs },
                                   { u"客户电话："_qs, u"开单日期："_qs },
                                   { u"开单人员："_qs, u"所属单位："_qs } };
    const QString values[] = { QString(), ValueToText(QDate::currentDate()), QStringLiteral("澄岭电脑科技") };

    for (int row = 0; row < 3; ++row) {
        QCOMPARE(m_grid->GetCellText(row, 0), labels[row][0]);
        QCOMPARE(m_grid->GetCellText(row, 1), QString());
        QCOMPARE(m_grid->GetCellText(row, 2), labels[row][1]);
        QCOMPARE(m_grid->GetCellText(row, 3), values[row]);
        QCOMPARE(m_grid->GetCellText(row, 4), QString());

        // the same merges, flag and colours on every header row
        QCOMPARE(m_grid->columnSpan(row, 1), 1);
        QCOMPARE(m_grid->columnSpan(row, 2), 1);
        // Column 3 is merged over column 4, so each header value has two columns of room.
        QCOMPARE(m_grid->columnSpan(row, 3), 2);
        QVERIFY(isLocked(m_grid, row, 1));
        QVERIFY(!isLocked(m_grid, row, 0) && !isLocked(m_grid, row, 2) && !isLocked(m_grid, row, 3));
        QCOMPARE(background(m_grid, row, 0), QColor());
        QCOMPARE(background(m_grid, row, 1), white);
        QCOMPARE(background(m_grid, row, 2), lightGrey);
        QCOMPARE(background(m_grid, row, 3), white);
        QCOMPARE(background(m_grid, row, 4), white);
    }
    QVERIFY(!values[1].contains(u':')); // a date without a time of day
}

void tst_SheetBody::titleRow()
{
    start();
    const QStringList titles = { u"配件名称"_qs, u"产品规格型号"_qs, u"单价（元）"_qs, u"所需数量"_qs, u"合计（元）"_qs };
    for (int column = 0; column < 5; ++column) {
        QCOMPARE(m_grid->GetCellText(3, column), titles[column]);
        QCOMPARE(m_grid->columnSpan(3, column), 1);
        QVERIFY(!isLocked(m_grid, 3, column));
        QCOMPARE(background(m_grid, 3, column), QColor());
    }
    // recalculating never writes over the title of the line-total column
    m_grid->RecalculateFormulas();
    QCOMPARE(m_grid->GetCellText(3, 4), titles[4]);
}

void tst_SheetBody::rebuildTwiceGivesTheSameSheet()
{
    m_catalogue->writeCategories(QStringLiteral("[A]\n必选=真\n[B]\n必选=假\n[C]\n必选=真\n"));
    start();
    const QStringList first = sheetSnapshot(m_grid);
    // Four fixed rows, two group rows, three categories and the total row: 10 rows.
    QCOMPARE(m_grid->GetRowCount(), 10);

    // A second build on the same catalogue must give the same text, spans, locks and colours in
    // every cell. Anything left over from the first build, such as a merge, would show up as a
    // difference here.
    m_window->RebuildSheetBody();
    QCOMPARE(sheetSnapshot(m_grid), first);
}

// The cell the clerk picked goes with its row; no other cell, a title cell least of all, looks picked.
void tst_SheetBody::rebuildLeavesNoCellLookingPicked()
{
    m_catalogue->writeCategories(QStringLiteral("[A]\n必选=真\n[B]\n"));
    start();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // "Looks picked" means pixels painted in the active highlight colour in a grab of the grid.
    // The check therefore counts what is drawn, not what the model reports as selected.
    const QColor highlight = m_grid->palette().color(QPalette::Active, QPalette::Highlight);
    const auto highlighted = [&] {
        const QImage image = m_grid->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int pixels = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                pixels += image.pixel(x, y) == highlight.rgb() ? 1 : 0;
        }
        return pixels;
    };
    QCOMPARE(highlighted(), 0);

    // the quantity of B, the last category row
    const QRect cell = m_grid->visualRect(m_grid->model()->index(7, 3));
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(m_grid->GetCurrentRow(), 7);
    QVERIFY(highlighted() > 0);

    // A press on the link is enough to start the rebuild.
    QTest::mousePress(m_window->findChild<TextLink *>(QStringLiteral("rebuildSheetLink")), Qt::LeftButton);

    QCOMPARE(bodyRows(m_grid), (QStringList { basicGroup, u"A"_qs, optionalGroup, u"B"_qs, totalCaption }));
    // After the rebuild there is no current row and nothing is selected, and no pixel is drawn in
    // the highlight colour.
    QCOMPARE(m_grid->GetCurrentRow(), -1);
    QVERIFY(m_grid->selectedItems().isEmpty());
    QCOMPARE(highlighted(), 0);
}

void tst_SheetBody::rebuildDiscardsChoicesButKeepsHeader()
{
    m_catalogue->writeCategories(QStringLiteral("[A]\n必选=真\n[B]\n"));
    start();
    const QStringList fresh = sheetSnapshot(m_grid);

    // the clerk's work on the sheet, and a header typed in
    m_grid->SetCellText(0, 1, 1, QStringLiteral("张三"));
    // Row 5 is category A. Price 100 times quantity 3 gives the line total that
    // RecalculateFormulas writes.
    m_grid->SetCellText(5, 1, 1, QStringLiteral("型号一"));
    m_grid->SetCellText(5, 2, 1, QStringLiteral("100"));
    m_grid->SetCellText(5, 3, 1, QStringLiteral("3"));
    m_grid->RecalculateFormulas();
    auto *label = m_window->findChild<QLabel *>(QStringLiteral("totalAmountLabel"));
    // The label is set by hand, so the rebuild's reset to "0.00 元" shows no matter what
    // recalculation wrote there.
    label->setText(QStringLiteral("300.00 元"));

    // the rebuild goes through the link, as the clerk does it
    auto *link = m_window->findChild<TextLink *>(QStringLiteral("rebuildSheetLink"));
    QTest::mousePress(link, Qt::LeftButton);

    QCOMPARE(m_grid->GetCellText(5, 1), QString());
    QCOMPARE(m_grid->GetCellText(5, 2), QString());
    QCOMPARE(m_grid->GetCellText(5, 3), QStringLiteral("1"));
    QCOMPARE(m_grid->GetCellText(5, 4), QString());
    QCOMPARE(label->text(), QStringLiteral("0.00 元"));
    QCOMPARE(m_grid->GetCellText(0, 1), QStringLiteral("张三"));
    QStringList expected = fresh;
    // Entry 1 of a snapshot is cell (0,1), because row 0's cells come first. Only that entry may
    // differ: the rest of the header, the category rows and the total must come back as freshly
    // built.
    expected.replace(1, sheetSnapshot(m_grid).at(1)); // (0,1) holds the customer now
    QCOMPARE(sheetSnapshot(m_grid), expected);
}

void tst_SheetBody::outlineLeavesOutTheCornerPixels()
{
    start();
    // The background picture is 758 by 550 pixels. A magenta (FF00FF) pixel marks a place that is
    // outside the window's outline.
    const QImage picture = QImage::fromData(GetWindowBackgroundPicture(m_window));
    QCOMPARE(picture.size(), QSize(758, 550));
    const QRegion outline = m_window->mask();

    int leftOut = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const bool transparent = picture.pixelColor(x, y) == QColor(0xFF, 0x00, 0xFF);
            // Each pixel must be inside the mask exactly when it is not magenta. Equality here
            // means a kept pixel falls outside the mask, or a magenta pixel falls inside it.
            if (outline.contains(QPoint(x, y)) == transparent)
                QFAIL(qPrintable(QStringLiteral("pixel (%1,%2) is on the wrong side of the outline").arg(x).arg(y)));
            leftOut += transparent;
        }
    }
    // In all, 32 pixels of the picture are left out of the outline.
    QCOMPARE(leftOut, 32);
}

QTEST_MAIN(tst_SheetBody)
#include "tst_sheet_body.moc"
