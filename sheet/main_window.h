#pragma once

// The main window: the quotation sheet in its grid with everything the clerk does on it.
//
// Start-up (OnMainWindowCreated) shapes the window, fills the program paths, writes the header rows and
// the title row and builds the sheet body from the category file (RebuildSheetBody). Pricing runs in the
// grid's edit events: the model drop-down is filled from the row's item file before an edit, and after
// it the unit price is looked up and the grand total shown; a price that cannot be placed is told to
// the clerk once the edit has ended, never from inside the grid's event. Every list and price is read
// from the catalogue files as they are on disk when it is needed (a file is parsed anew only when it
// changed), so the catalogue windows' changes reach the sheet through those reads alone. The header edit
// boxes are copied whole into their header cells at every change; a loaded sheet fills them without
// writing back. The layout (the form) is fixed: nothing adds, moves or resizes a control at run time,
// but for the total amount, which grows leftwards, with its caption, where the amount is wider than its
// box.

#include <memory>

#include <QPoint>
#include <QRect>
#include <QWidget>

#include "file_dialog.h"
#include "sheet_layout.h"

class Decimal;
class ProgramPaths;
class QLineEdit;

namespace Ui {
class MainWindow;
}

class MainWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    // The program paths are filled from programDirectory at start-up.
    MainWindow(ProgramPaths &paths, const QString &programDirectory, QWidget *parent = nullptr);
    ~MainWindow() override;

    // start-up and sheet body
    void OnMainWindowCreated();
    void RebuildSheetBody();

    // model choice, unit price and grand total
    void OnSheetGridBeginEdit();
    void OnSheetGridEndEdit();
    void OnSheetGridEvent0();
    void OnSheetGridNumberRefused();

    // sheet files and printing
    void OnSaveSheetLinkMouseDown();
    void OnLoadSheetLinkMouseDown();
    void OnPrintSheetLinkMouseDown();

    // catalogue windows
    void OnCategoriesLinkMouseDown();
    void OnItemsLinkMouseDown();

    // header fields
    void OnCustomerEditChanged();
    void OnPhoneEditChanged();
    void OnAddressEditChanged();
    void OnClerkEditChanged();
    void OnCompanyEditChanged();

    // tray, window state and the About window
    void OnMinimiseButtonClicked();
    void OnMainWindowCloseButtonClicked();
    void OnMainWindowResized();
    void OnMainWindowTrayEvent(int code);
    void OnExitMenuItemChosen();
    void OnAboutMenuItemChosen();
    void LayOutSheetColumns();
    void EnableTrayMenuItems();
    // A later start of the program asks for the window: shown, out of the tray, in front.
    void BringWindowForward();

    // bound by the layout, with nothing to do
    void OnTitleCaptionMouseDown(int x, int y, int keyState);
    void OnSheetPanelMouseDown(int x, int y, int keyState);
    void OnPromotionGroupMouseDown(int x, int y, int keyState);
    void OnBottomBannerViewEvent0();

private:
    // the one file dialog of both sheet-file links; it has no place on the window
    FileDialog sheetFileDialog{ this, QStringLiteral("请输入配置名称："), QStringLiteral("配置名称(*.pz)|*.pz"),
                                QStringLiteral("*.pz") };

    void FormatHeaderRow(int row);
    void FormatGroupRow(int row, const QString &text, int lastWhiteColumn);
    void FormatTotalRow(int row);
    void LookUpUnitPrice();
    QString PlacedPrice(const Decimal &amount, const QString &price) const;
    void ShowGrandTotal();
    void ShowTotalAmount(const QString &text);
    void TellClerkLater(const QString &text);
    void FillHeaderBoxes();
    void CopyHeaderField(const QLineEdit *editBox, HeaderField field);

    std::unique_ptr<Ui::MainWindow> ui;
    ProgramPaths &m_paths;
    const QString m_programDirectory;
    // where the form puts the total and its caption; a large total grows leftwards from there
    QRect m_totalAmountBox;
    QPoint m_totalCaptionPosition;
};
