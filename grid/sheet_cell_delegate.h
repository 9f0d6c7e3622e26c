#pragma once

#include <QStyledItemDelegate>

class GridHost;

// The base of the grid's delegates: an editor fills its cell, and no text is ever shown cut without a
// way to read it whole. A cell that shows less than its whole text (a text cut off, a number shown as
// hashes) shows the whole text in its tooltip.
class SheetCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    SheetCellDelegate(GridHost *grid, QObject *parent) : QStyledItemDelegate(parent), m_grid(grid) { }

    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

protected:
    // The grid whose cells the delegate shows and edits.
    GridHost *grid() const { return m_grid; }

    // The whole text of the cell, as its tooltip shows it.
    virtual QString wholeText(const QModelIndex &index) const;

    // Whether the option's text fits its cell on one line, between the margins an item view keeps.
    static bool textFits(const QStyleOptionViewItem &option);
    // Makes the option's font smaller, down to the given share of its size, until its text fits the
    // cell; false, with the font as it was, where even the smallest does not.
    static bool shrinkFont(QStyleOptionViewItem &option, qreal smallestShare);
    // Hashes across the option's cell: what a number that does not fit shows instead of a cut figure.
    static QString hashes(const QStyleOptionViewItem &option);

private:
    GridHost *m_grid;
};
