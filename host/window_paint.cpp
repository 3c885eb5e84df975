/*
 * Draws a window's damaged area through the caller's copy function, beginning the paint before
 * trying the read lock, and redraws a window when another one takes the palette.
 */
#include "host/window_paint.h"

#include "host/engine_lock.h"

namespace host {

void Paint_Damaged_Area(plat::Window window,
                        const std::function<void(const plat::Bounds& area)>& copy) {
    const plat::PaintArea damaged = plat::begin_paint(window);
    const ReadLockGuard lock;
    if (lock.held() && damaged.area.width > 0) copy(damaged.area);
}

intptr_t Palette_Changed(plat::Window window, uintptr_t changer) {
    if (static_cast<plat::Window>(changer) != window) plat::invalidate(window, std::nullopt, false);
    return 0;
}

}  // namespace host
