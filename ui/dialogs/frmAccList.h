// The list of the tank's accessories, opening the chosen accessory's window, or the credits
// slide show for the accessory that stands for it.
#pragma once

#include "ui/dialogs/item_list_form.h"

namespace ui {

class frmAccList : public ItemListForm {
    Q_OBJECT
  public:
    explicit frmAccList(QWidget* owner);

  protected:
    int32_t ListKind() const override { return lumarind_api::kListAccessory; }
    void Open(int32_t index, const QString& id) override;
};

}  // namespace ui
