#pragma once

#include <functional>

#include <QObject>

class QAbstractItemDelegate;
class QTableView;

// Keeps a grid's fixed rows and columns in view: three views of the grid's own cells lie over its
// viewport, one for the fixed rows, one for the fixed columns and one for the corner where they meet.
// The views are children of the grid, share its model and selection, only show cells (they never take
// the focus nor edit) and scroll only along with the grid. The grid watches their viewports.
class FrozenViews final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FrozenViews)

public:
    // The views show the cells with the delegate given, unless sync gives a column another.
    FrozenViews(QTableView *grid, QAbstractItemDelegate *delegate);

    // The views show what the grid shows: the same spans of the fixed cells, sizes and delegates (those
    // that delegateFor gives, null for the views' own). Being children of the grid, they take its
    // palette, font and style sheet by themselves.
    void sync(int fixedRowCount, int fixedColumnCount,
              const std::function<QAbstractItemDelegate *(int column)> &delegateFor);
    void setColumnWidth(int column, int width);
    void setRowHeight(int row, int height);

    // Lays the views out over the grid's viewport, the fixed rows that high and the fixed columns that
    // wide, and hides the views that would have no size.
    void layOut(int height, int width);
    // Scrolls each view along with the grid on its own axis.
    void align();

    bool isViewport(const QObject *object) const;

private:
    QTableView *createView(QAbstractItemDelegate *delegate);
    QTableView *m_grid;
    QTableView *m_rows = nullptr;
    QTableView *m_columns = nullptr;
    QTableView *m_corner = nullptr;
};
