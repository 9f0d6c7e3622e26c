#pragma once

#include <QString>

// The fixed top of the sheet: three header rows (0-2) and the title row (3); the body begins at row 4.
inline constexpr int FirstBodyRow = 4;

enum class SheetColumn { Category = 0, Model = 1, UnitPrice = 2, Quantity = 3, LineTotal = 4 };

constexpr int columnIndex(SheetColumn c)
{
    return int(c);
}

// The six header values: a label cell with a fixed text and a value cell each.
enum class HeaderField { Customer, Address, Phone, Date, Clerk, Company };

struct HeaderCell
{
    int row;
    int column;
};

// Where each header value stands; the address, date and company cells are merged with column 4.
constexpr HeaderCell headerValueCell(HeaderField field)
{
    switch (field) {
    case HeaderField::Customer: return { 0, 1 };
    case HeaderField::Address:  return { 0, 3 };
    case HeaderField::Phone:    return { 1, 1 };
    case HeaderField::Date:     return { 1, 3 };
    case HeaderField::Clerk:    return { 2, 1 };
    case HeaderField::Company:  return { 2, 3 };
    }
    return { 0, 1 };
}
