/*
 * Lays three table views over the grid's viewport to keep its fixed rows, its fixed columns and
 * their corner in view while the rest scrolls. Each view shares the grid's model and selection and
 * only shows cells. sync copies the grid's look, column widths, delegates and the spans of the
 * fixed cells; setColumnWidth and setRowHeight pass single size changes on to all three. layOut
 * places and stacks the views and ends with align, which keeps each view's scroll offset tied to
 * the grid's on its one free axis and at zero on the other.
 */
#include "frozen_views.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

// m_grid is set before the views are made, because createView reads the grid's model and selection
// model. Being the grid's child, this object goes with the grid.
FrozenViews::FrozenViews(QTableView *grid, QAbstractItemDelegate *delegate) : QObject(grid), m_grid(grid)
{
    m_columns = createView(delegate);
    m_rows = createView(delegate);
    m_corner = createView(delegate);
    // each frozen view follows the grid along one axis, the corner along none; whatever else moves a
    // frozen view (a cell scrolled into view, a row inserted) is put right at once
    for (QTableView *view : { m_rows, m_columns, m_corner }) {
        connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, &FrozenViews::align);
        connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, &FrozenViews::align);
    }
    // A grid scroll moves the rows view sideways and the columns view up or down.
    connect(m_grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, &FrozenViews::align);
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this, &FrozenViews::align);
}

QTableView *FrozenViews::createView(QAbstractItemDelegate *delegate)
{
    auto *view = new QTableView(m_grid);
    view->setModel(m_grid->model());
    // With a shared selection model, a cell selected in the grid is highlighted in a frozen view
    // too.
    view->setSelectionModel(m_grid->selectionModel());
    view->setFocusPolicy(Qt::NoFocus);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setItemDelegate(delegate);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    // Minima of 1 pixel for rows and 0 for columns, so that small sizes copied from the grid stay
    // in range.
    view->verticalHeader()->setMinimumSectionSize(1);
    view->horizontalHeader()->setMinimumSectionSize(0);
    // Hidden bars still hold a value: align moves a view by setting it.
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setFrameShape(QFrame::NoFrame);
    view->setWordWrap(false);
    // a frozen view scrolls only along with the grid, never to show the current cell by itself
    view->setAutoScroll(false);
    // The grid filters the frozen viewports' events, so clicks on frozen cells reach the grid;
    // isViewport tells them apart.
    view->viewport()->installEventFilter(m_grid);
    // Stays hidden until layOut gives it a size.
    view->hide();
    return view;
}

// Widths and delegates are copied for every column, since the rows view shows all of them; row
// heights come only through setRowHeight.
void FrozenViews::sync(int fixedRowCount, int fixedColumnCount,
                       const std::function<QAbstractItemDelegate *(int column)> &delegateFor)
{
    const int rowCount = m_grid->model()->rowCount();
    const int columnCount = m_grid->model()->columnCount();
    for (QTableView *view : { m_rows, m_columns, m_corner }) {
        view->setShowGrid(m_grid->showGrid());
        view->setGridStyle(m_grid->gridStyle());
        view->verticalHeader()->setDefaultSectionSize(m_grid->verticalHeader()->defaultSectionSize());
        view->horizontalHeader()->setDefaultSectionSize(m_grid->horizontalHeader()->defaultSectionSize());
        for (int column = 0; column < columnCount; ++column) {
            view->setColumnWidth(column, m_grid->columnWidth(column));
            view->setItemDelegateForColumn(column, delegateFor(column));
        }
    }
    // Spans are copied only for cells in a fixed row or a fixed column. With 2 fixed rows and 1
    // fixed column, rows 0 and 1 are checked across every column, and row 5 only at column 0. All
    // three views get the same spans.
    for (int row = 0; row < rowCount; ++row) {
        const bool fixedRow = row < fixedRowCount;
        for (int column = 0; column < columnCount; ++column) {
            if (!fixedRow && column >= fixedColumnCount)
                break;
            const int rows = m_grid->rowSpan(row, column);
            const int columns = m_grid->columnSpan(row, column);
            for (QTableView *view : { m_rows, m_columns, m_corner }) {
                // A span is set again only where it differs from the grid's.
                if (view->rowSpan(row, column) != rows || view->columnSpan(row, column) != columns)
                    view->setSpan(row, column, rows, columns);
            }
        }
    }
}

// The same column width goes to all three views, so they stay in step with the grid.
void FrozenViews::setColumnWidth(int column, int width)
{
    for (QTableView *view : { m_rows, m_columns, m_corner })
        view->setColumnWidth(column, width);
}

void FrozenViews::setRowHeight(int row, int height)
{
    for (QTableView *view : { m_rows, m_columns, m_corner })
        view->setRowHeight(row, height);
}

// The views are clamped to the viewport and all start at its top left. The rows view takes the
// full width, the columns view the full height, and the corner is their overlap. They are raised
// columns, rows, corner, so the corner ends on top. A view of zero height or width is hidden, and
// with it the corner.
void FrozenViews::layOut(int height, int width)
{
    const QRect area = m_grid->viewport()->geometry();
    height = std::min(height, area.height());
    width = std::min(width, area.width());
    m_rows->setGeometry(area.x(), area.y(), area.width(), height);
    m_columns->setGeometry(area.x(), area.y(), width, area.height());
    m_corner->setGeometry(area.x(), area.y(), width, height);
    m_rows->setVisible(height > 0);
    m_columns->setVisible(width > 0);
    m_corner->setVisible(height > 0 && width > 0);
    m_columns->raise();
    m_rows->raise();
    m_corner->raise();
    // The new geometry is given the grid's offsets at once.
    align();
}

void FrozenViews::align()
{
    // A bar is set only where its value differs.
    const auto align = [](QScrollBar *bar, int value) {
        if (bar->value() != value)
            bar->setValue(value);
    };
    align(m_rows->horizontalScrollBar(), m_grid->horizontalScrollBar()->value());
    align(m_rows->verticalScrollBar(), 0);
    align(m_columns->horizontalScrollBar(), 0);
    align(m_columns->verticalScrollBar(), m_grid->verticalScrollBar()->value());
    align(m_corner->horizontalScrollBar(), 0);
    align(m_corner->verticalScrollBar(), 0);
}

bool FrozenViews::isViewport(const QObject *object) const
{
    return object == m_rows->viewport() || object == m_columns->viewport() || object == m_corner->viewport();
}
