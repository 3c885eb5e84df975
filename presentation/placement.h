// Where sprites may stand: inside the tank, above the gravel line lifted by their depth.
#pragma once

#include "model/world.h"

namespace presentation {

// The lowest line a sprite of that depth may reach.
i16 Sprite_Floor_Line(i16 depth);
// Moves the rectangle, and the point with it, inside the tank and above its floor line.
void Keep_Sprite_In_Tank(toolbox::Rect16& rect, toolbox::Point16& point, i16 depth);

// How far above the gravel line a sprite of that depth stays: trunc(band - depth x band / 400 +
// 5), from 5 pixels at the front (depth 400) to band + 5 at the back.
i16 Bottom_Limit_For_Depth_Of_Band(i16 depth);
// The frame's size scaled by the first size percentage of `size` (low half) and centred on the
// point.
toolbox::Rect16 Scale_Sprite_To_Point(toolbox::Point16 point, const toolbox::Packed_Sprite& frame,
                                      u32 size);

}  // namespace presentation
