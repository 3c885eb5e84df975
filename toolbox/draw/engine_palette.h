// The engine palette, the second colour order of packed sprites, start-up and shut-down of the
// drawing layer and the cached blend fill.
#pragma once

#include <array>

#include "platform/gfx/palette.h"
#include "toolbox/draw/draw_types.h"

namespace toolbox {

// The two colour tables the engine carries, generated here: the engine palette (black 0, white
// 255) and the second colour order (white 0, black 255).
std::array<plat::Rgb, 256> Make_Engine_Colour_Table();
std::array<plat::Rgb, 256> Make_Mac_Colour_Table();

// Takes the screen's rectangle from the window host and sets up the palette, the transparent
// index, both colour-order maps and the blend cache.
void Init_Drawing();
// The screen (0, 0, height, width) as Init_Drawing found it; empty where there is no display.
Rect16 Get_Screen_Rect();
// Forgets the palette and the maps.
void Shutdown_Graphics();
void Reset_Palette_State();

// Null before Init_Drawing.
const plat::Palette* Get_Engine_Palette();
// The palette when set up, otherwise the built-in table (the same colours).
const plat::Palette& Engine_Colours();
u8 Get_Transparent_Index();
// Second order -> engine index, and engine index -> the last second-order index mapping to it.
// Null before Init_Drawing.
const u8* Get_Mac_To_System_Map();
const u8* Get_System_To_Mac_Map();

// The engine index of a colour value 0x02BBGGRR.
u8 Color_To_Index(Color_Value colour);

// Area kinds of the blend fill.
constexpr i32 kBlendAreaRect = 201;
constexpr i32 kBlendAreaArc = 101;
constexpr i32 kBlendAreaRegion = 102;

// A rect of four i32 in the order left, top, right, bottom.
struct System_Rect {
    i32 left = 0;
    i32 top = 0;
    i32 right = 0;
    i32 bottom = 0;
};

// The blend fill of transfer mode 32 into the current port's pixel map: each covered pixel p
// becomes the palette colour nearest to p's colour blended with the foreground by the highlight's
// weights. Kind 201 covers the rect, kinds 101 and 102 the region's rects inside it; the port's
// clip (device coordinates) limits either.
void Fill_Region_Pattern(const System_Rect& rect, Region region, i32 area_kind);

}  // namespace toolbox
