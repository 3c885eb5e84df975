/*
 * Ties the information windows to the two ways they are opened. One part registers makers under
 * form names, from which ShowItemInfo builds a window for an item id; the other connects menu
 * items to openers. Some openers construct their form directly through ShowFormOnce, while the
 * fish and egg lists go through ShowItemInfo by name, so registration has to come before such a
 * click. The main window is the owner passed to the forms that the menus open.
 */
#include "ui/main/library_forms.h"

#include <QAction>
#include <QPointer>
#include <functional>

#include "ui/core/item_forms.h"
#include "ui/dialogs/frmAccInfo.h"
#include "ui/dialogs/frmAccList.h"
#include "ui/dialogs/frmEggPersonalInfo.h"
#include "ui/dialogs/frmFamilyTree.h"
#include "ui/dialogs/frmFishPersonalInfo.h"
#include "ui/dialogs/frmFishPersonalList.h"
#include "ui/dialogs/frmFishType.h"
#include "ui/dialogs/frmGenericInfo.h"
#include "ui/dialogs/frmImportFilesDialog.h"
#include "ui/dialogs/frmPlantPersonal.h"
#include "ui/dialogs/frmPlantPersonalList.h"
#include "ui/dialogs/frmPlantType.h"
#include "ui/dialogs/frmTankInfo.h"
#include "ui/dialogs/frmTankLayout.h"
#include "ui/dialogs/frmVirusInfo.h"
#include "ui/dialogs/frmWaterInfo.h"
#include "ui/main/frmTessoCredits.h"

namespace ui {
namespace {

// Form needs a constructor taking the owner and the id, and must derive from LoadedForm. The maker
// returns a window even for an id that matches nothing.
template <class Form>
void Register(const char* name) {
    RegisterItemForm(
        name, [](QWidget* owner, const QString& id) -> LoadedForm* { return new Form(owner, id); });
}

// A window of `Form` for the item, or none when the item is not there (the window then never
// appears).
template <class Form>
void RegisterFound(const char* name) {
    RegisterItemForm(name, [](QWidget* owner, const QString& id) -> LoadedForm* {
        auto* form = new Form(owner, id);
        if (form->found()) return form;
        // The caller receives only null and could not free the form, so it is deleted here.
        delete form;
        return nullptr;
    });
}

}  // namespace

void RegisterLibraryForms() {
    // A form registered with RegisterFound must also offer found(), which is asked once its
    // constructor has run.
    RegisterFound<frmFishPersonalInfo>("frmFishPersonalInfo");
    RegisterFound<frmEggPersonalInfo>("frmEggPersonalInfo");
    RegisterFound<frmFamilyTree>("frmFamilyTree");
    Register<frmGenericInfo>("frmGenericInfo");
    Register<frmFishPersonalList>("frmFishPersonalList");
    Register<frmFishType>("frmFishType");
    Register<frmPlantType>("frmPlantType");
    RegisterFound<frmPlantPersonal>("frmPlantPersonal");
    RegisterFound<frmAccInfo>("frmAccInfo");
    // The care dialogs' import: the form's message ("Food", "Medication") is the Tag.
    Register<frmImportFilesDialog>("frmImportFilesDialog");
    Register<frmTessoCredits>("frmTessoCredits");
}

// Meant to run once: a second call would connect the items again, and one click would then run its
// opener twice.
void ConnectLibraryMenus(QWidget& main, const std::function<QAction*(const QString&)>& menu_item) {
    // The openers capture this pointer by value, since they run long after this function has
    // returned.
    QWidget* owner = &main;
    struct Entry {
        const char* item;
        std::function<void()> open;
    };
    // The table is local, but each connection keeps its own copy of the opener.
    const Entry entries[] = {
        {"Layout",
         [owner] {
             // Not shown when the engine could not open its editor (it has said why).
             const QPointer<QWidget> form = new frmTankLayout(owner);
             if (static_cast<frmTankLayout*>(form.data())->opened())
                 ShowChildForm(owner, form, true);
             // The QPointer is null if the form was destroyed while shown, and deleting null does
             // nothing. Otherwise, as when the editor did not open, the form is freed here.
             delete form.data();
         }},
        {"AquariumInfo",
         [owner] {
             ShowFormOnce(
                 owner, "frmTankInfo", [owner] { return new frmTankInfo(owner); }, true);
         }},
        {"FishType",
         [owner] {
             // The empty id opens the window from the menu without naming an item.
             ShowFormOnce(
                 owner, "frmFishType", [owner] { return new frmFishType(owner, {}); }, false);
         }},
        {"FishPersonal",
         [owner] { ShowItemInfo(owner, false, "frmFishPersonalList", kItemKindFishList); }},
        {"FishEgg",
         [owner] { ShowItemInfo(owner, false, "frmEggPersonalList", kItemKindFishList); }},
        {"PlantType",
         [owner] {
             ShowFormOnce(
                 owner, "frmPlantType", [owner] { return new frmPlantType(owner, {}); }, false);
         }},
        {"PlantPersonal",
         [owner] {
             ShowFormOnce(
                 owner, "frmPlantPersonalList", [owner] { return new frmPlantPersonalList(owner); },
                 false);
         }},
        {"Accesories",
         [owner] {
             ShowFormOnce(
                 owner, "frmAccList", [owner] { return new frmAccList(owner); }, false);
         }},
        {"Water",
         [owner] {
             ShowFormOnce(
                 owner, "frmWaterInfo", [owner] { return new frmWaterInfo(owner); }, false);
         }},
        {"Pathogens",
         [owner] {
             ShowFormOnce(
                 owner, "frmVirusInfo", [owner] { return new frmVirusInfo(owner, {}); }, false);
         }},
    };
    // Each menu-bar item and its pop-up twin (the tank information item has none).
    for (const Entry& entry : entries) {
        // "Layout", for example, gives "mnuLayout" and "mnuPopupLayout"; a name the lookup does
        // not find is skipped.
        for (const char* prefix : {"mnu", "mnuPopup"}) {
            if (QAction* item = menu_item(QString(prefix) + entry.item))
                QObject::connect(item, &QAction::triggered, &main, entry.open);
        }
    }
}

}  // namespace ui
