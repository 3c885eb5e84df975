/*
 * Lists the tank's plants through ItemListForm, and opens the chosen one by its ID.
 */
#include "ui/dialogs/frmPlantPersonalList.h"

#include "ui/core/item_forms.h"

namespace ui {

frmPlantPersonalList::frmPlantPersonalList(QWidget* owner)
    : ItemListForm(owner, "frmPlantPersonalList", tr("水草個体リスト"), QString(), "PlantList",
                   true) {
    PopulateForm();
}

// The index is ignored, as the ID alone names the plant.
void frmPlantPersonalList::Open(int32_t, const QString& id) {
    ShowItemInfo(this, false, id, lumarind_api::kListPlant);
}

}  // namespace ui
