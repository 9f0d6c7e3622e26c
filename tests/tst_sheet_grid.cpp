#include <algorithm>
#include <optional>
#include <tuple>

#include <QApplication>
#include <QHelpEvent>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpontaneKeyEvent>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

#include "sheet_file.h"
#include "sheet_grid.h"

// The grid on its own: what stays in view while the sheet scrolls.
class tst_SheetGrid : public QObject
{
    Q_OBJECT

private slots:
    void fixedRowsAndColumnStayInView();
    void wheelScrollsTheBodyFromAnywhere_data();
    void wheelScrollsTheBodyFromAnywhere();
    void frozenViewsShowTheLoadedSheet();
    void cutCellsShowWholeInTooltip_data();
    void cutCellsShowWholeInTooltip();
    void figureTooWideIsShownSmallerThenAsHashes();
    void printoutKeepsItsPlaces_data();
    void printoutKeepsItsPlaces();
};

namespace {

// A word of a PDF as pdftotext places it, in points from the page's top left corner.
struct PrintedWord
{
    int page;
    QRectF box;
    QString text;
};

// The words of a PDF with their boxes, and the size of its first page.
QList<PrintedWord> printedWords(const QString &pdf, QSizeF *pageSize)
{
    QProcess pdftotext;
    pdftotext.start(u"pdftotext"_qs, { u"-bbox"_qs, u"-enc"_qs, u"UTF-8"_qs, pdf, u"-"_qs });
    if (!pdftotext.waitForFinished() || pdftotext.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(pdftotext.readAllStandardOutput());
    static const QRegularExpression pageTag(uR"re(<page width="([\d.]+)" height="([\d.]+)">)re"_qs);
    static const QRegularExpression wordTag(
        uR"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"_qs);
    QList<PrintedWord> words;
    int page = 0;
    for (const QString &line : html.split(u'\n')) {
        if (const auto match = pageTag.match(line); match.hasMatch()) {
            ++page;
            *pageSize = QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble());
        } else if (const auto word = wordTag.match(line); word.hasMatch()) {
            const QPointF topLeft(word.captured(1).toDouble(), word.captured(2).toDouble());
            const QPointF bottomRight(word.captured(3).toDouble(), word.captured(4).toDouble());
            words.append({ page, QRectF(topLeft, bottomRight), word.captured(5) });
        }
    }
    return words;
}


// A long sheet wider than its grid, with four fixed rows (one merged cell among them) and one fixed column.
void fillLongSheet(SheetGrid &grid)
{
    grid.resize(470, 436);
    grid.setColumnCount(5);
    grid.setRowCount(60);
    grid.setFixedRowCount(4);
    grid.setFixedColumnCount(1);
    for (int row = 0; row < 60; ++row) {
        for (int column = 0; column < 5; ++column)
            grid.SetCellText(row, column, 1, QStringLiteral("%1,%2").arg(row).arg(column));
    }
    grid.MergeRange(0, 3, 4);
    grid.SetColumnKind(2, ColumnKind::Number);
    for (int column = 0; column < 5; ++column)
        grid.SetColumnWidth(column, 150); // wider than the grid: it scrolls both ways
}

// What the clerk sees at a point of the grid: the cell of the topmost view there.
QModelIndex cellAt(const SheetGrid &grid, QPoint point)
{
    QWidget *child = grid.childAt(point);
    auto *view = child ? qobject_cast<QTableView *>(child->parentWidget()) : nullptr;
    if (!view)
        return QModelIndex();
    return view->indexAt(view->viewport()->mapFrom(&grid, point));
}

// One notch of the wheel at a point of the grid, as the window system delivers it: to the widget under
// the mouse, from where it goes up to the widgets below it until one takes it.
void rollWheel(SheetGrid &grid, QPoint point, int notches)
{
    QWidget *under = grid.childAt(point);
    QVERIFY(under);
    QWheelEvent wheel(under->mapFrom(&grid, QPointF(point)), grid.mapToGlobal(QPointF(point)), QPoint(),
                      QPoint(0, notches * QWheelEvent::DefaultDeltasPerStep), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::sendEvent(under, &wheel);
}

} // namespace

void tst_SheetGrid::fixedRowsAndColumnStayInView()
{
    SheetGrid grid;
    fillLongSheet(grid);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
    QCoreApplication::processEvents();
    QVERIFY(grid.verticalScrollBar()->value() > 20);

    const auto cellAt = [&grid](QPoint point) { return ::cellAt(grid, point); };
    const int rowHeight = grid.rowHeight(0);
    const int top = grid.viewport()->y();
    const int left = grid.viewport()->x();

    const QModelIndex corner = cellAt(QPoint(left + 10, top + 10));
    QCOMPARE(corner.row(), 0);
    QCOMPARE(corner.column(), 0);

    const QModelIndex title = cellAt(QPoint(left + 160, top + 3 * rowHeight + 10)); // the title row, scrolled sideways
    QCOMPARE(title.row(), 3);
    QVERIFY(title.column() >= 1);

    const QModelIndex category = cellAt(QPoint(left + 10, top + 6 * rowHeight)); // the fixed column, scrolled down
    QVERIFY(category.row() > 20);
    QCOMPARE(category.column(), 0);

    const QModelIndex body = cellAt(QPoint(left + 200, top + 6 * rowHeight));
    QVERIFY(body.row() > 20);
    QVERIFY(body.column() >= 1);

    // the merged header cell is merged in view too
    auto *frozenRows = qobject_cast<QTableView *>(grid.childAt(QPoint(left + 200, top + 10))->parentWidget());
    QVERIFY(frozenRows);
    QCOMPARE(frozenRows->columnSpan(0, 3), 2);

    // moving up into a row under the fixed rows brings it out below them, and the fixed rows and
    // column stay what they are, whichever cell is current
    grid.setCurrentCell(10, 2);
    QCOMPARE(grid.rowViewportPosition(10), 4 * rowHeight);
    QCOMPARE(cellAt(QPoint(left + 10, top + 10)), corner);
    QCOMPARE(cellAt(QPoint(left + 160, top + 3 * rowHeight + 10)).row(), 3);
    QCOMPARE(cellAt(QPoint(left + 10, top + 6 * rowHeight)).column(), 0);
}

void tst_SheetGrid::wheelScrollsTheBodyFromAnywhere_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("notches"); // positive away from the user: up the sheet

    for (const char *part :
         { "body", "fixed rows", "fixed column", "corner", "vertical scroll bar", "horizontal scroll bar" }) {
        for (const char *start : { "top", "middle", "bottom" }) {
            QTest::addRow("%s, %s, down", part, start) << part << start << -1;
            QTest::addRow("%s, %s, up", part, start) << part << start << 1;
        }
    }
}

void tst_SheetGrid::wheelScrollsTheBodyFromAnywhere()
{
    QFETCH(QString, part);
    QFETCH(QString, start);
    QFETCH(int, notches);

    SheetGrid grid;
    fillLongSheet(grid);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QScrollBar *bar = grid.verticalScrollBar();
    bar->setValue(start == u"top" ? 0 : start == u"middle" ? bar->maximum() / 2 : bar->maximum());
    grid.horizontalScrollBar()->setValue(1);
    QCoreApplication::processEvents();

    const QRect area = grid.viewport()->geometry();
    const int rowHeight = grid.rowHeight(0);
    const QPoint fixedRows(area.x() + 200, area.y() + rowHeight / 2);
    const QPoint fixedColumn(area.x() + 10, area.y() + 8 * rowHeight);
    const QPoint body(area.x() + 200, area.y() + 8 * rowHeight);
    const QHash<QString, QPoint> points{
        { QStringLiteral("body"), body },
        { QStringLiteral("fixed rows"), fixedRows },
        { QStringLiteral("fixed column"), fixedColumn },
        { QStringLiteral("corner"), QPoint(area.x() + 10, area.y() + 10) },
        { QStringLiteral("vertical scroll bar"), bar->geometry().center() + bar->parentWidget()->pos() },
    };
    QScrollBar *sideways = grid.horizontalScrollBar();
    const QPoint sidewaysBar = sideways->geometry().center() + sideways->parentWidget()->pos();
    if (part == u"horizontal scroll bar")
        std::swap(bar, sideways); // the wheel over it moves the sheet sideways, as over any scroll bar
    const int before = bar->value();
    const int sidewaysBefore = sideways->value();
    const QModelIndex bodyBefore = cellAt(grid, body);

    rollWheel(grid, points.value(part, sidewaysBar), notches);
    QCoreApplication::processEvents();

    // each notch moves the body by the lines the system gives a notch, never past either end
    const int expected = std::clamp(before - notches * QApplication::wheelScrollLines() * bar->singleStep(), 0,
                                    bar->maximum());
    QCOMPARE(bar->value(), expected);
    QCOMPARE(sideways->value(), sidewaysBefore);
    const int moved = expected - before;
    const bool down = bar == grid.verticalScrollBar();
    QCOMPARE(cellAt(grid, body), grid.model()->index(bodyBefore.row() + (down ? moved : 0),
                                                       bodyBefore.column() + (down ? 0 : moved)));
    // the fixed column follows the body down, the fixed rows follow it sideways; the corner stays
    QCOMPARE(cellAt(grid, fixedColumn), grid.model()->index(bodyBefore.row() + (down ? moved : 0), 0));
    QCOMPARE(cellAt(grid, fixedRows).row(), 0);
    QCOMPARE(cellAt(grid, QPoint(area.x() + 10, area.y() + 10)), grid.model()->index(0, 0));
}

void tst_SheetGrid::frozenViewsShowTheLoadedSheet()
{
    // a grid with merges, colours and fixed parts of its own, which the load must all replace
    SheetGrid grid;
    fillLongSheet(grid);
    grid.MergeRange(1, 1, 2);
    grid.MergeRange(10, 1, 3);
    grid.SetRangeBackColour(2, 0, 4, Qt::yellow);
    for (int column = 0; column < 5; ++column)
        grid.SetColumnWidth(column, 90);

    SheetContent content;
    content.columns = { { ColumnKind::Text, -1 }, { ColumnKind::DropDownList, -1 }, { ColumnKind::Number, 2 },
                        { ColumnKind::Number, -1 }, { ColumnKind::Number, 2 } };
    content.fixedRowCount = 3;
    content.fixedColumnCount = 2;
    for (int row = 0; row < 40; ++row) {
        content.rows.append({ QStringLiteral("配件%1").arg(row), QStringLiteral("型号%1").arg(row),
                              QStringLiteral("%1.125").arg(row), QStringLiteral("%1").arg(row % 3), QString() });
    }
    content.merges = { { 0, 2, 4 }, { 1, 0, 1 }, { 2, 3, 4 }, { 7, 0, 1 }, { 12, 1, 3 }, { 20, 0, 4 } };
    content.cellFormats = { { 0, 2, true, 0xECECEC }, { 1, 0, false, 0xFFE0A0 }, { 2, 1, true, std::nullopt },
                            { 7, 0, false, 0x4080C0 }, { 9, 1, true, 0xFFFFFF }, { 20, 0, false, 0xC0FFC0 } };
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("sheet.pz"));
    QString error;
    QVERIFY2(SheetFile::write(fileName, content, error), qPrintable(error));
    QVERIFY2(grid.LoadFromFile(fileName, &error), qPrintable(error));

    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // every frozen view carries every span of the cells it shows, as the grid has it
    const QList<QTableView *> frozenViews = grid.findChildren<QTableView *>(Qt::FindDirectChildrenOnly);
    QCOMPARE(frozenViews.size(), 3);
    for (const QTableView *view : frozenViews) {
        for (int row = 0; row < grid.rowCount(); ++row) {
            for (int column = 0; column < grid.columnCount(); ++column) {
                if (row >= content.fixedRowCount && column >= content.fixedColumnCount)
                    continue;
                QVERIFY2(view->rowSpan(row, column) == grid.rowSpan(row, column)
                             && view->columnSpan(row, column) == grid.columnSpan(row, column),
                         qPrintable(QStringLiteral("span at %1,%2").arg(row).arg(column)));
            }
        }
    }
    // and the frozen parts look exactly like the grid's own cells beneath them: merges, texts with their
    // column's decimals, colours
    grid.setCurrentIndex(QModelIndex());
    const QImage shown = grid.grab().toImage();
    for (QTableView *view : frozenViews) {
        QVERIFY(view->isVisible());
        view->hide();
    }
    const QImage beneath = grid.grab().toImage();
    QCOMPARE(shown, beneath);
}

void tst_SheetGrid::cutCellsShowWholeInTooltip_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tip"); // empty: the cell shows its text whole, no tooltip

    const QString longName = u"Intel Core i7-13700K 16核24线程 盒装 带散热器"_qs;
    QTest::newRow("number too wide for its cell") << 5 << 2 << u"99999999999999.99"_qs << u"99999999999999.99"_qs;
    QTest::newRow("number rounded to the column, whole in the tip") << 5 << 2 << u"123456789012.345"_qs
                                                                     << u"123456789012.35"_qs;
    QTest::newRow("number that fits") << 5 << 2 << u"1099"_qs << QString();
    QTest::newRow("long text") << 5 << 1 << longName << longName;
    QTest::newRow("short text") << 5 << 1 << u"i5"_qs << QString();
    QTest::newRow("long text in a fixed row, merged") << 0 << 3 << longName + longName << longName + longName;
    QTest::newRow("long text in the fixed column") << 6 << 0 << longName << longName;
}

// A cell that cannot show all of its text shows it whole in a tooltip, in the grid's body and in its
// fixed rows and column alike.
void tst_SheetGrid::cutCellsShowWholeInTooltip()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QString, tip);
    SheetGrid grid;
    grid.resize(400, 300);
    grid.setColumnCount(5);
    grid.setRowCount(10);
    grid.setFixedRowCount(4);
    grid.setFixedColumnCount(1);
    grid.MergeRange(0, 3, 4);
    grid.SetColumnKind(2, ColumnKind::Number);
    grid.SetColumnDecimals(2, 2);
    for (int c = 0; c < 5; ++c)
        grid.SetColumnWidth(c, 70);
    grid.SetCellText(row, column, 1, text);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());

    // the tooltip event goes to whatever lies under the mouse: the grid's viewport or a fixed view's
    const QPoint point = grid.viewport()->mapTo(&grid, grid.visualRect(grid.model()->index(row, column)).center());
    QWidget *under = grid.childAt(point);
    QVERIFY(under);
    const QPoint local = under->mapFrom(&grid, point);
    QHelpEvent help(QEvent::ToolTip, local, under->mapToGlobal(local));
    QApplication::sendEvent(under, &help);
    if (tip.isEmpty()) {
        QVERIFY(!QToolTip::isVisible());
    } else {
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), tip);
    }
}

// A figure a little too wide for its cell is shown whole in a smaller font; only one far too wide for
// that is shown as hashes. Read from the painted cells: figures shown differ from each other, hashes do
// not, and a smaller font leaves lower ink.
void tst_SheetGrid::figureTooWideIsShownSmallerThenAsHashes()
{
    SheetGrid grid;
    grid.resize(500, 300);
    grid.setColumnCount(3);
    grid.setRowCount(6);
    grid.SetColumnKind(2, ColumnKind::Number);
    grid.SetColumnDecimals(2, 2);
    const QStringList littleTooWide{ u"12345678.90"_qs, u"98765432.10"_qs };
    const QStringList farTooWide{ u"1234567890123456.78"_qs, u"8765432109876543.21"_qs };
    // the cell holds nine tenths of the width the first figure needs, beside the margins of 3 pixels
    grid.SetColumnWidth(2, grid.fontMetrics().horizontalAdvance(littleTooWide.at(0)) * 9 / 10 + 6);
    const QStringList figures = QStringList{ u"1.00"_qs } + littleTooWide + farTooWide;
    for (int row = 0; row < figures.size(); ++row)
        grid.SetCellText(row, 2, 1, figures.at(row));
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.setCurrentIndex(QModelIndex());

    // each cell as painted, and the height of its ink
    QList<QImage> cells;
    QList<int> inkHeights;
    for (int row = 0; row < figures.size(); ++row) {
        const QImage cell = grid.viewport()->grab(grid.visualRect(grid.model()->index(row, 2))).toImage();
        int top = cell.height();
        int bottom = -1;
        for (int y = 0; y < cell.height(); ++y) {
            for (int x = 0; x < cell.width(); ++x) {
                if (qGray(cell.pixel(x, y)) < 128) {
                    top = std::min(top, y);
                    bottom = y;
                }
            }
        }
        QVERIFY2(bottom >= 0, qPrintable(figures.at(row)));
        cells.append(cell);
        inkHeights.append(bottom - top + 1);
    }
    QVERIFY(cells.at(1) != cells.at(2));
    QVERIFY2(inkHeights.at(1) < inkHeights.at(0) && inkHeights.at(2) < inkHeights.at(0),
             qPrintable(u"%1 %2 %3"_qs.arg(inkHeights.at(0)).arg(inkHeights.at(1)).arg(inkHeights.at(2))));
    QCOMPARE(cells.at(3), cells.at(4));
}

void tst_SheetGrid::printoutKeepsItsPlaces_data()
{
    QTest::addColumn<int>("alignment");
    QTest::newRow("title centred") << 2;
    QTest::newRow("title left") << 0;
    QTest::newRow("title right") << 1;
}

// The printout is checked where its words stand: the title aligned on the page, numbers standing on
// their cells' right edges, a merged caption whole across its cells, every figure and text whole, the
// space between the title and the sheet as set, and the space for the title on the first page only.
void tst_SheetGrid::printoutKeepsItsPlaces()
{
    QFETCH(int, alignment);
    if (QStandardPaths::findExecutable(u"pdftotext"_qs).isEmpty())
        QSKIP("pdftotext (poppler-utils) is missing");
    const QString longName = u"Intel Core i7-13700K 16核24线程 盒装 带散热器"_qs;
    const QList<int> widths{ 60, 120, 86, 86, 86 };
    constexpr int rows = 80;
    SheetGrid grid;
    grid.setColumnCount(5);
    grid.setRowCount(rows);
    grid.setFixedRowCount(4);
    grid.setFixedColumnCount(1);
    for (int column = 0; column < 5; ++column)
        grid.SetColumnWidth(column, widths.at(column));
    for (int column : { 2, 3, 4 })
        grid.SetColumnKind(column, ColumnKind::Number);
    grid.SetColumnDecimals(2, 2);
    grid.SetColumnDecimals(4, 2);
    for (int row = 4; row < rows - 1; ++row) {
        grid.SetCellText(row, 0, 1, u"配件%1"_qs.arg(row));
        grid.SetCellText(row, 3, 1, u"1"_qs);
    }
    grid.SetCellText(0, 2, 1, u"大体地址："_qs);
    grid.SetCellText(0, 3, 1, u"广东省深圳市福田区华强北路赛格广场"_qs);
    grid.MergeRange(0, 3, 4);
    grid.SetCellText(5, 1, 1, longName);
    grid.SetCellText(5, 2, 1, u"1099"_qs);
    grid.SetCellText(6, 2, 1, u"99999999999999.99"_qs);
    grid.MergeRange(rows - 1, 1, 3);
    grid.SetCellText(rows - 1, 1, 1, u"装机费用总计（单位：元）"_qs);
    grid.SetRowFormula(2, MultiplyOperation, 3, 4);
    grid.SetColumnSum(4, 2, rows - 2);
    QVERIFY(grid.RecalculateFormulas());
    grid.SetPrintTitle(u"澄岭电脑科技"_qs, u"黑体"_qs, 22, true, TitleAlignment(alignment));
    grid.SetPrintSetting(PrintSetting::Orientation, 0);
    grid.SetPrintSetting(PrintSetting::Scale, 0);
    grid.SetPrintSetting(PrintSetting::Margins, 200);
    grid.SetPrintSetting(PrintSetting::TitleSpace, 30);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"sheet.pdf"_qs);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    grid.printer().setUpPrinter(printer);
    QVERIFY(grid.printer().print(&printer));
    QSizeF page;
    const QList<PrintedWord> words = printedWords(pdf, &page);
    QVERIFY(!words.isEmpty());

    // the same sheet with 10 mm more space under the title
    grid.SetPrintSetting(PrintSetting::TitleSpace, 130);
    const QString spaced = dir.filePath(u"spaced.pdf"_qs);
    printer.setOutputFileName(spaced);
    QVERIFY(grid.printer().print(&printer));
    QSizeF spacedPage;
    const QList<PrintedWord> spacedWords = printedWords(spaced, &spacedPage);

    // where the grid's columns stand on paper: the sheet fills the width between the margins
    const qreal margin = printer.pageLayout().margins(QPageLayout::Point).left();
    const qreal pointsPerPixel = (page.width() - 2 * margin) / 438.0;
    const auto columnLeft = [&](int column) {
        int left = 0;
        for (int c = 0; c < column; ++c)
            left += widths.at(c);
        return margin + left * pointsPerPixel;
    };
    const auto word = [&words](const QString &text) {
        const auto found = std::find_if(words.begin(), words.end(), [&text](const PrintedWord &w) { return w.text == text; });
        return found == words.end() ? std::optional<PrintedWord>() : std::optional(*found);
    };
    const qreal tolerance = 1.5;

    const auto title = word(u"澄岭电脑科技"_qs);
    QVERIFY(title);
    QCOMPARE(title->page, 1);
    switch (alignment) {
    case 2:
        QVERIFY2(qAbs(title->box.center().x() - page.width() / 2) < tolerance, qPrintable(QString::number(title->box.center().x())));
        break;
    case 1:
        QVERIFY(qAbs(title->box.right() - (page.width() - margin)) < tolerance);
        break;
    default:
        QVERIFY(qAbs(title->box.left() - margin) < tolerance);
    }

    // the title stays where it is, and the first row moves down with the space set under it
    const auto spacedWord = [&spacedWords](const QString &text) {
        const auto found = std::find_if(spacedWords.begin(), spacedWords.end(),
                                        [&text](const PrintedWord &w) { return w.text == text; });
        return found == spacedWords.end() ? std::optional<PrintedWord>() : std::optional(*found);
    };
    const qreal pointsPerMillimetre = 72 / 25.4;
    const auto firstRow = word(u"大体地址："_qs);
    const auto spacedTitle = spacedWord(u"澄岭电脑科技"_qs);
    const auto spacedFirstRow = spacedWord(u"大体地址："_qs);
    QVERIFY(firstRow && spacedTitle && spacedFirstRow);
    QCOMPARE(spacedTitle->box, title->box);
    QVERIFY2(qAbs(spacedFirstRow->box.top() - firstRow->box.top() - 10 * pointsPerMillimetre) < tolerance,
             qPrintable(QString::number(spacedFirstRow->box.top() - firstRow->box.top())));

    // numbers stand on the right of their cells, the cell padding of 3 pixels from the edge
    const auto price = word(u"1099.00"_qs);
    QVERIFY(price);
    QVERIFY2(qAbs(price->box.right() - (columnLeft(3) - 3 * pointsPerPixel)) < tolerance,
             qPrintable(QString::number(price->box.right())));
    // a figure too wide for its cell is printed whole inside it
    const auto wide = word(u"99999999999999.99"_qs);
    QVERIFY(wide);
    QVERIFY(wide->box.left() >= columnLeft(2) && wide->box.right() <= columnLeft(3) + 0.5);
    // a merged caption is printed whole, as one, across its cells
    const auto caption = word(u"装机费用总计（单位：元）"_qs);
    QVERIFY(caption);
    QVERIFY(caption->box.left() >= columnLeft(1) && caption->box.right() <= columnLeft(4));
    QVERIFY(caption->box.right() > columnLeft(2));
    // long texts are printed whole within their cells
    for (const auto &[text, left, right] : { std::tuple(longName, 1, 2), std::tuple(u"广东省深圳市福田区华强北路赛格广场"_qs, 3, 5) }) {
        QString printed;
        for (const PrintedWord &w : words) {
            if (w.page == 1 && w.box.center().x() > columnLeft(left) && w.box.center().x() < columnLeft(right)
                && text.contains(w.text))
                printed += w.text;
        }
        QCOMPARE(printed, QString(text).remove(u' '));
    }

    // the second page begins with rows where the first had the title
    QVERIFY(std::any_of(words.begin(), words.end(), [](const PrintedWord &w) { return w.page == 2; }));
    qreal top = page.height();
    for (const PrintedWord &w : words) {
        if (w.page == 2)
            top = std::min(top, w.box.top());
    }
    QVERIFY2(top - margin < grid.rowHeight(0) * pointsPerPixel, qPrintable(QString::number(top)));
}

QTEST_MAIN(tst_SheetGrid)
#include "tst_sheet_grid.moc"
