#include <QApplication>
#include <QHelpEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolTip>

#include "sheet_grid.h"

// The grid on its own: what stays in view while the sheet scrolls.
class tst_SheetGrid : public QObject
{
    Q_OBJECT

private slots:
    void fixedRowsAndColumnStayInView();
    void cutCellsShowWholeInTooltip_data();
    void cutCellsShowWholeInTooltip();
};

void tst_SheetGrid::fixedRowsAndColumnStayInView()
{
    SheetGrid grid;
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
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
    QCoreApplication::processEvents();
    QVERIFY(grid.verticalScrollBar()->value() > 20);

    // what the clerk sees at a point of the grid: the cell of the topmost view there
    const auto cellAt = [&grid](QPoint point) {
        QWidget *child = grid.childAt(point);
        auto *view = child ? qobject_cast<QTableView *>(child->parentWidget()) : nullptr;
        if (!view)
            return QModelIndex();
        return view->indexAt(view->viewport()->mapFrom(&grid, point));
    };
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

QTEST_MAIN(tst_SheetGrid)
#include "tst_sheet_grid.moc"
