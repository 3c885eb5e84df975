#include "presentation/tank_off_screen.h"

#include <atomic>

#include "platform/window/window.h"
#include "toolbox/engine_values.h"

namespace presentation {
namespace {
// Set under the engine lock; read by the interface thread's paint before it takes the lock.
std::atomic<bool> g_behind{false};

bool tank_window_off_screen() {
    const plat::Window window = toolbox::Get_Tank_Window();
    return window != plat::kNoWindow && !plat::is_shown(window);
}
}  // namespace

bool Put_Off_Tank_Drawing() {
    if (!tank_window_off_screen()) return false;
    g_behind.store(true);
    return true;
}

bool Tank_Picture_Behind() {
    return g_behind.load();
}

bool Take_Up_Put_Off_Drawing() {
    if (!g_behind.load() || tank_window_off_screen()) return false;
    g_behind.store(false);
    return true;
}

}  // namespace presentation
