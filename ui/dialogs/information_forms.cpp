#include "ui/dialogs/information_forms.h"

#include "ui/dialogs/frmEggPersonalInfo.h"
#include "ui/dialogs/frmFishPersonalInfo.h"
#include "ui/main/item_forms.h"

namespace ui {
namespace {

// A window of `Form` for the item, or none when the item is not there (the window then never
// appears).
template <class Form>
ItemFormMaker MakerOf() {
    return [](QWidget* owner, const QString& id) -> LoadedForm* {
        auto* form = new Form(owner, id);
        if (form->found()) return form;
        delete form;
        return nullptr;
    };
}

}  // namespace

void RegisterInformationForms() {
    RegisterItemForm("frmFishPersonalInfo", MakerOf<frmFishPersonalInfo>());
    RegisterItemForm("frmEggPersonalInfo", MakerOf<frmEggPersonalInfo>());
}

}  // namespace ui
