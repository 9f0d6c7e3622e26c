#pragma once

#include "sheet_cell_delegate.h"

class GridHost;

// Edits the cells of a text column in a line edit.
class TextDelegate final : public SheetCellDelegate
{
    Q_OBJECT

public:
    TextDelegate(GridHost *grid, QObject *parent);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

};
