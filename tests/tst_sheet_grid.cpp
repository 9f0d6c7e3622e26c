#include <algorithm>

#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpontaneKeyEvent>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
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
};

namespace {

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
    content.columns = { { 0, -1 }, { 4, -1 }, { 2, 2 }, { 2, -1 }, { 2, 2 } };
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

QTEST_MAIN(tst_SheetGrid)
#include "tst_sheet_grid.moc"
