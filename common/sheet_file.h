#pragma once

// A sheet file (*.pz): the whole quotation grid with the settings that its pricing and totals rest on,
// as versioned UTF-8 JSON. The layout is described in docs/sheet-file-format.md.
//
// Reading is strict: a file is taken only when every part of it is well formed and lies inside the grid
// it describes, so that a grid never has to be half loaded. Writing is atomic: a failed save leaves an
// earlier file of that name whole.

#include <optional>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "sheet_terms.h"

// A lock flag or a background colour given to one cell.
struct SheetCellFormat
{
    int row = 0;
    int column = 0;
    bool locked = false;
    std::optional<quint32> background; // 0xRRGGBB

    bool operator==(const SheetCellFormat &) const = default;
};

// A merged range: one row, from the first to the last column.
struct SheetMerge
{
    int row = 0;
    int firstColumn = 0;
    int lastColumn = 0;

    bool operator==(const SheetMerge &) const = default;
};

struct SheetColumnSetting
{
    ColumnKind kind = ColumnKind::Text;
    int decimals = -1; // -1: numbers show every decimal they have

    bool operator==(const SheetColumnSetting &) const = default;
};

struct SheetRowFormula
{
    int leftColumn = 0;
    int operation = 0; // MultiplyOperation
    int rightColumn = 0;
    int resultColumn = 0;

    bool operator==(const SheetRowFormula &) const = default;
};

struct SheetColumnSum
{
    int column = 0;
    int firstRow = 0;
    int lastRow = 0;

    bool operator==(const SheetColumnSum &) const = default;
};

// Everything a grid holds: rows.size() rows of columns.size() cell texts each.
struct SheetContent
{
    QList<QStringList> rows;
    QList<SheetColumnSetting> columns;
    int fixedRowCount = 0;
    int fixedColumnCount = 0;
    QList<SheetCellFormat> cellFormats; // at most one per cell
    QList<SheetMerge> merges;           // no two overlap
    std::optional<SheetRowFormula> rowFormula;
    std::optional<SheetColumnSum> columnSum;

    int rowCount() const { return int(rows.size()); }
    int columnCount() const { return int(columns.size()); }

    bool operator==(const SheetContent &) const = default;
};

class SheetFile final
{
public:
    static constexpr int Version = 1;

    // Limits on what a file may describe; anything beyond them is refused.
    static constexpr qint64 MaxFileSize = 8 * 1024 * 1024;
    static constexpr int MaxRows = 10000;
    static constexpr int MaxColumns = 100;
    static constexpr int MaxCellTextLength = 10000;
    static constexpr int MaxDecimals = 18;

    // Why a file was not taken, in the kinds a clerk can tell apart.
    enum class ReadFault {
        CannotOpen,   // missing, not a file, or not readable
        TooLarge,     // beyond MaxFileSize
        NotSheetFile, // not this program's sheet format, or a version of it that this program does not read
        Damaged,      // this program's format, but cut off or not well formed
        // well formed, but its formula or sum would write over the figures it reads or over the fixed
        // cells; the error is the clerk's reason
        UnsoundCalculation,
    };

    static QByteArray toJson(const SheetContent &content);
    // The content, or nothing with the reason in error (and its kind in fault, when given).
    static std::optional<SheetContent> fromJson(const QByteArray &json, QString &error, ReadFault *fault = nullptr);

    // False with the reason in the clerk's words in error: a cell holding more text than a file keeps
    // (named by row and column), or what the system said.
    static bool write(const QString &fileName, const SheetContent &content, QString &error);
    static std::optional<SheetContent> read(const QString &fileName, QString &error, ReadFault *fault = nullptr);
};
