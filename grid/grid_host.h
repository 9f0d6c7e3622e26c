#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "decimal.h"
#include "sheet_terms.h"

class QModelIndex;
class QWidget;

// What the grid's delegates and its printer need of the grid that holds their cells: they know the grid
// only through this, and a cell through its index or its row and column.
class GridHost
{
public:
    virtual ~GridHost() = default;

    // Called by an editor as its edit starts, before it is filled.
    virtual void startEdit(const QModelIndex &index, QWidget *editor) = 0;
    // The one drop-down list that every drop-down cell offers.
    virtual const QStringList &dropDownList() const = 0;
    // What the column's cells hold.
    virtual ColumnKind columnKind(int column) const = 0;
    // The decimals of the column; -1 where none were set.
    virtual int columnDecimals(int column) const = 0;
    // The text as the grid shows it: numbers with their column's decimals.
    virtual QString displayText(int row, int column) const = 0;
    // The number a number cell shows; nothing where the cell holds no number.
    virtual std::optional<Decimal> shownNumber(int row, int column) const = 0;
};
