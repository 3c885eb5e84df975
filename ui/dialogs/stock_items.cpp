/*
 * Wraps an engine removal with its failure message, and restores a list's selection.
 */
#include "ui/dialogs/stock_items.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QMessageBox>

#include "ui/core/list_access.h"
#include "ui/core/loaded_forms.h"

namespace ui {

void RemoveStockItem(QWidget* owner, int32_t kind, int row) {
    // A question loads a form and raises this count. A failed call with the count unchanged
    // therefore means that nobody was asked.
    const int asked_before = FormsLoadedSoFar();
    if (CallEngine(&EngineApi::RemoveItem, 0, kind, row) != 0) return;
    if (FormsLoadedSoFar() != asked_before) return;
    QMessageBox::information(owner, "LUMARIND",
                             QCoreApplication::translate(
                                 "ui::StockItems", "消去できませんでした。もう一度お試し下さい。"));
}

// A row past the end, such as 3 in a list of three, leaves the selection alone.
void ChooseRowAgain(QListWidget* list, int row) {
    if (row >= 0 && row < list->count()) {
        list->setCurrentRow(row);
    } else if (row < 0 && list->count() > 0) {
        list->setCurrentRow(0);
    }
}

}  // namespace ui
