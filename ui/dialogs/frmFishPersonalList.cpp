/*
 * Lists the fish or the laid eggs with one class: the Tag picks the title and, through ListKind,
 * the kind of item that Open shows. The base class does the filling.
 */
#include "ui/dialogs/frmFishPersonalList.h"

#include "ui/core/item_forms.h"

namespace ui {

frmFishPersonalList::frmFishPersonalList(QWidget* owner, const QString& tag)
    : ItemListForm(owner, "frmFishPersonalList", tr("魚個体リスト"), tag, "FishList", true) {
    frmFishPersonalList::PopulateForm();
}

int32_t frmFishPersonalList::ListKind() const {
    if (Tag() == "frmFishPersonalList") return lumarind_api::kListFish;
    if (Tag() == "frmEggPersonalList") return lumarind_api::kListEgg;
    // An unknown Tag gives kind 0 and keeps the title set by the constructor.
    return 0;
}

void frmFishPersonalList::PopulateForm() {
    if (Tag() == "frmFishPersonalList") setWindowTitle(tr("魚リスト"));
    if (Tag() == "frmEggPersonalList") setWindowTitle(tr("魚卵リスト"));
    ItemListForm::PopulateForm();
}

// An open window of the item is brought forward; otherwise a new one opens.
void frmFishPersonalList::Open(int32_t, const QString& id) {
    ShowItemInfo(this, false, id, ListKind());
}

}  // namespace ui
