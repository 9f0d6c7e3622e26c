#pragma once

#include "sheet_cell_delegate.h"

class GridHost;

// Shows the cells of a number column with their column's decimals (hashes where the figure does not fit,
// the figure whole in the tooltip) and edits them in a line edit that takes only a non-negative decimal
// number with at most the column's decimals, none where the column has none set. Text that is no such
// number is refused: the cell keeps its value.
class NumberDelegate final : public SheetCellDelegate
{
    Q_OBJECT

public:
    NumberDelegate(GridHost *grid, QObject *parent);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
    QString wholeText(const QModelIndex &index) const override;

};
