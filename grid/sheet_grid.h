#pragma once

// The grid that holds the quotation sheet: text cells addressed by (row, column) from 0, merged ranges,
// a lock flag and a background colour per range, column kinds with the one drop-down list, a per-row
// product formula, a column sum, decimals per column, fixed rows and columns, and the edit events.
//
// Cells always hold text. Number cells keep the text as typed and are shown with their column's
// decimals; the formulas count the figures as shown, so that the sheet adds up on its face. Computed
// cells (the row formula and the column sum) receive the text of an exact decimal result, rounded
// half-up to their column's decimals.

#include <optional>

#include <QColor>
#include <QList>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStringList>
#include <QTableWidget>

#include "decimal.h"
#include "grid_host.h"
#include "sheet_file.h"
#include "sheet_printer.h"
#include "sheet_terms.h"

class DropDownDelegate;
class FrozenViews;
class NumberDelegate;
class TextDelegate;

class SheetGrid final : public QTableWidget, public GridHost
{
    Q_OBJECT
    Q_PROPERTY(int fixedRowCount READ fixedRowCount WRITE setFixedRowCount)
    Q_PROPERTY(int fixedColumnCount READ fixedColumnCount WRITE setFixedColumnCount)

public:
    // The role under which a cell keeps its lock flag.
    static constexpr int LockedRole = Qt::UserRole + 1;

    explicit SheetGrid(QWidget *parent = nullptr);

    // Fixed rows and columns are written only by the program: no edit starts in them.
    void setFixedRowCount(int count);
    int fixedRowCount() const { return m_fixedRowCount; }
    void setFixedColumnCount(int count);
    int fixedColumnCount() const { return m_fixedColumnCount; }

    // Cells and ranges. A range lies in one row, from the first to the last column.
    void SetCellText(int row, int column, int how, const QString &text);
    QString GetCellText(int row, int column) const;
    void MergeRange(int row, int firstColumn, int lastColumn);
    void SetRangeFlag(int row, int firstColumn, int lastColumn, bool flag);
    void SetRangeBackColour(int row, int firstColumn, int lastColumn, const QColor &colour);

    // Rows.
    int GetRowCount() const;
    void DeleteRow(int row);
    void AppendRow(const QString &text);
    // The same as DeleteRow on each row from `row` on, and AppendRow for each text, in one change of
    // the grid's rows however many there are.
    void DeleteRowsFrom(int row);
    void AppendRows(const QStringList &texts);

    // Columns.
    void SetColumnKind(int column, ColumnKind kind);
    ColumnKind columnKind(int column) const override;
    void SetColumnDecimals(int column, int places);
    int columnDecimals(int column) const override; // -1 where none were set
    void SetColumnWidth(int column, int width);

    // Formulas: every recalculation sets each category row's result column to left times right, and
    // the cell below the sum's last row to the sum of the result column over the category rows from
    // the first to the last row. A category row is a row below the fixed rows whose fixed column names
    // a category. The factors count as they are shown, rounded to their columns' decimals. An empty or
    // non-numeric factor gives an empty result, which counts as 0 in the sum. False where a figure
    // could not be counted: a factor holding text that is no number, or a line total or the sum too
    // large for the money type (its cell is left empty).
    void SetRowFormula(int leftColumn, int operation, int rightColumn, int resultColumn);
    void SetColumnSum(int column, int firstRow, int lastRow);
    bool RecalculateFormulas();

    // The current cell; during the edit events, the cell being edited.
    int GetCurrentRow() const;
    int GetCurrentColumn() const;

    // The one drop-down list, offered by every drop-down cell when its edit starts.
    void ClearDropDownList();
    void AddDropDownItem(const QString &text);
    const QStringList &dropDownList() const override { return m_dropDownList; }

    // The text as the grid shows it: numbers with their column's decimals.
    QString displayText(int row, int column) const override;
    // The number a number cell shows, rounded half-up to its column's decimals; nothing where the cell
    // holds no number.
    std::optional<Decimal> shownNumber(int row, int column) const override;

    bool isCellEditable(int row, int column) const;

    // Called by the grid's editors as an edit starts, before they are filled.
    void startEdit(const QModelIndex &index, QWidget *editor) override;

    // Sheet files (sheet_grid_files.cpp): the whole grid with its settings, as a sheet file holds it;
    // setting it replaces everything the grid holds. The content must be one that SheetFile accepts.
    SheetContent sheetContent() const;
    void setSheetContent(const SheetContent &content);

    // False, with the reason in error (and for a load its kind in fault), when the file could not be
    // written or read; a failed load leaves the grid as it was, a failed save leaves an earlier file of
    // that name whole.
    bool SaveToFile(const QString &fileName, QString *error = nullptr) const;
    bool LoadFromFile(const QString &fileName, QString *error = nullptr, SheetFile::ReadFault *fault = nullptr);

    // Printing: the title above the printed sheet, its font size in points, and the print settings.
    void SetPrintTitle(const QString &text, const QString &fontName, int size, bool bold, TitleAlignment alignment)
    {
        m_printer.setTitle(text, fontName, size, bold, alignment);
    }
    void SetPrintSetting(PrintSetting setting, int value) { m_printer.setSetting(setting, value); }
    // Shows the sheet in a print preview, from which the clerk prints or exports it; true when he did. A
    // print that failed gives its failure.
    bool PrintGrid(std::optional<SheetPrinter::Failure> *failure = nullptr) { return m_printer.preview(this, failure); }
    const SheetPrinter &printer() const { return m_printer; }

signals:
    // A cell is about to be edited; it is the current cell while the signal runs.
    void beginEdit();
    // The edit of a cell has ended and the cell holds its new text; after the edit of a number cell the
    // formulas are already up to date. The edited cell is the current cell while the signal runs.
    void endEdit();
    // A number typed into the cell was refused, since a line total or the sum that follows from it
    // would be too large to count: the cell keeps its earlier text. Comes once the edit has ended and
    // its editor is gone.
    void numberRefused(int row, int column);

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    void updateGeometries() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void commitData(QWidget *editor) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct RowFormula {
        int leftColumn = -1;
        int rightColumn = -1;
        int resultColumn = -1;
    };
    struct ColumnSum {
        int column = -1;
        int firstRow = 0;
        int lastRow = -1;
    };

    QTableWidgetItem *cell(int row, int column);
    // Merges the range in the grid alone, leaving the frozen views as they are; false where nothing changed.
    bool spanRange(int row, int firstColumn, int lastColumn);
    void syncFrozenViews();
    int frozenHeight() const;
    int frozenWidth() const;
    bool namesCategory(int row) const;
    void setComputedText(int row, int column, const QString &text);
    void refuseEditedNumber(const QPersistentModelIndex &edited);
    void updateColumnDelegate(int column);

    int m_fixedRowCount = 0;
    int m_fixedColumnCount = 0;
    QList<ColumnKind> m_columnKinds;
    QList<int> m_columnDecimals;
    RowFormula m_formula;
    ColumnSum m_sum;
    QStringList m_dropDownList;

    QPersistentModelIndex m_eventIndex;
    QPersistentModelIndex m_editIndex;
    QPointer<QWidget> m_editor;
    QString m_textBeforeEdit;
    bool m_editCommitted = false;

    // The fixed rows and columns stay in view.
    FrozenViews *m_frozenViews = nullptr;

    TextDelegate *m_textDelegate = nullptr;
    NumberDelegate *m_numberDelegate = nullptr;
    DropDownDelegate *m_dropDownDelegate = nullptr;
    NumberDelegate *m_frozenNumberDelegate = nullptr;
    TextDelegate *m_frozenTextDelegate = nullptr;

    SheetPrinter m_printer{ *this, *this };
};
