/*
 * Opens information windows through a table that maps form names to maker functions. An item kind
 * is turned into a form name, the name into a maker, and the form made gets the ID as its Tag
 * before ShowChildForm shows it. ShowItemInfo later searches by that Tag, so that an item already
 * on screen is brought forward and not opened twice. A name must be registered before a form of it
 * can be made.
 */
#include "ui/core/item_forms.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include "engine/lumarind_api.h"
#include "ui/core/form_sound.h"
#include "ui/core/list_access.h"
#include "ui/core/loaded_forms.h"

namespace ui {
namespace {

constexpr int32_t kDescriptionSound = 13606;

// The table is built on first use, so a maker registered from a static initializer in another
// source file finds it ready whatever the order of initialization.
QHash<QString, ItemFormMaker>& Makers() {
    static QHash<QString, ItemFormMaker> makers;
    return makers;
}

// Kinds with one window for all their items.
bool OneWindowPerForm(int kind) {
    return kind == lumarind_api::kListFishType || kind == lumarind_api::kListPlantType;
}

}  // namespace

QString ItemFormName(int kind) {
    using namespace lumarind_api;
    switch (kind) {
        case kListFish:
            return "frmFishPersonalInfo";
        case kListFishType:
            return "frmFishType";
        case kListEgg:
            return "frmEggPersonalInfo";
        case kListPlant:
            return "frmPlantPersonal";
        case kListPlantType:
            return "frmPlantType";
        case kListAccessory:
            return "frmAccInfo";
        case kItemKindFishList:
            return "frmFishPersonalList";
        default:
            return QString();
    }
}

void RegisterItemForm(const QString& name, ItemFormMaker maker) {
    Makers().insert(name, std::move(maker));
}

void UnregisterItemForm(const QString& name) {
    Makers().remove(name);
}

bool CanMakeForm(const QString& name) {
    return !name.isEmpty() && Makers().contains(name);
}

LoadedForm* MakeNamedForm(const QString& name, QWidget* owner, const QString& id) {
    if (!CanMakeForm(name)) return nullptr;
    LoadedForm* form = Makers().value(name)(owner, id);
    if (form != nullptr) form->setTag(id);
    return form;
}

bool ShowNamedFormModal(const QString& name, QWidget* owner, const QString& message) {
    LoadedForm* form = MakeNamedForm(name, owner, message);
    if (form == nullptr) return false;
    // A forced close may delete the form while it is shown.
    const QPointer<QWidget> widget = form->widget();
    widget->setAttribute(Qt::WA_DeleteOnClose);
    ShowChildForm(owner, widget, true);
    // The pointer is null when the dialog deleted itself on closing, and then nothing is deleted
    // twice. A form that is no QDialog is still on screen here, since ShowChildForm doesn't wait
    // for it, and is left to WA_DeleteOnClose.
    if (qobject_cast<QDialog*>(widget.data()) != nullptr) delete widget.data();
    return true;
}

bool CanShowItemInfo(int kind) {
    return CanMakeForm(ItemFormName(kind));
}

LoadedForm* MakeItemForm(int kind, QWidget* owner, const QString& id) {
    return MakeNamedForm(ItemFormName(kind), owner, id);
}

void ShowDescription(QWidget* owner, const QString& id) {
    PlayFormSound(kDescriptionSound);
    ShowNamedFormModal("frmGenericInfo", owner, id);
}

void ShowTypeInfo(QWidget* owner, int32_t type_kind, const QString& type_name) {
    const int32_t type = FindListItem(type_name, type_kind, lumarind_api::kDetailName);
    if (type == -1) return;
    const QString id = GetListText(0, type_kind, type, lumarind_api::kDetailId);
    PlayFormSound(kDescriptionSound);
    ShowItemInfo(owner, false, id, type_kind);
}

void ShowItemInfo(QWidget* owner, bool modal, const QString& id, int kind) {
    const QString name = ItemFormName(kind);
    if (name.isEmpty()) return;
    const bool one_window = OneWindowPerForm(kind);
    // For a one-window kind no Tag is compared, so whichever window of that form is found gets
    // refilled; for other kinds the Tag must equal the ID.
    if (LoadedForm* form = BringFormForward(name, one_window ? std::nullopt : std::optional(id))) {
        if (one_window) form->ShowRequest(id);
        return;
    }
    if (LoadedForm* form = MakeItemForm(kind, owner, id))
        ShowChildForm(owner, form->widget(), modal);
}

}  // namespace ui
