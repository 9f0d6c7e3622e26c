/*
 * Converts the grid's whole state to a SheetContent and back, and passes it to and from SheetFile.
 * sheetContent reads cell texts, per-cell lock flags and backgrounds, merges, column settings, the
 * row formula and the column sum. setSheetContent empties the grid and rebuilds it in that same
 * order, syncing the frozen views once at the end. LoadFromFile calls setSheetContent only after
 * SheetFile::read has returned content, so a failed read returns before the grid is touched.
 */
#include "sheet_grid.h"

#include <algorithm>

#include <QBrush>

#include "sheet_file.h"

SheetContent SheetGrid::sheetContent() const
{
    const int rows = rowCount();
    const int columns = columnCount();
    SheetContent content;
    // Fixed counts are clamped to the grid's size: 3 fixed rows on a 2-row grid are saved as 2.
    content.fixedRowCount = std::min(m_fixedRowCount, rows);
    content.fixedColumnCount = std::min(m_fixedColumnCount, columns);

    for (int column = 0; column < columns; ++column)
        content.columns.append({ columnKind(column), columnDecimals(column) });

    content.rows.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        QStringList texts;
        texts.reserve(columns);
        for (int column = 0; column < columns; ++column) {
            texts.append(GetCellText(row, column));
            // Every cell gives its text, but only a cell that has an item can be locked or
            // coloured, and only those cells get a format entry.
            const QTableWidgetItem *it = item(row, column);
            if (!it)
                continue;
            const bool locked = it->data(LockedRole).toBool();
            const QVariant background = it->data(Qt::BackgroundRole);
            if (!locked && !background.isValid())
                continue;
            SheetCellFormat format{ row, column, locked, std::nullopt };
            if (background.isValid())
                format.background = background.value<QBrush>().color().rgb() & 0xFFFFFFu;
            content.cellFormats.append(format);
        }
        content.rows.append(std::move(texts));
    }

    // every range lies in one row, so a scan from the left meets each range first at its first cell
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns;) {
            const int span = columnSpan(row, column);
            if (span > 1)
                content.merges.append({ row, column, column + span - 1 });
            // The scan always moves at least one column: a span of 2 at column 3 records columns 3
            // to 4 and continues at column 5.
            column += std::max(span, 1);
        }
    }

    // SetRowFormula keeps only a multiplication, so any stored formula is saved with
    // MultiplyOperation.
    if (m_formula.resultColumn >= 0)
        content.rowFormula = SheetRowFormula{ m_formula.leftColumn, MultiplyOperation, m_formula.rightColumn,
                                              m_formula.resultColumn };
    if (m_sum.column >= 0)
        content.columnSum = SheetColumnSum{ m_sum.column, m_sum.firstRow, m_sum.lastRow };
    return content;
}

void SheetGrid::setSheetContent(const SheetContent &content)
{
    setUpdatesEnabled(false);
    // removing every row also ends an edit in progress, whose cell is gone
    clearSpans();
    // Removing every row first drops all old items, so the new row count brings only empty rows.
    setRowCount(0);
    // Changing the column count resizes m_columnKinds and m_columnDecimals through the
    // constructor's model connections, which the loop below indexes; columns that remain keep
    // their old values until that loop overwrites them.
    setColumnCount(content.columnCount());
    setRowCount(content.rowCount());

    // Settings, cells and merges all go into the grid first, and the frozen views follow them once at the
    // end: following them at each merge went over every frozen cell each time, minutes for a large sheet.
    m_fixedRowCount = content.fixedRowCount;
    m_fixedColumnCount = content.fixedColumnCount;
    for (int column = 0; column < content.columnCount(); ++column) {
        m_columnKinds[column] = content.columns.at(column).kind;
        m_columnDecimals[column] = content.columns.at(column).decimals;
        updateColumnDelegate(column);
    }
    for (int row = 0; row < content.rowCount(); ++row) {
        const QStringList &texts = content.rows.at(row);
        for (int column = 0; column < texts.size(); ++column) {
            // Empty texts create no item, matching sheetContent, which writes formats only for
            // cells with items.
            if (!texts.at(column).isEmpty())
                SetCellText(row, column, 1, texts.at(column));
        }
    }
    for (const SheetCellFormat &format : content.cellFormats) {
        if (format.locked)
            SetRangeFlag(format.row, format.column, format.column, true);
        if (format.background)
            SetRangeBackColour(format.row, format.column, format.column, QColor::fromRgb(*format.background));
    }
    for (const SheetMerge &merge : content.merges)
        spanRange(merge.row, merge.firstColumn, merge.lastColumn);
    syncFrozenViews();

    // No recalculation runs here: computed cells keep the text the file saved.
    if (const auto &formula = content.rowFormula)
        SetRowFormula(formula->leftColumn, formula->operation, formula->rightColumn, formula->resultColumn);
    else
        m_formula = {};
    if (const auto &sum = content.columnSum)
        SetColumnSum(sum->column, sum->firstRow, sum->lastRow);
    else
        m_sum = {};
    setUpdatesEnabled(true);
}

bool SheetGrid::SaveToFile(const QString &fileName, QString *error) const
{
    QString reason;
    const bool saved = SheetFile::write(fileName, sheetContent(), reason);
    // The caller's error string is changed only on failure.
    if (!saved && error)
        *error = reason;
    return saved;
}

bool SheetGrid::LoadFromFile(const QString &fileName, QString *error, SheetFile::ReadFault *fault)
{
    QString reason;
    const std::optional<SheetContent> content = SheetFile::read(fileName, reason, fault);
    if (!content) {
        if (error)
            *error = reason;
        return false;
    }
    setSheetContent(*content);
    return true;
}
