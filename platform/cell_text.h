#pragma once

// What a cell of the grid shows of its text: no text is ever shown cut without a way to read it whole.

#include <QString>

class QAbstractItemView;
class QHelpEvent;
class QStyleOptionViewItem;

// Whether the option's text fits its cell on one line, between the margins an item view keeps.
bool cellTextFits(const QStyleOptionViewItem &option);

// Makes the option's font smaller, down to the given share of its size, until its text fits the cell;
// false, with the font as it was, where even the smallest does not.
bool shrinkCellFont(QStyleOptionViewItem &option, qreal smallestShare);

// Hashes across the option's cell: what a number that does not fit shows instead of a cut figure.
QString cellHashes(const QStyleOptionViewItem &option);

// Shows the whole text in a tooltip where the cell shows less of it (a text cut off, a number shown
// as hashes); false where the cell shows it all.
bool showWholeCellText(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                       const QString &whole);
