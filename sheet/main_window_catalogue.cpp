#include "main_window.h"

#include "category_window.h"
#include "item_window.h"
#include "modal_window.h"

// The catalogue windows get nothing from the sheet and give nothing back: their changes reach the sheet
// through the catalogue files, at its next rebuild or the next edit of a model cell.

void MainWindow::OnCategoriesLinkMouseDown()
{
    LoadWindowModal<CategoryWindow>(m_paths);
}

void MainWindow::OnItemsLinkMouseDown()
{
    LoadWindowModal<ItemWindow>(m_paths);
}
