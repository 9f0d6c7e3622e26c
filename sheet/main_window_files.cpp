#include "main_window.h"

#include "ui_main_window.h"

#include "modal_window.h"
#include "window_platform.h"

void MainWindow::OnSaveSheetLinkMouseDown()
{
    sheetFileDialog.SetFileDialogKind(FileDialogKind::Save);
    if (!sheetFileDialog.ShowFileDialog())
        return;
    const QString fileName = sheetFileDialog.GetFileDialogFileName();
    // the grid keeps an earlier file whole when it cannot write; the clerk must know the sheet is not saved
    QString reason;
    if (!ui->sheetGrid->SaveToFile(fileName, &reason))
        ShowMessageBox(QStringLiteral("配置文件保存失败：") + fileName + (reason.isEmpty() ? QString() : u'\n' + reason));
}

void MainWindow::OnLoadSheetLinkMouseDown()
{
    sheetFileDialog.SetFileDialogKind(FileDialogKind::Open);
    if (!sheetFileDialog.ShowFileDialog())
        return;
    const QString fileName = sheetFileDialog.GetFileDialogFileName();
    // a file that fails to load leaves the sheet as it was; the clerk must know it is not the file's sheet
    if (!ui->sheetGrid->LoadFromFile(fileName))
        ShowMessageBox(QStringLiteral("配置文件读入失败：") + fileName);
}

void MainWindow::OnPrintSheetLinkMouseDown()
{
    SheetGrid *grid = ui->sheetGrid;
    grid->SetPrintTitle(GetEditText(ui->companyEdit), QStringLiteral("黑体"), 22, true, 2);
    grid->SetPrintSetting(1, 0);
    grid->SetPrintSetting(2, 0);
    grid->SetPrintSetting(3, 200);
    grid->SetPrintSetting(4, 30);
    grid->PrintGrid();
}
