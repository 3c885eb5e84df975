// Where sprites may go in the tank: the floor by drawing depth, edge tests and clamps, the
// filter's area and free points, shared by swimming fish and falling food.
#pragma once

#include "model/basic_types.h"
#include "model/owned_refs.h"

namespace sim {

// Rect_Hit_Tank_Edge results.
constexpr i16 kInsideTank = 0;
constexpr i16 kHitTop = 6;
constexpr i16 kHitFloor = 7;
constexpr i16 kHitLeft = 8;
constexpr i16 kHitRight = 9;

// The lowest line a sprite of that depth reaches: tank bottom - gravel - the depth's limit.
i16 Sprite_Floor(i16 depth);
// 6 top above the tank top, 7 floor at or above the rect's bottom, 8 left of the tank, 9 right
// edge at or past the tank's right, else 0 (tested in that order).
i16 Rect_Hit_Tank_Edge(const toolbox::Rect16& tank, const toolbox::Rect16& rect, i16 depth);
// Moves a rect that is not strictly inside the bounds back in (one pixel past the edge it
// touched), the point with it.
void Clamp_Rect_Into(const toolbox::Rect16& bounds, toolbox::Rect16& rect, toolbox::Point16& point);
// Clamp_Rect_Into the tank whose bottom is the floor of that depth.
void Clamp_Sprite_To_Tank(const toolbox::Rect16& tank, toolbox::Rect16& rect,
                          toolbox::Point16& point, i16 depth);
// Whether a fish drawn in `rect` has reached the target: within 5 pixels horizontally and,
// unless `level_only`, vertically (strict comparisons).
bool Target_Reached(const toolbox::Rect16& rect, toolbox::Point16 target, bool level_only);

// The margin kept from the tank glass left and right, and around the filter.
constexpr i16 kGlassMargin = 15;

// The picture's rectangle at the origin (empty without a picture).
toolbox::Rect16 Food_Picture_Rect(const model::OffscreenRef& picture);
// The filter's picture at the tank origin grown by its position and 15 pixels.
toolbox::Rect16 Filter_Area();
// The filter picture's rectangle at the tank origin.
toolbox::Rect16 Filter_Picture_Rect();
// The tank above the gravel, shrunk by half the width and height on each side.
toolbox::Rect16 Inset_Tank_Rect(i16 width, i16 height);
// A target inside the area (within the bounds), outside the filter area, then held within 80
// pixels above or below and 400 to either side of `near`.
toolbox::Point16 Random_Free_Point(const toolbox::Rect16& area, i16 fish,
                                   const toolbox::Rect16& bounds, toolbox::Point16 near);

}  // namespace sim
