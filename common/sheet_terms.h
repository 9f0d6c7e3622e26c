#pragma once

// The terms of the quotation sheet, shared by the grid, the sheet file and the windows. The numbers are
// the ones a sheet file stores and the grid's operations take.

// What a column's cells hold and how they are edited.
enum class ColumnKind { Text = 0, Number = 2, DropDownList = 4 };

// The decimals the sheet shows and counts money with: unit prices, line totals and the grand total.
constexpr int MoneyDecimals = 2;

// The one operation of the row formula: the product of the two factor columns.
constexpr int MultiplyOperation = 3;

// The print settings, by the number each is set by.
enum class PrintSetting {
    Orientation = 1, // 0 portrait, 1 landscape
    Scale = 2,       // in percent of the sheet on screen, 0 to fit the page width
    Margins = 3,     // in tenths of a millimetre
    TitleSpace = 4,  // between the title and the sheet, in tenths of a millimetre
};

// Where the print title stands across the page.
enum class TitleAlignment { Left = 0, Right = 1, Centred = 2 };
