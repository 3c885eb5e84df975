#include "ui/dialogs/frmAccList.h"

#include "ui/core/item_forms.h"
#include "ui/core/list_access.h"

namespace ui {

frmAccList::frmAccList(QWidget* owner)
    : ItemListForm(owner, "frmAccList", tr("アクセサリーリスト"), QString(), "AccessoryList",
                   false) {
    PopulateForm();
}

void frmAccList::Open(int32_t index, const QString& id) {
    using namespace lumarind_api;
    // Accessory kind "2" is the credits accessory: it shows the slide show, modal.
    if (GetListText(0, kListAccessory, index, kDetailAccessoryKind) == "2") {
        if (LoadedForm* credits = MakeNamedForm("frmTessoCredits", this, QString()))
            ShowChildForm(this, credits->widget(), true);
        return;
    }
    ShowItemInfo(this, false, id, kListAccessory);
}

}  // namespace ui
