#pragma once

#include <memory>

#include "secondary_window.h"

class ProgramPaths;

namespace Ui {
class ItemWindow;
}

// The item window: the clerk picks a category, sees the items of its item file, and saves a name with a
// price (a new item, or a new price for an existing one) or deletes the item selected in the list.
// Categories are read once, when the window opens; the item list afresh at every pick, save and delete.
class ItemWindow final : public SecondaryWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ItemWindow)

public:
    explicit ItemWindow(const ProgramPaths &paths, QWidget *parent = nullptr);
    ~ItemWindow() override;

    void OnItemWindowCreated();
    void OnCategoryComboSelectionChanged();
    void RefillItemList();
    void OnItemListSelectionChanged();
    void OnSaveItemButtonClicked();
    void OnDeleteItemButtonClicked();
    void OnItemWindowCloseButtonClicked();

private:
    QString chosenCategory() const;
    QString selectedItem() const;

    std::unique_ptr<Ui::ItemWindow> ui;
    const ProgramPaths &m_paths;
};
