#include "item_window.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "ui_item_window.h"

#include "category_file.h"
#include "item_file.h"
#include "list_controls.h"
#include "modal_window.h"
#include "window_platform.h"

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
    if (chosenCategory().isEmpty() || GetEditText(ui->itemNameEdit).isEmpty()
        || GetEditText(ui->priceEdit).isEmpty()) {
        ShowMessageBox(QStringLiteral("请选择正确的硬件类型，并填写完整各项内容。"));
        return;
    }

    const QString category = chosenCategory();
    const QString name = GetEditText(ui->itemNameEdit);
    const QString price = GetEditText(ui->priceEdit);
    QString reason;
    if (!ItemFile(m_paths, category).WriteItemPrice(name, price, &reason) && !reason.isEmpty())
        ShowMessageBox(QStringLiteral("型号未能保存：") + name + u'\n' + reason);
    // also after a failed write: the list shows what the file holds
    RefillItemList();
}

void ItemWindow::OnDeleteItemButtonClicked()
{
    const QString category = chosenCategory();
    const QString name = selectedItem();
    ItemFile(m_paths, category).RemoveItem(name);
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
