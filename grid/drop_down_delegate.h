#pragma once

#include "sheet_cell_delegate.h"

class GridHost;

// Edits the cells of a drop-down column by picking an entry of the grid's one drop-down list, which
// opens as the edit starts; picking an entry ends the edit.
class DropDownDelegate final : public SheetCellDelegate
{
    Q_OBJECT

public:
    DropDownDelegate(GridHost *grid, QObject *parent);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    QStyle *m_listStyle;
};
