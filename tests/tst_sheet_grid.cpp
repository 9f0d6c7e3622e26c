#include <algorithm>

#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpontaneKeyEvent>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>

#include "sheet_grid.h"

// The grid on its own: what stays in view while the sheet scrolls.
class tst_SheetGrid : public QObject
{
    Q_OBJECT

private slots:
    void fixedRowsAndColumnStayInView();
    void wheelScrollsTheBodyFromAnywhere_data();
    void wheelScrollsTheBodyFromAnywhere();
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

QTEST_MAIN(tst_SheetGrid)
#include "tst_sheet_grid.moc"
