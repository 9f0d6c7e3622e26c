/*
 * A spreadsheet-style table with fixed leading rows and columns, and a kind per column that picks
 * its editing delegate. Each column has decimal places for showing numbers. The table holds one
 * per-row multiply formula and one column sum, which is written in the row after its range. edit()
 * refuses fixed, formula-result and locked cells. startEdit raises beginEdit, and closeEditor
 * raises endEdit only after a commit. During both signals GetCurrentRow and GetCurrentColumn
 * report the edited cell.
 */
#include "sheet_grid.h"

#include <utility>

#include <QHeaderView>
#include <QMouseEvent>

#include "decimal.h"
#include "drop_down_delegate.h"
#include "number_delegate.h"
#include "text_delegate.h"

SheetGrid::SheetGrid(QWidget *parent)
    : QTableWidget(parent),
      m_textDelegate(new TextDelegate(this)),
      m_numberDelegate(new NumberDelegate(this)),
      m_dropDownDelegate(new DropDownDelegate(this))
{
    // The text delegate serves every column that has no column delegate of its own.
    setItemDelegate(m_textDelegate);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Low minimum section sizes let callers make rows as short as 1 pixel and columns as narrow as
    // 0.
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setMinimumSectionSize(0);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                    | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);

    // the grid keeps one entry per column for its settings, whatever the column count becomes
    connect(model(), &QAbstractItemModel::columnsInserted, this, [this] {
        // New columns start as Text with -1 decimal places, the same value columnDecimals gives
        // for an unknown column.
        m_columnKinds.resize(columnCount(), ColumnKind::Text);
        m_columnDecimals.resize(columnCount(), -1);
    });
    connect(model(), &QAbstractItemModel::columnsRemoved, this, [this] {
        m_columnKinds.resize(columnCount());
        m_columnDecimals.resize(columnCount());
    });
}

void SheetGrid::setFixedRowCount(int count)
{
    m_fixedRowCount = count;
}

void SheetGrid::setFixedColumnCount(int count)
{
    m_fixedColumnCount = count;
}

QTableWidgetItem *SheetGrid::cell(int row, int column)
{
    // Makes the item on demand so that setters work on cells never filled; a cell outside the grid
    // gives null, and callers skip it.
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
    // a single cell is already what a merge of it would give
    if (row < 0 || row >= rowCount() || firstColumn < 0 || lastColumn >= columnCount() || lastColumn <= firstColumn)
        return;
    setSpan(row, firstColumn, 1, lastColumn - firstColumn + 1);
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
    if (row >= 0 && row < rowCount())
        removeRow(row);
}

void SheetGrid::AppendRow(const QString &text)
{
    const int row = rowCount();
    insertRow(row);
    SetCellText(row, 0, 1, text);
}

void SheetGrid::SetColumnKind(int column, ColumnKind kind)
{
    if (column < 0 || column >= columnCount())
        return;
    // The vectors follow columnCount through the model signals, so an index checked against
    // columnCount is in range for them too.
    m_columnKinds[column] = kind;
    updateColumnDelegate(column);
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
    // Only the display changes; the stored text keeps all its digits and is reformatted when
    // painted.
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
    // The total goes in row lastRow + 1: rows 3 to 7 of column 4 put their sum in row 8, column 4.
    m_sum = { column, firstRow, lastRow };
}

bool SheetGrid::namesCategory(int row) const
{
    // A row takes part in formulas only below the fixed rows, when the grid has a fixed column and
    // the row's column 0 is not empty.
    return row >= m_fixedRowCount && m_fixedColumnCount > 0 && !GetCellText(row, 0).isEmpty();
}

void SheetGrid::setComputedText(int row, int column, const QString &text)
{
    if (QTableWidgetItem *it = cell(row, column); it && it->text() != text)
        it->setText(text);
}

void SheetGrid::RecalculateFormulas()
{
    if (m_formula.resultColumn >= 0) {
        const int decimals = columnDecimals(m_formula.resultColumn);
        for (int row = m_fixedRowCount; row < rowCount(); ++row) {
            if (!namesCategory(row))
                continue;
            const auto left = Decimal::parse(GetCellText(row, m_formula.leftColumn));
            const auto right = Decimal::parse(GetCellText(row, m_formula.rightColumn));
            // A row whose two factors do not both parse gets an empty result.
            const auto product = left && right ? left->times(*right) : std::nullopt;
            setComputedText(row, m_formula.resultColumn, product ? product->toString(decimals) : QString());
        }
    }

    const int totalRow = m_sum.lastRow + 1;
    // The sum is skipped when its column is unset or its total row is past the last row.
    if (m_sum.column >= 0 && totalRow < rowCount()) {
        // If plus ever gives no value, the loop condition stops the sum and the total cell is
        // blanked.
        std::optional<Decimal> total = Decimal();
        for (int row = std::max(m_sum.firstRow, m_fixedRowCount); row <= m_sum.lastRow && total; ++row) {
            if (!namesCategory(row))
                continue;
            // an empty or non-numeric line total adds nothing
            if (const auto value = Decimal::parse(GetCellText(row, m_sum.column)))
                total = total->plus(*value);
        }
        setComputedText(totalRow, m_sum.column, total ? total->toString(columnDecimals(m_sum.column)) : QString());
    }
}

int SheetGrid::GetCurrentRow() const
{
    // While beginEdit or endEdit runs, m_eventIndex holds the edited cell, so handlers read that
    // cell and not wherever the view has moved.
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
    const QString text = GetCellText(row, column);
    // Only Number columns are reformatted, and only when their text parses.
    if (columnKind(column) == ColumnKind::Number) {
        if (const auto value = Decimal::parse(text))
            return value->toString(columnDecimals(column));
    }
    return text;
}

bool SheetGrid::isCellEditable(int row, int column) const
{
    // Example: with 1 fixed row and 1 fixed column, cells (0,3) and (2,0) are refused before any
    // item is read.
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
    // Refusing here blocks every trigger, the drop-down click included; an invalid index still
    // goes to the base class.
    if (index.isValid() && !isCellEditable(index.row(), index.column()))
        return false;
    return QTableWidget::edit(index, trigger, event);
}

void SheetGrid::startEdit(const QModelIndex &index, QWidget *editor)
{
    // Records which editor belongs to this edit, so that commitData and closeEditor can tell it
    // from any other editor.
    m_editIndex = index;
    m_editor = editor;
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
        // Cleared before signalling, so an edit that an endEdit handler starts is not wiped
        // afterwards.
        const QPersistentModelIndex edited = std::exchange(m_editIndex, QPersistentModelIndex());
        m_editor = nullptr;
        // Closing without a commit raises no endEdit, and neither does a row removed during the
        // edit, since that leaves the persistent index invalid.
        if (std::exchange(m_editCommitted, false) && edited.isValid()) {
            if (columnKind(edited.column()) == ColumnKind::Number)
                RecalculateFormulas();
            // the event comes before the view moves on, so that the edited cell is still the current one
            m_eventIndex = edited;
            emit endEdit();
            m_eventIndex = QPersistentModelIndex();
        }
    }
    QTableWidget::closeEditor(editor, hint);
}

void SheetGrid::mouseReleaseEvent(QMouseEvent *event)
{
    QTableWidget::mouseReleaseEvent(event);
    // one click on a drop-down cell opens its list
    const QModelIndex index = indexAt(event->position().toPoint());
    // The press has already made the clicked cell current, so one click both selects it and opens
    // its list; an edit already running is left alone.
    if (event->button() == Qt::LeftButton && index.isValid() && index == currentIndex()
        && state() != QAbstractItemView::EditingState && columnKind(index.column()) == ColumnKind::DropDownList)
        edit(index, QAbstractItemView::AllEditTriggers, event);
}
