#include "sheet_grid.h"

#include <utility>

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include "decimal.h"
#include "drop_down_delegate.h"
#include "frozen_views.h"
#include "number_delegate.h"
#include "text_delegate.h"

SheetGrid::SheetGrid(QWidget *parent)
    : QTableWidget(parent),
      m_textDelegate(new TextDelegate(this, this)),
      m_numberDelegate(new NumberDelegate(this, this)),
      m_dropDownDelegate(new DropDownDelegate(this, this)),
      m_frozenNumberDelegate(new NumberDelegate(this, this)),
      m_frozenTextDelegate(new TextDelegate(this, this))
{
    setItemDelegate(m_textDelegate);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setMinimumSectionSize(0);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                    | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);

    // the grid keeps one entry per column for its settings, whatever the column count becomes
    connect(model(), &QAbstractItemModel::columnsInserted, this, [this] {
        m_columnKinds.resize(columnCount(), ColumnKind::Text);
        m_columnDecimals.resize(columnCount(), -1);
    });
    connect(model(), &QAbstractItemModel::columnsRemoved, this, [this] {
        m_columnKinds.resize(columnCount());
        m_columnDecimals.resize(columnCount());
    });

    m_frozenViews = new FrozenViews(this, m_frozenTextDelegate);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        m_frozenViews->setColumnWidth(column, width);
        updateGeometries();
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int row, int, int height) {
        m_frozenViews->setRowHeight(row, height);
        updateGeometries();
    });
}

void SheetGrid::syncFrozenViews()
{
    // the frozen views only show cells: they get delegates of their own, which never edit
    m_frozenViews->sync(m_fixedRowCount, m_fixedColumnCount, [this](int column) -> QAbstractItemDelegate * {
        return columnKind(column) == ColumnKind::Number ? m_frozenNumberDelegate : nullptr;
    });
    updateGeometries();
}

int SheetGrid::frozenHeight() const
{
    int height = 0;
    for (int row = 0; row < std::min(m_fixedRowCount, rowCount()); ++row)
        height += rowHeight(row);
    return height;
}

int SheetGrid::frozenWidth() const
{
    int width = 0;
    for (int column = 0; column < std::min(m_fixedColumnCount, columnCount()); ++column)
        width += columnWidth(column);
    return width;
}

void SheetGrid::updateGeometries()
{
    QTableWidget::updateGeometries();
    if (m_frozenViews)
        m_frozenViews->layOut(frozenHeight(), frozenWidth());
}

void SheetGrid::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    QTableWidget::scrollTo(index, hint);
    if (!index.isValid())
        return;
    // a body cell must not end up under the fixed rows or columns: scroll until it lies below them
    const int fixedHeight = frozenHeight();
    if (index.row() >= m_fixedRowCount && rowViewportPosition(index.row()) < fixedHeight) {
        int top = index.row();
        for (int above = 0; top > 0 && above < fixedHeight; above += rowHeight(--top)) { }
        verticalScrollBar()->setValue(std::max(0, top));
    }
    const int fixedWidth = frozenWidth();
    if (index.column() >= m_fixedColumnCount && columnViewportPosition(index.column()) < fixedWidth) {
        int left = index.column();
        for (int before = 0; left > 0 && before < fixedWidth; before += columnWidth(--left)) { }
        horizontalScrollBar()->setValue(std::max(0, left));
    }
}

bool SheetGrid::eventFilter(QObject *watched, QEvent *event)
{
    // The wheel over a frozen view scrolls the grid, as it does over the grid's own viewport: the grid
    // hands it to its scroll bar itself. (The grid also watches its own scroll bars, which take their
    // wheel events as they come: sending those to the viewport would bring them back here for ever.)
    if (event->type() == QEvent::Wheel && m_frozenViews->isViewport(watched)) {
        wheelEvent(static_cast<QWheelEvent *>(event));
        // the frozen view never scrolls by itself, nor does anything below the grid
        return true;
    }
    return QTableWidget::eventFilter(watched, event);
}

void SheetGrid::setFixedRowCount(int count)
{
    m_fixedRowCount = count;
    syncFrozenViews();
}

void SheetGrid::setFixedColumnCount(int count)
{
    m_fixedColumnCount = count;
    syncFrozenViews();
}

QTableWidgetItem *SheetGrid::cell(int row, int column)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return nullptr;
    QTableWidgetItem *it = item(row, column);
    if (!it) {
        it = new QTableWidgetItem;
        setItem(row, column, it);
    }
    return it;
}

void SheetGrid::SetCellText(int row, int column, int /*how: always 1, the text as it stands*/, const QString &text)
{
    if (QTableWidgetItem *it = cell(row, column))
        it->setText(text);
}

QString SheetGrid::GetCellText(int row, int column) const
{
    const QTableWidgetItem *it = item(row, column);
    return it ? it->text() : QString();
}

void SheetGrid::MergeRange(int row, int firstColumn, int lastColumn)
{
    if (spanRange(row, firstColumn, lastColumn))
        syncFrozenViews();
}

bool SheetGrid::spanRange(int row, int firstColumn, int lastColumn)
{
    // a single cell is already what a merge of it would give
    if (row < 0 || row >= rowCount() || firstColumn < 0 || lastColumn >= columnCount() || lastColumn <= firstColumn)
        return false;
    setSpan(row, firstColumn, 1, lastColumn - firstColumn + 1);
    return true;
}

void SheetGrid::SetRangeFlag(int row, int firstColumn, int lastColumn, bool flag)
{
    for (int column = firstColumn; column <= lastColumn; ++column) {
        if (QTableWidgetItem *it = cell(row, column))
            it->setData(LockedRole, flag);
    }
}

void SheetGrid::SetRangeBackColour(int row, int firstColumn, int lastColumn, const QColor &colour)
{
    for (int column = firstColumn; column <= lastColumn; ++column) {
        if (QTableWidgetItem *it = cell(row, column))
            it->setBackground(colour);
    }
}

int SheetGrid::GetRowCount() const
{
    return rowCount();
}

void SheetGrid::DeleteRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    // Qt would hand the current cell on to a neighbour and select it: after the body is rebuilt a title
    // cell would look picked that the clerk never picked
    if (currentRow() == row)
        selectionModel()->clear();
    removeRow(row);
}

void SheetGrid::AppendRow(const QString &text)
{
    const int row = rowCount();
    insertRow(row);
    SetCellText(row, 0, 1, text);
}

void SheetGrid::DeleteRowsFrom(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    // as in DeleteRow: the current cell is not handed on to a row the clerk never picked
    if (currentRow() >= row)
        selectionModel()->clear();
    model()->removeRows(row, rowCount() - row);
}

void SheetGrid::AppendRows(const QStringList &texts)
{
    const int first = rowCount();
    if (texts.isEmpty() || !model()->insertRows(first, int(texts.size())))
        return;
    for (int i = 0; i < texts.size(); ++i)
        SetCellText(first + i, 0, 1, texts.at(i));
}

void SheetGrid::SetColumnKind(int column, ColumnKind kind)
{
    // setting the kind a column has changes nothing (the before-edit event does it at every edit)
    if (column < 0 || column >= columnCount() || m_columnKinds.at(column) == kind)
        return;
    m_columnKinds[column] = kind;
    updateColumnDelegate(column);
    syncFrozenViews();
}

ColumnKind SheetGrid::columnKind(int column) const
{
    return column >= 0 && column < m_columnKinds.size() ? m_columnKinds.at(column) : ColumnKind::Text;
}

void SheetGrid::updateColumnDelegate(int column)
{
    switch (columnKind(column)) {
    case ColumnKind::Number:
        setItemDelegateForColumn(column, m_numberDelegate);
        break;
    case ColumnKind::DropDownList:
        setItemDelegateForColumn(column, m_dropDownDelegate);
        break;
    case ColumnKind::Text:
        setItemDelegateForColumn(column, nullptr);
        break;
    }
}

void SheetGrid::SetColumnDecimals(int column, int places)
{
    if (column < 0 || column >= columnCount())
        return;
    m_columnDecimals[column] = places;
    viewport()->update();
}

int SheetGrid::columnDecimals(int column) const
{
    return column >= 0 && column < m_columnDecimals.size() ? m_columnDecimals.at(column) : -1;
}

void SheetGrid::SetColumnWidth(int column, int width)
{
    setColumnWidth(column, width);
}

void SheetGrid::SetRowFormula(int leftColumn, int operation, int rightColumn, int resultColumn)
{
    if (operation == MultiplyOperation)
        m_formula = { leftColumn, rightColumn, resultColumn };
    else
        m_formula = {};
}

void SheetGrid::SetColumnSum(int column, int firstRow, int lastRow)
{
    m_sum = { column, firstRow, lastRow };
}

bool SheetGrid::namesCategory(int row) const
{
    return row >= m_fixedRowCount && m_fixedColumnCount > 0 && !GetCellText(row, 0).isEmpty();
}

void SheetGrid::setComputedText(int row, int column, const QString &text)
{
    if (QTableWidgetItem *it = cell(row, column); it && it->text() != text)
        it->setText(text);
}

bool SheetGrid::RecalculateFormulas()
{
    bool counted = true;
    // a result is written only where its text reads back as the same number
    const auto resultText = [&counted](const std::optional<Decimal> &value, int decimals) {
        if (value && value->fitsShownWith(decimals))
            return value->toString(decimals);
        counted = counted && !value;
        return QString();
    };

    if (m_formula.resultColumn >= 0) {
        const int decimals = columnDecimals(m_formula.resultColumn);
        for (int row = m_fixedRowCount; row < rowCount(); ++row) {
            if (!namesCategory(row))
                continue;
            const auto left = shownNumber(row, m_formula.leftColumn);
            const auto right = shownNumber(row, m_formula.rightColumn);
            if ((!left && !GetCellText(row, m_formula.leftColumn).isEmpty())
                || (!right && !GetCellText(row, m_formula.rightColumn).isEmpty()))
                counted = false;
            const auto product = left && right ? left->times(*right) : std::nullopt;
            counted = counted && (!left || !right || product);
            setComputedText(row, m_formula.resultColumn, resultText(product, decimals));
        }
    }

    const int totalRow = m_sum.lastRow + 1;
    if (m_sum.column >= 0 && totalRow < rowCount()) {
        std::optional<Decimal> total = Decimal();
        for (int row = std::max(m_sum.firstRow, m_fixedRowCount); row <= m_sum.lastRow && total; ++row) {
            if (!namesCategory(row))
                continue;
            // an empty line total adds nothing
            if (const auto value = shownNumber(row, m_sum.column))
                total = total->plus(*value);
            else if (!GetCellText(row, m_sum.column).isEmpty())
                counted = false;
        }
        counted = counted && total;
        setComputedText(totalRow, m_sum.column, resultText(total, columnDecimals(m_sum.column)));
    }
    return counted;
}

int SheetGrid::GetCurrentRow() const
{
    return m_eventIndex.isValid() ? m_eventIndex.row() : currentRow();
}

int SheetGrid::GetCurrentColumn() const
{
    return m_eventIndex.isValid() ? m_eventIndex.column() : currentColumn();
}

void SheetGrid::ClearDropDownList()
{
    m_dropDownList.clear();
}

void SheetGrid::AddDropDownItem(const QString &text)
{
    m_dropDownList.append(text);
}

QString SheetGrid::displayText(int row, int column) const
{
    if (columnKind(column) == ColumnKind::Number) {
        if (const auto value = shownNumber(row, column))
            return value->toString(columnDecimals(column));
    }
    return GetCellText(row, column);
}

std::optional<Decimal> SheetGrid::shownNumber(int row, int column) const
{
    const auto value = Decimal::parse(GetCellText(row, column));
    return value ? std::optional(value->rounded(columnDecimals(column))) : std::nullopt;
}

bool SheetGrid::isCellEditable(int row, int column) const
{
    if (row < m_fixedRowCount || column < m_fixedColumnCount || row >= rowCount() || column >= columnCount())
        return false;
    // computed cells would be overwritten by the next recalculation
    if (column == m_formula.resultColumn)
        return false;
    const QTableWidgetItem *it = item(row, column);
    return !(it && it->data(LockedRole).toBool());
}

bool SheetGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (index.isValid() && !isCellEditable(index.row(), index.column()))
        return false;
    // a key that starts the edit of a drop-down cell opens its list; it picks nothing by itself
    if (trigger == AnyKeyPressed && columnKind(index.column()) == ColumnKind::DropDownList)
        return QTableWidget::edit(index, trigger, nullptr);
    return QTableWidget::edit(index, trigger, event);
}

void SheetGrid::startEdit(const QModelIndex &index, QWidget *editor)
{
    m_editIndex = index;
    m_editor = editor;
    m_textBeforeEdit = GetCellText(index.row(), index.column());
    m_editCommitted = false;
    m_eventIndex = index;
    emit beginEdit();
    m_eventIndex = QPersistentModelIndex();
}

void SheetGrid::commitData(QWidget *editor)
{
    QTableWidget::commitData(editor);
    if (editor == m_editor)
        m_editCommitted = true;
}

void SheetGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (editor == m_editor) {
        const QPersistentModelIndex edited = std::exchange(m_editIndex, QPersistentModelIndex());
        m_editor = nullptr;
        if (std::exchange(m_editCommitted, false) && edited.isValid()) {
            if (columnKind(edited.column()) == ColumnKind::Number && !RecalculateFormulas())
                refuseEditedNumber(edited);
            // the event comes before the view moves on, so that the edited cell is still the current one
            m_eventIndex = edited;
            emit endEdit();
            m_eventIndex = QPersistentModelIndex();
        }
    }
    QTableWidget::closeEditor(editor, hint);
}

// The edited number made a figure too large to count: the cell takes its earlier text back and the
// formulas follow it; whoever tells the clerk does so once the editor has closed.
void SheetGrid::refuseEditedNumber(const QPersistentModelIndex &edited)
{
    SetCellText(edited.row(), edited.column(), 1, m_textBeforeEdit);
    RecalculateFormulas();
    QMetaObject::invokeMethod(
        this, [this, row = edited.row(), column = edited.column()] { emit numberRefused(row, column); },
        Qt::QueuedConnection);
}

void SheetGrid::mouseReleaseEvent(QMouseEvent *event)
{
    QTableWidget::mouseReleaseEvent(event);
    // one click on a drop-down cell opens its list
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid() && index == currentIndex()
        && state() != QAbstractItemView::EditingState && columnKind(index.column()) == ColumnKind::DropDownList)
        edit(index, QAbstractItemView::AllEditTriggers, event);
}
