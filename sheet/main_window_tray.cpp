// The main window's tray and window state, and the opener of the About window.
//
// Both picture buttons only minimise the window; the hiding into the tray happens in the size-changed
// event, so it follows every minimise, whatever caused it. The tray menu's "退出" is the program's own
// way to end; on a desktop without a tray, where that menu cannot be reached, the close picture ends it.

#include "main_window.h"

#include <array>

#include <QApplication>

#include "ui_main_window.h"

#include "about_window.h"
#include "modal_window.h"
#include "sheet_layout.h"
#include "tray_icon.h"
#include "window_state.h"

namespace {

const QString trayTip = QStringLiteral("澄岭电脑装机单");

// The sheet's columns share the grid's width less a reserve; truncation leaves the five a little
// narrower than that.
constexpr double columnReserve = 20.0;
constexpr std::array<double, 5> columnShares = {
    0.15, // SheetColumn::Category
    0.4,  // SheetColumn::Model
    0.15, // SheetColumn::UnitPrice
    0.15, // SheetColumn::Quantity
    0.15, // SheetColumn::LineTotal
};

} // namespace

void MainWindow::OnMinimiseButtonClicked()
{
    SetWindowState(this, WindowState::Minimised);
}

void MainWindow::OnMainWindowCloseButtonClicked()
{
    // a window minimised without a tray may have no taskbar to come back from either
    if (!IsSystemTrayAvailable()) {
        EndProgram(0);
        return;
    }
    SetWindowState(this, WindowState::Minimised);
}

void MainWindow::OnMainWindowResized()
{
    // Without a tray a hidden window could be neither reached nor ended: it stays in the taskbar.
    if (GetWindowState(this) == WindowState::Minimised && IsSystemTrayAvailable()) {
        SetWindowVisible(this, false);
        const QByteArray icon = GetWindowIcon(this);
        SetTrayIcon(this, icon, trayTip);
    }
    LayOutSheetColumns();
}

void MainWindow::LayOutSheetColumns()
{
    for (int column = 0; column < int(columnShares.size()); ++column) {
        const int width = GetControlWidth(ui->sheetGrid);
        ui->sheetGrid->SetColumnWidth(column, int((double(width) - columnReserve) * columnShares[column]));
    }
}

void MainWindow::OnMainWindowTrayEvent(int code)
{
    if (code == TrayEventCode::ContextMenu) {
        PopUpTrayMenu(this, ui->trayMenu);
        return;
    }
    BringWindowForward();
}

void MainWindow::BringWindowForward()
{
    SetWindowVisible(this, true);
    SetWindowState(this, WindowState::Normal);
    // a catalogue window or the About window stays in front of the window it blocks
    if (QWidget *modal = QApplication::activeModalWidget())
        PutWindowInFront(modal);
}

void MainWindow::OnExitMenuItemChosen()
{
    EndProgram(0);
}

void MainWindow::OnAboutMenuItemChosen()
{
    LoadWindowModal<AboutWindow>();
}

void MainWindow::EnableTrayMenuItems()
{
    // The menu comes up also while a catalogue window or the About window is open: a second modal
    // window must not open over it, but ending the program stays possible.
    ui->aboutMenuItem->setEnabled(QApplication::activeModalWidget() == nullptr);
}
