// The list of the tank's fish or of its egg clutches (one form, its Tag says which), opening the
// chosen one's information window.
#pragma once

#include "ui/dialogs/item_list_form.h"

namespace ui {

class frmFishPersonalList : public ItemListForm {
    Q_OBJECT
  public:
    // `tag` is "frmFishPersonalList" (the fish) or "frmEggPersonalList" (the eggs).
    frmFishPersonalList(QWidget* owner, const QString& tag);
    void PopulateForm() override;

  protected:
    int32_t ListKind() const override;
    void Open(int32_t index, const QString& id) override;
};

}  // namespace ui
