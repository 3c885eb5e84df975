// Where sprites may go in the tank: the floor by drawing depth, edge tests and clamps shared by
// swimming fish and falling food.
#pragma once

#include "model/basic_types.h"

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
i16 Rect_Hit_Tank_Edge(const Rect16& tank, const Rect16& rect, i16 depth);
// Moves a rect that is not strictly inside the bounds back in (one pixel past the edge it
// touched), the point with it.
void Clamp_Rect_Into(const Rect16& bounds, Rect16& rect, Point16& point);
// Clamp_Rect_Into the tank whose bottom is the floor of that depth.
void Clamp_Sprite_To_Tank(const Rect16& tank, Rect16& rect, Point16& point, i16 depth);
// Whether a fish drawn in `rect` has reached the target: within 5 pixels horizontally and,
// unless `level_only`, vertically (strict comparisons).
bool Target_Reached(const Rect16& rect, Point16 target, bool level_only);
