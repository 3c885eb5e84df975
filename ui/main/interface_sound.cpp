/*
 * Passes a sound number to the engine only while the main form's "mnuSound" item is checked, so
 * that check mark silences the interface as well.
 */
#include "ui/main/interface_sound.h"

#include <QAction>

#include "ui/main/engine_library.h"
#include "ui/main/frmMain.h"
#include "ui/main/list_access.h"
#include "ui/main/loaded_forms.h"

namespace ui {

void PlayInterfaceSound(int32_t id) {
    const auto* main = qobject_cast<const frmMain*>(GetMainForms().main);
    // With no main form or no engine session the request is dropped silently.
    if (main == nullptr || ListSession() == nullptr) return;
    const QAction* sound = main->MenuItem("mnuSound");
    if (sound != nullptr && sound->isChecked()) ListSession()->call(&EngineApi::Sound, id);
}

}  // namespace ui
