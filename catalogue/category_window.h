#pragma once

#include <memory>

#include "secondary_window.h"

class ProgramPaths;

namespace Ui {
class CategoryWindow;
}

// The category window: lists the categories of the category file, saves a typed name with its kind
// (a new category, or a new kind for an existing one) and deletes the category selected in the list.
// It keeps nothing of its own: the list is read afresh from the file at every opening, save and delete.
class CategoryWindow final : public SecondaryWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CategoryWindow)

public:
    explicit CategoryWindow(const ProgramPaths &paths, QWidget *parent = nullptr);
    ~CategoryWindow() override;

    void OnCategoryWindowCreated();
    void RefillCategoryList();
    void OnCategoryListSelectionChanged();
    void OnSaveCategoryButtonClicked();
    void OnDeleteCategoryButtonClicked();
    void OnCategoryWindowCloseButtonClicked();

private:
    QString selectedCategory() const;

    std::unique_ptr<Ui::CategoryWindow> ui;
    const ProgramPaths &m_paths;
};
