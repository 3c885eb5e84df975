// What the food and medicine dialogs do alike to the items of their list: removing one, and
// choosing a row again after an import.
#pragma once

#include <cstdint>

class QListWidget;
class QWidget;

namespace ui {

// Asks the engine to remove item `row` of list `kind` (the engine asks the user first). A removal
// that the engine refused without asking (its lock busy) is told to the user; a cancelled
// question is not.
void RemoveStockItem(QWidget* owner, int32_t kind, int row);

// After an import: row `row` chosen again when it was chosen before, else the first row when the
// list has any.
void ChooseRowAgain(QListWidget* list, int row);

}  // namespace ui
