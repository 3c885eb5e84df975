// The small windows that list the items of one kind by name (fish, eggs, plants, accessories) and
// open the chosen item's window. Entries stand in the engine's order and carry the item's ID.
#pragma once

#include <cstdint>

#include "engine/lumarind_api.h"
#include "ui/core/info_dialog.h"

class QListWidget;
class QPushButton;

namespace ui {

class ItemListForm : public InfoDialog {
    Q_OBJECT
  public:
    // Empties the list and fills it again from the engine; the first entry is selected and OK
    // enabled, or OK disabled when the list is empty.
    void PopulateForm() override;
    // Opens the window of the selected entry's item; nothing without a selection.
    void Choose();

    QListWidget* List() const { return list_; }
    QPushButton* OkButton() const { return OK; }

  protected:
    // `list_name` names the list box; without `with_cancel` Escape alone closes the window.
    ItemListForm(QWidget* owner, const char* name, const QString& caption, const QString& tag,
                 const char* list_name, bool with_cancel);

    // The list kind shown (0: none, the list stays empty).
    virtual int32_t ListKind() const = 0;
    // Opens the window for the item at `index` whose ID is `id`.
    virtual void Open(int32_t index, const QString& id) = 0;

  private:
    QListWidget* list_;
    QPushButton* OK;
};

}  // namespace ui
