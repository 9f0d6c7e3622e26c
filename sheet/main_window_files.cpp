#include "main_window.h"

#include <utility>

#include <QLineEdit>
#include <QSignalBlocker>

#include "ui_main_window.h"

#include "modal_window.h"
#include "reason_texts.h"
#include "sheet_file.h"
#include "window_platform.h"

namespace {

QString readFaultText(SheetFile::ReadFault fault, const QString &reason)
{
    switch (fault) {
    case SheetFile::ReadFault::CannotOpen:
        return ReasonText::SheetFileCannotBeOpened();
    case SheetFile::ReadFault::TooLarge:
        return ReasonText::SheetFileTooLarge();
    case SheetFile::ReadFault::NotSheetFile:
        return ReasonText::NotASheetFile();
    case SheetFile::ReadFault::Damaged:
        return ReasonText::SheetFileDamaged();
    case SheetFile::ReadFault::UnsoundCalculation:
        return reason;
    }
    return {};
}

} // namespace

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
    SheetGrid *grid = ui->sheetGrid;
    const SheetContent before = grid->sheetContent();
    // a file that fails to load leaves the sheet as it was; the clerk must know it is not the file's
    // sheet, and why
    SheetFile::ReadFault fault = SheetFile::ReadFault::CannotOpen;
    QString reason;
    if (!grid->LoadFromFile(fileName, &reason, &fault)) {
        ShowMessageBox(QStringLiteral("配置文件读入失败：") + fileName + u'\n' + readFaultText(fault, reason));
        return;
    }
    // the totals follow from the loaded figures, whatever the file says; figures that cannot be
    // counted refuse the whole file, since a total that leaves them out would be wrong
    if (!grid->RecalculateFormulas()) {
        grid->setSheetContent(before);
        ShowMessageBox(QStringLiteral("配置文件读入失败：") + fileName + u'\n' + ReasonText::SheetFiguresCannotBeCounted());
        return;
    }
    ShowGrandTotal();
    FillHeaderBoxes();
}

// The header boxes show the loaded header cells; filling them writes nothing back into the sheet.
void MainWindow::FillHeaderBoxes()
{
    const std::pair<QLineEdit *, HeaderField> boxes[] = {
        { ui->customerEdit, HeaderField::Customer }, { ui->phoneEdit, HeaderField::Phone },
        { ui->addressEdit, HeaderField::Address },   { ui->clerkEdit, HeaderField::Clerk },
        { ui->companyEdit, HeaderField::Company },
    };
    for (const auto &[box, field] : boxes) {
        const HeaderCell cell = headerValueCell(field);
        const QSignalBlocker quiet(box);
        box->setText(ui->sheetGrid->GetCellText(cell.row, cell.column));
    }
}

void MainWindow::OnPrintSheetLinkMouseDown()
{
    SheetGrid *grid = ui->sheetGrid;
    grid->SetPrintTitle(GetEditText(ui->companyEdit), QStringLiteral("黑体"), 22, true, TitleAlignment::Centred);
    grid->SetPrintSetting(PrintSetting::Orientation, 0);
    grid->SetPrintSetting(PrintSetting::Scale, 0);
    grid->SetPrintSetting(PrintSetting::Margins, 200);
    grid->SetPrintSetting(PrintSetting::TitleSpace, 30);
    std::optional<SheetPrinter::Failure> failure;
    grid->PrintGrid(&failure);
    if (failure)
        ShowMessageBox(QStringLiteral("打印失败：") + failure->target + u'\n' + failure->reason);
}
