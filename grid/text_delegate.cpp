/*
 * Edits a text cell in a frameless line edit: the grid is handed the cell and its editor as the
 * editor is made, the editor then takes the cell's edit text, and its text goes back to the model
 * as the edit text.
 */
#include "text_delegate.h"

#include <QLineEdit>

#include "grid_host.h"
#include "sheet_file.h"

TextDelegate::TextDelegate(GridHost *grid, QObject *parent) : SheetCellDelegate(grid, parent) { }

QWidget *TextDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    auto *edit = new QLineEdit(parent);
    edit->setFrame(false);
    // no more than a sheet file keeps of a cell: a save never fails for it
    edit->setMaxLength(SheetFile::MaxCellTextLength);
    // Done here, as Qt calls createEditor before setEditorData, so the grid knows of the edit
    // before the editor is filled.
    grid()->startEdit(index, edit);
    return edit;
}

void TextDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    static_cast<QLineEdit *>(editor)->setText(index.data(Qt::EditRole).toString());
}

void TextDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    model->setData(index, static_cast<QLineEdit *>(editor)->text(), Qt::EditRole);
}
