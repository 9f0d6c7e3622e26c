#include "category_window.h"

#include "ui_category_window.h"

#include "category_file.h"
#include "item_file.h"
#include "list_controls.h"
#include "modal_window.h"
#include "window_platform.h"

CategoryWindow::CategoryWindow(const ProgramPaths &paths, QWidget *parent)
    : SecondaryWindow(parent), ui(std::make_unique<Ui::CategoryWindow>()), m_paths(paths)
{
    ui->setupUi(this);

    connect(ui->categoryList, &ListBox::selectionChanged, this, &CategoryWindow::OnCategoryListSelectionChanged);
    connect(ui->saveCategoryButton, &QPushButton::clicked, this, &CategoryWindow::OnSaveCategoryButtonClicked);
    connect(ui->deleteCategoryButton, &QPushButton::clicked, this, &CategoryWindow::OnDeleteCategoryButtonClicked);
    connect(ui->closeButton, &PictureButton::clicked, this, &CategoryWindow::OnCategoryWindowCloseButtonClicked);

    OnCategoryWindowCreated();
}

CategoryWindow::~CategoryWindow() = default;

void CategoryWindow::OnCategoryWindowCreated()
{
    RefillCategoryList();
}

void CategoryWindow::RefillCategoryList()
{
    ClearListBox(ui->categoryList);
    const QStringList names = CategoryFile(m_paths).ListCategories();
    for (const QString &name : names)
        AddListBoxItem(ui->categoryList, name);
}

void CategoryWindow::OnCategoryListSelectionChanged()
{
    SetEditText(ui->categoryNameEdit, selectedCategory());
    const QString name = GetEditText(ui->categoryNameEdit);
    const CategoryKind kind = CategoryFile(m_paths).ReadCategoryKind(name);
    SetRadioChecked(ui->basicRadio, kind == CategoryKind::Basic);
    SetRadioChecked(ui->optionalRadio, !GetRadioChecked(ui->basicRadio));
}

void CategoryWindow::OnSaveCategoryButtonClicked()
{
    // A name that cannot name an item file of its own is refused like an empty one: its items could
    // never be kept, and "fenlei" would write the items into the category file itself.
    const QString typed = GetEditText(ui->categoryNameEdit);
    if (typed.isEmpty() || !ItemFile::IsUsableCategoryName(typed)) {
        ShowMessageBox(QStringLiteral("请正确填写分类!"));
        return;
    }

    const bool basic = GetRadioChecked(ui->basicRadio);
    const QString name = GetEditText(ui->categoryNameEdit);
    QString reason;
    if (!CategoryFile(m_paths).WriteCategoryKind(name, basic ? CategoryKind::Basic : CategoryKind::Optional, &reason)
        && !reason.isEmpty())
        ShowMessageBox(QStringLiteral("分类未能保存：") + name + u'\n' + reason);
    // also after a failed write: the list shows what the file holds
    RefillCategoryList();
}

void CategoryWindow::OnDeleteCategoryButtonClicked()
{
    SetEditText(ui->categoryNameEdit, selectedCategory());
    const QString name = GetEditText(ui->categoryNameEdit);
    CategoryFile(m_paths).RemoveCategory(name);
    RefillCategoryList();
}

void CategoryWindow::OnCategoryWindowCloseButtonClicked()
{
    CloseWindow(this);
}

// The selected entry's text; the empty text while nothing is selected.
QString CategoryWindow::selectedCategory() const
{
    return GetListBoxItemText(ui->categoryList, GetListBoxSelectedIndex(ui->categoryList));
}
