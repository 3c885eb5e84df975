// Hooks with nothing to do, kept as the drawing layer's names for them: code may call them freely
// (like Clock_Hook of the clock).
#pragma once

#include "toolbox/draw/draw_types.h"

namespace toolbox {

inline void Null_Routine(const Rect16* /*rect*/) {}
inline void Null_Routine_2(Offscreen_Port* /*offscreen*/) {}
inline void Null_Routine_3(Offscreen_Port* /*offscreen*/) {}
inline void Null_Routine_4() {}

}  // namespace toolbox
