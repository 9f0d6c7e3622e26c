#include "category_window.h"

#include "ui_category_window.h"

#include "category_file.h"
#include "item_file.h"
#include "list_controls.h"
#include "modal_window.h"
#include "program_paths.h"
#include "window_platform.h"

namespace {
const QString refusal = QStringLiteral("请正确填写分类!");
// the name box as the window's label calls it
const QString nameField = QStringLiteral("分类名称");
}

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
    // never be kept, and "fenlei" would write the items into the category file itself. The clerk is
    // told why below the window's message.
    const QString typed = GetEditText(ui->categoryNameEdit);
    const QString fault = ItemFile::CategoryNameFault(typed);
    if (typed.isEmpty() || !fault.isEmpty()) {
        ShowMessageBox(fault.isEmpty() ? refusal : refusal + u'\n' + fault);
        return;
    }

    const bool basic = GetRadioChecked(ui->basicRadio);
    const QString name = GetEditText(ui->categoryNameEdit);
    const CategoryFile categories(m_paths);
    // a name the file cannot keep is the name's fault, not the file's: the clerk is told what to change
    if (const QString textFault = categories.TextFault(name, nameField); !textFault.isEmpty()) {
        ShowMessageBox(QStringLiteral("分类未保存：") + textFault);
        return;
    }
    QString reason;
    if (!categories.WriteCategoryKind(name, basic ? CategoryKind::Basic : CategoryKind::Optional, &reason)) {
        // the file is as it was, and so is the window
        ShowMessageBox(QStringLiteral("分类保存失败，文件无法写入：") + m_paths.categoryFilePath
                       + (reason.isEmpty() ? QString() : u'\n' + reason));
        return;
    }
    RefillCategoryList();
}

void CategoryWindow::OnDeleteCategoryButtonClicked()
{
    SetEditText(ui->categoryNameEdit, selectedCategory());
    const QString name = GetEditText(ui->categoryNameEdit);
    // nothing selected: nothing to remove, and nothing that could fail
    QString reason;
    if (!name.isEmpty() && !CategoryFile(m_paths).RemoveCategory(name, &reason)) {
        ShowMessageBox(QStringLiteral("分类删除失败，文件无法写入：") + m_paths.categoryFilePath
                       + (reason.isEmpty() ? QString() : u'\n' + reason));
        return;
    }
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
