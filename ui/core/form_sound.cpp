/*
 * Plays a dialog sound by passing its number to the engine, after looking up the menu item's tick
 * afresh at each call, so a change in the menu counts at once.
 */
#include "ui/core/form_sound.h"

#include <QAction>
#include <QWidget>

#include "ui/core/engine_library.h"
#include "ui/core/list_access.h"
#include "ui/core/loaded_forms.h"

namespace ui {

bool SoundMenuTicked() {
    const QWidget* main = GetMainForms().main;
    if (main == nullptr) return false;
    const auto* item = main->findChild<QAction*>("mnuSound");
    return item != nullptr && item->isChecked();
}

void PlayFormSound(int32_t id) {
    if (SoundMenuTicked()) CallEngine(&EngineApi::Sound, id);
}

}  // namespace ui
