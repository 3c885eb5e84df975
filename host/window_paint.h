// What the engine's tank and layout windows do alike when they paint and when another window
// takes the palette.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/window/window.h"

namespace host {

// Begins the paint of `window` (its damaged area is valid afterwards) and, when that area is not
// empty and the read lock is free, has `copy` draw it from the engine's picture: the worker may be
// drawing that picture meanwhile.
void Paint_Damaged_Area(plat::Window window,
                        const std::function<void(const plat::Bounds& area)>& copy);

// Another window (`changer`) realised its palette: `window`, unless it is that window, is drawn
// again in the colours it now gets. Always 0.
intptr_t Palette_Changed(plat::Window window, uintptr_t changer);

}  // namespace host
