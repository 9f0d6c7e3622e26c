/*
 * Edits a cell by picking from the grid's drop-down list in a frameless combo box over the cell.
 * The combo opens its list once it is shown, and a pick commits and closes it at once.
 */
#include "drop_down_delegate.h"

#include <QComboBox>
#include <QTimer>

#include "sheet_grid.h"

DropDownDelegate::DropDownDelegate(SheetGrid *grid) : SheetCellDelegate(grid), m_grid(grid) { }

QWidget *DropDownDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                        const QModelIndex &index) const
{
    auto *combo = new QComboBox(parent);
    combo->setFrame(false);
    // the list is filled by the before-edit event, which runs here, before setEditorData
    m_grid->startEdit(index, combo);
    // A pick ends the edit without a further key or click; commitData comes first, so that
    // setModelData writes the pick before the view closes the combo.
    connect(combo, &QComboBox::activated, this, [this, combo] {
        emit const_cast<DropDownDelegate *>(this)->commitData(combo);
        emit const_cast<DropDownDelegate *>(this)->closeEditor(combo, QAbstractItemDelegate::NoHint);
    });
    // Deferred to the event loop, because the view shows the editor only after createEditor
    // returns; a combo closed by then opens no list.
    QTimer::singleShot(0, combo, [combo] {
        if (combo->isVisible())
            combo->showPopup();
    });
    return combo;
}

void DropDownDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = static_cast<QComboBox *>(editor);
    // The clear and refill then raise no index signals from the combo.
    const QSignalBlocker blocker(combo);
    combo->clear();
    combo->addItems(m_grid->dropDownList());
    combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString(), Qt::MatchExactly));
}

void DropDownDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    // nothing picked (the cell's text is no entry of the list): the cell keeps its text
    const auto *combo = static_cast<QComboBox *>(editor);
    if (combo->currentIndex() >= 0)
        model->setData(index, combo->currentText(), Qt::EditRole);
}

void DropDownDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                            const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}
