#include "item_window.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "ui_item_window.h"

#include "category_file.h"
#include "item_file.h"
#include "list_controls.h"
#include "modal_window.h"
#include "window_platform.h"

namespace {
const QString refusal = QStringLiteral("请选择正确的硬件类型，并填写完整各项内容。");
// the name box as the window's label calls it
const QString nameField = QStringLiteral("硬件名称");
}

ItemWindow::ItemWindow(const ProgramPaths &paths, QWidget *parent)
    : SecondaryWindow(parent), ui(std::make_unique<Ui::ItemWindow>()), m_paths(paths)
{
    ui->setupUi(this);
    // A price is digits with at most one decimal point, and starts with a digit, so that whatever the
    // clerk can save is a number the sheet can calculate with.
    ui->priceEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]+(\\.[0-9]*)?")), ui->priceEdit));

    connect(ui->categoryCombo, &ComboBox::selectionChanged, this, &ItemWindow::OnCategoryComboSelectionChanged);
    connect(ui->itemList, &ListBox::selectionChanged, this, &ItemWindow::OnItemListSelectionChanged);
    connect(ui->saveItemButton, &QPushButton::clicked, this, &ItemWindow::OnSaveItemButtonClicked);
    connect(ui->deleteItemButton, &QPushButton::clicked, this, &ItemWindow::OnDeleteItemButtonClicked);
    connect(ui->closeButton, &PictureButton::clicked, this, &ItemWindow::OnItemWindowCloseButtonClicked);

    OnItemWindowCreated();
}

ItemWindow::~ItemWindow() = default;

void ItemWindow::OnItemWindowCreated()
{
    const QStringList names = CategoryFile(m_paths).ListCategories();
    for (const QString &name : names)
        AddComboBoxItem(ui->categoryCombo, name);
}

void ItemWindow::OnCategoryComboSelectionChanged()
{
    RefillItemList();
}

void ItemWindow::RefillItemList()
{
    ClearListBox(ui->itemList);
    const int index = GetComboBoxSelectedIndex(ui->categoryCombo);
    if (index == -1)
        return;
    const QString category = GetComboBoxItemText(ui->categoryCombo, index);
    const QStringList names = ItemFile(m_paths, category).ListItems();
    for (const QString &name : names)
        AddListBoxItem(ui->itemList, name);
}

void ItemWindow::OnItemListSelectionChanged()
{
    SetEditText(ui->itemNameEdit, selectedItem());
    const QString category = chosenCategory();
    const QString name = GetEditText(ui->itemNameEdit);
    SetEditText(ui->priceEdit, ItemFile(m_paths, category).ReadItemPrice(name));
}

void ItemWindow::OnSaveItemButtonClicked()
{
    // a category whose name cannot form an item file (one typed into the category file by hand) can
    // keep no items: refused like no category at all, with the reason below the window's message
    const QString fault = ItemFile::CategoryNameFault(chosenCategory());
    if (chosenCategory().isEmpty() || GetEditText(ui->itemNameEdit).isEmpty()
        || GetEditText(ui->priceEdit).isEmpty() || !fault.isEmpty()) {
        ShowMessageBox(fault.isEmpty() ? refusal : refusal + u'\n' + fault);
        return;
    }

    const QString category = chosenCategory();
    const QString name = GetEditText(ui->itemNameEdit);
    const QString price = GetEditText(ui->priceEdit);
    const ItemFile items(m_paths, category);
    // what the sheet could not count with, or the file could not keep, is refused here, where the
    // clerk can still change it, and not first when the model is picked on a sheet (a usable price is
    // plain ASCII, which every catalogue file keeps)
    QString inputFault = ItemFile::PriceFault(price);
    if (inputFault.isEmpty())
        inputFault = items.TextFault(name, nameField);
    if (!inputFault.isEmpty()) {
        ShowMessageBox(QStringLiteral("硬件信息未保存：") + inputFault);
        return;
    }
    QString reason;
    if (!items.WriteItemPrice(name, price, &reason)) {
        // the file is as it was, and so is the window
        ShowMessageBox(QStringLiteral("硬件信息保存失败，文件无法写入：") + items.filePath()
                       + (reason.isEmpty() ? QString() : u'\n' + reason));
        return;
    }
    RefillItemList();
}

void ItemWindow::OnDeleteItemButtonClicked()
{
    const QString category = chosenCategory();
    const QString name = selectedItem();
    const ItemFile items(m_paths, category);
    // nothing selected: nothing to remove, and nothing that could fail
    QString reason;
    if (!name.isEmpty() && !items.RemoveItem(name, &reason)) {
        ShowMessageBox(QStringLiteral("硬件信息删除失败，文件无法写入：") + items.filePath()
                       + (reason.isEmpty() ? QString() : u'\n' + reason));
        return;
    }
    RefillItemList();
}

void ItemWindow::OnItemWindowCloseButtonClicked()
{
    CloseWindow(this);
}

// The selected entry of categoryCombo; the empty text while nothing is chosen.
QString ItemWindow::chosenCategory() const
{
    return GetComboBoxItemText(ui->categoryCombo, GetComboBoxSelectedIndex(ui->categoryCombo));
}

// The selected entry of itemList; the empty text while nothing is selected.
QString ItemWindow::selectedItem() const
{
    return GetListBoxItemText(ui->itemList, GetListBoxSelectedIndex(ui->itemList));
}
