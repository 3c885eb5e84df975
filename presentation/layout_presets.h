// Fixed rectangles of the layout editor's plan, also used to build a backdrop's top view.
#pragma once

#include "platform/gfx/surface.h"
#include "toolbox/types.h"

namespace presentation {

constexpr i16 kLayoutFloorArea = 3;      // the tank floor; items stay inside it
constexpr i16 kLayoutBackdropStrip = 4;  // the tank's back wall
constexpr i16 kLayoutEditorWindow = 6;   // the whole editor window, 385 x 181

// Fills `rect` with the preset's rectangle; any other preset leaves it unchanged.
void Layout_Rect_Preset(i16 preset, toolbox::Rect16& rect);
// The same as a window rectangle of four 32-bit values (left, top, right, bottom).
void Layout_Rect_Preset_Win(i16 preset, plat::Rect& rect);

}  // namespace presentation
