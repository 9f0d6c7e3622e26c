#include "main_window.h"

#include <QDir>
#include <QUrl>

#include "ui_main_window.h"

#include "category_file.h"
#include "decimal.h"
#include "item_file.h"
#include "modal_window.h"
#include "mouse_down_source.h"
#include "program_paths.h"
#include "reason_texts.h"
#include "sheet_file.h"
#include "sheet_layout.h"
#include "tray_icon.h"
#include "window_events.h"
#include "window_platform.h"
#include "window_state.h"

namespace {

const QColor outlineColour(0xFF, 0x00, 0xFF);
const QColor white(0xFF, 0xFF, 0xFF);
const QColor lightGrey(0xEC, 0xEC, 0xEC);

constexpr int Model = columnIndex(SheetColumn::Model);
constexpr int UnitPrice = columnIndex(SheetColumn::UnitPrice);
constexpr int Quantity = columnIndex(SheetColumn::Quantity);
constexpr int LineTotal = columnIndex(SheetColumn::LineTotal);
constexpr int Category = columnIndex(SheetColumn::Category);

// the row formula: unit price times quantity into the line total
constexpr int FormulaLeft = UnitPrice;
constexpr int FormulaRight = Quantity;

const QString yuanSuffix = QStringLiteral(" 元");

constexpr QPoint windowPosition(50, 50);

// room beside the total amount, so that it never touches its caption
constexpr int TotalAmountPadding = 8;

const QString sideBannerPage = QStringLiteral("ruangg/250x250.htm");
const QString bottomBannerPage = QStringLiteral("ruangg/728X15.htm");

// The web address the banner pages come from, ending in a slash: set when the program is built; left
// empty, it is the program directory, where the build puts the shop's own pages.
QString bannerBaseAddress(const QString &programDirectory)
{
    QString address = QStringLiteral(VORUZE_BANNER_BASE_ADDRESS);
    if (address.isEmpty())
        address = QUrl::fromLocalFile(QDir(programDirectory).absolutePath()).toString(QUrl::FullyEncoded);
    if (!address.endsWith(u'/'))
        address += u'/';
    return address;
}

} // namespace

MainWindow::MainWindow(ProgramPaths &paths, const QString &programDirectory, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::MainWindow>()), m_paths(paths), m_programDirectory(programDirectory)
{
    ui->setupUi(this);
    // a header box holds no more than its sheet cell can be saved with: a save never fails for it
    for (QLineEdit *box : { ui->customerEdit, ui->phoneEdit, ui->addressEdit, ui->clerkEdit, ui->companyEdit })
        box->setMaxLength(SheetFile::MaxCellTextLength);
    m_totalAmountBox = ui->totalAmountLabel->geometry();
    m_totalCaptionPosition = ui->totalCaption->pos();
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    move(windowPosition);
    setFixedSize(size());
    SetWindowBackgroundPicture(this, QStringLiteral(":/pictures/main_background.bmp"));
    SetWindowIconFile(this, QStringLiteral(":/pictures/window_icon.ico"));
    auto *windowEvents = new WindowEvents(this);
    auto *tray = new WindowTray(this, ui->trayMenu);

    const QString bannerBase = bannerBaseAddress(m_programDirectory);
    ui->sideBannerView->setAddress(QUrl(bannerBase + sideBannerPage));
    ui->bottomBannerView->setAddress(QUrl(bannerBase + bottomBannerPage));

    connect(MouseDownSource::of(ui->titleCaption), &MouseDownSource::mouseDown, this,
            &MainWindow::OnTitleCaptionMouseDown);
    connect(ui->minimiseButton, &PictureButton::clicked, this, &MainWindow::OnMinimiseButtonClicked);
    connect(ui->closeButton, &PictureButton::clicked, this, &MainWindow::OnMainWindowCloseButtonClicked);
    connect(windowEvents, &WindowEvents::sizeChanged, this, &MainWindow::OnMainWindowResized);
    connect(tray, &WindowTray::trayEvent, this, &MainWindow::OnMainWindowTrayEvent);
    connect(ui->trayMenu, &QMenu::aboutToShow, this, &MainWindow::EnableTrayMenuItems);
    connect(ui->aboutMenuItem, &QAction::triggered, this, &MainWindow::OnAboutMenuItemChosen);
    connect(ui->exitMenuItem, &QAction::triggered, this, &MainWindow::OnExitMenuItemChosen);
    connect(ui->customerEdit, &QLineEdit::textChanged, this, &MainWindow::OnCustomerEditChanged);
    connect(ui->phoneEdit, &QLineEdit::textChanged, this, &MainWindow::OnPhoneEditChanged);
    connect(ui->addressEdit, &QLineEdit::textChanged, this, &MainWindow::OnAddressEditChanged);
    connect(MouseDownSource::of(ui->sheetPanel), &MouseDownSource::mouseDown, this,
            &MainWindow::OnSheetPanelMouseDown);
    connect(ui->sheetGrid, &SheetGrid::beginEdit, this, &MainWindow::OnSheetGridBeginEdit);
    connect(ui->sheetGrid, &SheetGrid::endEdit, this, &MainWindow::OnSheetGridEndEdit);
    connect(ui->sheetGrid, &SheetGrid::numberRefused, this, &MainWindow::OnSheetGridNumberRefused);
    connect(ui->sheetGrid, &QTableWidget::cellClicked, this, &MainWindow::OnSheetGridEvent0);
    connect(ui->clerkEdit, &QLineEdit::textChanged, this, &MainWindow::OnClerkEditChanged);
    connect(MouseDownSource::of(ui->promotionGroup), &MouseDownSource::mouseDown, this,
            &MainWindow::OnPromotionGroupMouseDown);
    connect(ui->rebuildSheetLink, &TextLink::mouseDown, this, &MainWindow::RebuildSheetBody);
    connect(ui->categoriesLink, &TextLink::mouseDown, this, &MainWindow::OnCategoriesLinkMouseDown);
    connect(ui->itemsLink, &TextLink::mouseDown, this, &MainWindow::OnItemsLinkMouseDown);
    connect(ui->saveSheetLink, &TextLink::mouseDown, this, &MainWindow::OnSaveSheetLinkMouseDown);
    connect(ui->loadSheetLink, &TextLink::mouseDown, this, &MainWindow::OnLoadSheetLinkMouseDown);
    connect(ui->printSheetLink, &TextLink::mouseDown, this, &MainWindow::OnPrintSheetLinkMouseDown);
    connect(ui->companyEdit, &QLineEdit::textChanged, this, &MainWindow::OnCompanyEditChanged);
    connect(ui->bottomBannerView, &BannerView::loadFinished, this, &MainWindow::OnBottomBannerViewEvent0);

    OnMainWindowCreated();
}

MainWindow::~MainWindow()
{
    // QWidget's own teardown hides the window, and the focus leaving it ends an edit still open in the
    // grid: once this object's own part is gone, none of its controls may call back into it
    for (QObject *control : findChildren<QObject *>())
        control->disconnect(this);
}

void MainWindow::OnMainWindowCreated()
{
    // 1. window outline
    const QByteArray picture = GetWindowBackgroundPicture(this);
    SetWindowOutlineFromPicture(this, picture, outlineColour);

    // 2. program paths
    m_paths.FillProgramPaths(m_programDirectory);

    // 3. header rows
    SheetGrid *grid = ui->sheetGrid;
    grid->SetCellText(0, 0, 1, QStringLiteral("客户名称："));
    grid->SetCellText(0, 2, 1, QStringLiteral("大体地址："));
    FormatHeaderRow(0);

    grid->SetCellText(1, 0, 1, QStringLiteral("客户电话："));
    grid->SetCellText(1, 2, 1, QStringLiteral("开单日期："));
    grid->SetCellText(1, 3, 1, ValueToText(GetTodayDate(ui->dateBox)));
    FormatHeaderRow(1);

    grid->SetCellText(2, 0, 1, QStringLiteral("开单人员："));
    grid->SetCellText(2, 2, 1, QStringLiteral("所属单位："));
    grid->SetCellText(2, 3, 1, GetEditText(ui->companyEdit));
    FormatHeaderRow(2);

    // 4. title row
    grid->SetCellText(3, 0, 1, QStringLiteral("配件名称"));
    grid->SetCellText(3, 1, 1, QStringLiteral("产品规格型号"));
    grid->SetCellText(3, 2, 1, QStringLiteral("单价（元）"));
    grid->SetCellText(3, 3, 1, QStringLiteral("所需数量"));
    grid->SetCellText(3, 4, 1, QStringLiteral("合计（元）"));

    // 5. sheet body
    RebuildSheetBody();
}

void MainWindow::FormatHeaderRow(int row)
{
    SheetGrid *grid = ui->sheetGrid;
    grid->MergeRange(row, 1, 1);
    grid->MergeRange(row, 2, 2);
    grid->MergeRange(row, 3, 4);
    grid->SetRangeFlag(row, 1, 1, true);
    grid->SetRangeBackColour(row, 1, 1, white);
    grid->SetRangeBackColour(row, 2, 2, lightGrey);
    grid->SetRangeBackColour(row, 3, 4, white);
}

void MainWindow::RebuildSheetBody()
{
    SheetGrid *grid = ui->sheetGrid;

    // 1. delete the old body
    grid->DeleteRowsFrom(FirstBodyRow);

    // 2. the categories with their kinds, from one read of the category file
    const QList<CategoryFile::Category> categories = CategoryFile(m_paths).ListCategoriesWithKinds();

    // 3.-7. basic group, basic categories, optional group, optional categories, total row: appended
    // all at once, then formatted
    QStringList rows;
    const auto appendCategories = [&](CategoryKind kind) {
        for (const CategoryFile::Category &category : categories) {
            if (category.kind == kind)
                rows.append(category.name);
        }
    };
    rows.append(QString());
    appendCategories(CategoryKind::Basic);
    const int optionalGroupRow = FirstBodyRow + int(rows.size());
    rows.append(QString());
    appendCategories(CategoryKind::Optional);
    rows.append(QString());
    grid->AppendRows(rows);

    const int totalRow = grid->GetRowCount() - 1;
    FormatGroupRow(FirstBodyRow, QStringLiteral("装机基本配件"), LineTotal);
    FormatGroupRow(optionalGroupRow, QStringLiteral("用户可选配件"), Model);
    for (int row = FirstBodyRow + 1; row < totalRow; ++row) {
        if (row != optionalGroupRow)
            grid->SetCellText(row, Quantity, 1, QStringLiteral("1"));
    }
    FormatTotalRow(totalRow);

    // 8.-11. column kinds, line-total formula, grand-total sum, decimals
    grid->SetColumnKind(Model, ColumnKind::DropDownList);
    grid->SetColumnKind(UnitPrice, ColumnKind::Number);
    grid->SetColumnKind(Quantity, ColumnKind::Number);
    grid->SetColumnKind(LineTotal, ColumnKind::Number);
    grid->SetRowFormula(FormulaLeft, MultiplyOperation, FormulaRight, LineTotal);
    grid->SetColumnSum(LineTotal, 2, grid->GetRowCount() - 2);
    grid->SetColumnDecimals(UnitPrice, MoneyDecimals);
    grid->SetColumnDecimals(LineTotal, MoneyDecimals);

    // 12. the grand total starts from nothing: counted, so that the total cell holds its figure as the
    // label shows it, whatever edit comes first
    grid->RecalculateFormulas();
    ShowGrandTotal();
}

void MainWindow::FormatGroupRow(int row, const QString &text, int lastWhiteColumn)
{
    SheetGrid *grid = ui->sheetGrid;
    grid->MergeRange(row, 1, 4);
    grid->SetCellText(row, 1, 1, text);
    grid->SetRangeFlag(row, 1, 1, true);
    grid->SetRangeBackColour(row, 0, lastWhiteColumn, white);
}

void MainWindow::FormatTotalRow(int row)
{
    SheetGrid *grid = ui->sheetGrid;
    grid->MergeRange(row, 1, 3);
    grid->SetCellText(row, 1, 1, QStringLiteral("装机费用总计（单位：元）"));
    grid->SetRangeFlag(row, 1, 1, true);
    grid->SetRangeBackColour(row, 1, 1, lightGrey);
}

void MainWindow::OnSheetGridBeginEdit()
{
    SheetGrid *grid = ui->sheetGrid;
    if (grid->GetCurrentColumn() != Model)
        return;
    const int row = grid->GetCurrentRow();
    const QString categoryName = grid->GetCellText(row, Category);

    grid->ClearDropDownList();
    grid->AddDropDownItem(QStringLiteral("无"));
    for (const QString &itemName : ItemFile(m_paths, categoryName).ListItems())
        grid->AddDropDownItem(itemName);
    grid->SetColumnKind(Model, ColumnKind::DropDownList);
}

void MainWindow::OnSheetGridEndEdit()
{
    LookUpUnitPrice();
    ShowGrandTotal();
}

void MainWindow::OnSheetGridEvent0()
{
}

void MainWindow::LookUpUnitPrice()
{
    SheetGrid *grid = ui->sheetGrid;
    if (grid->GetCurrentColumn() != Model)
        return;
    const int row = grid->GetCurrentRow();
    const QString categoryName = grid->GetCellText(row, Category);
    const QString itemName = grid->GetCellText(row, Model);
    if (categoryName.isEmpty() || itemName.isEmpty())
        return;

    const QString price = ItemFile(m_paths, categoryName).ReadItemPrice(itemName);
    // a price the sheet cannot count with (no plain number, or too large) is not placed
    const QString priceFault = price.isEmpty() ? QString() : ItemFile::PriceFault(price);
    const std::optional<Decimal> amount = priceFault.isEmpty() ? Decimal::parseAmount(price) : std::nullopt;
    grid->SetCellText(row, UnitPrice, 1, amount ? PlacedPrice(*amount, price) : QString());
    if (grid->RecalculateFormulas() && priceFault.isEmpty())
        return;

    // nor is one whose line total cannot be counted
    grid->SetCellText(row, UnitPrice, 1, QString());
    grid->RecalculateFormulas();
    TellClerkLater(QStringLiteral("配件库中“%1”类的型号“%2”的价格“%3”不能用：%4\n单价未填入。")
                       .arg(categoryName, itemName, price,
                            priceFault.isEmpty() ? ReasonText::TotalWouldBeTooLarge() : priceFault));
}

// The unit price cell takes a catalogue price as its column shows it: one with more decimals is
// rounded half-up, so that the cell holds exactly the figure that is shown and counted.
QString MainWindow::PlacedPrice(const Decimal &amount, const QString &price) const
{
    const int decimals = ui->sheetGrid->columnDecimals(UnitPrice);
    return decimals >= 0 && amount.decimals() > decimals ? amount.toString(decimals) : price;
}

void MainWindow::ShowGrandTotal()
{
    SheetGrid *grid = ui->sheetGrid;
    const QString total = grid->GetCellText(grid->GetRowCount() - 1, LineTotal);
    ShowTotalAmount(total + yuanSuffix);
}

// The label shows the whole amount: one wider than the label's box in the form makes the label grow
// leftwards over the free space under the sheet, and its caption moves along.
void MainWindow::ShowTotalAmount(const QString &text)
{
    SetLabelCaption(ui->totalAmountLabel, text);
    const int needed = ui->totalAmountLabel->fontMetrics().horizontalAdvance(text) + TotalAmountPadding;
    const int growth = std::max(needed - m_totalAmountBox.width(), 0);
    ui->totalAmountLabel->setGeometry(m_totalAmountBox.adjusted(-growth, 0, 0, 0));
    ui->totalCaption->move(m_totalCaptionPosition - QPoint(growth, 0));
}

// A message box must not open inside the grid's edit events, while the cell editor is still closing:
// the clerk is told once the event has run.
void MainWindow::TellClerkLater(const QString &text)
{
    QMetaObject::invokeMethod(this, [text] { ShowMessageBox(text); }, Qt::QueuedConnection);
}

void MainWindow::OnSheetGridNumberRefused()
{
    ShowMessageBox(QStringLiteral("输入的数字未被采用：") + ReasonText::TotalWouldBeTooLarge()
                   + QStringLiteral("\n该格保留原来的数字。"));
}

void MainWindow::OnCustomerEditChanged()
{
    CopyHeaderField(ui->customerEdit, HeaderField::Customer);
}

void MainWindow::OnPhoneEditChanged()
{
    CopyHeaderField(ui->phoneEdit, HeaderField::Phone);
}

void MainWindow::OnAddressEditChanged()
{
    CopyHeaderField(ui->addressEdit, HeaderField::Address);
}

void MainWindow::OnClerkEditChanged()
{
    CopyHeaderField(ui->clerkEdit, HeaderField::Clerk);
}

void MainWindow::OnCompanyEditChanged()
{
    CopyHeaderField(ui->companyEdit, HeaderField::Company);
}

// The box's whole text, exactly as it stands, replaces the cell's; of a merged cell only the first is
// written.
void MainWindow::CopyHeaderField(const QLineEdit *editBox, HeaderField field)
{
    const HeaderCell cell = headerValueCell(field);
    ui->sheetGrid->SetCellText(cell.row, cell.column, 1, GetEditText(editBox));
}

void MainWindow::OnTitleCaptionMouseDown(int, int, int)
{
}

void MainWindow::OnSheetPanelMouseDown(int, int, int)
{
}

void MainWindow::OnPromotionGroupMouseDown(int, int, int)
{
}

void MainWindow::OnBottomBannerViewEvent0()
{
}
