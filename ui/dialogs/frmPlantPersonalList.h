// The list of the tank's plants, opening the chosen plant's window.
#pragma once

#include "ui/dialogs/item_list_form.h"

namespace ui {

class frmPlantPersonalList : public ItemListForm {
    Q_OBJECT
  public:
    explicit frmPlantPersonalList(QWidget* owner);

  protected:
    int32_t ListKind() const override { return lumarind_api::kListPlant; }
    void Open(int32_t index, const QString& id) override;
};

}  // namespace ui
