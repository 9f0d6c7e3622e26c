#pragma once

// Prints the quotation sheet: a title over the sheet as the grid shows it, page after page, with merged
// cells, background colours and borders, keeping the sheet's proportions on screen.

#include <optional>

#include <QString>

#include "sheet_terms.h"

class GridHost;
class QPainter;
class QPrinter;
class QTableView;
class QWidget;

class SheetPrinter
{
public:
    // Prints the cells of the view, whose texts and kinds come from its grid.
    SheetPrinter(const QTableView &view, const GridHost &cells);

    // The title above the printed sheet, its font size in points.
    void setTitle(const QString &text, const QString &fontName, int size, bool bold, TitleAlignment alignment);
    void setSetting(PrintSetting setting, int value);

    // Where a print that failed was to go (the file or the printer) and why it failed.
    struct Failure
    {
        QString target;
        QString reason;
    };

    // Shows the sheet in a print preview over the parent, from which the clerk prints or exports it;
    // true when he did. A print that failed gives its failure.
    bool preview(QWidget *parent, std::optional<Failure> *failure = nullptr) const;
    // Gives a printer the page layout of the print settings; the preview does it first.
    void setUpPrinter(QPrinter &printer) const;
    // Paints the title and the whole sheet, page after page, on a printer set up for it; false, with the
    // failure, where the printer did not take it all. A file the print left cut short is removed.
    bool print(QPrinter *printer, Failure *failure = nullptr) const;

private:
    void paint(QPainter &painter, QPrinter &printer) const;

    struct Title {
        QString text;
        QString fontName;
        int size = 22;
        bool bold = true;
        TitleAlignment alignment = TitleAlignment::Centred;
    };
    struct Settings {
        int orientation = 0;
        int scale = 0;
        int margin = 200;
        int titleSpace = 30;
    };

    const QTableView &m_view;
    const GridHost &m_cells;
    Title m_title;
    Settings m_settings;
};
