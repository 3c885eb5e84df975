// Putting the tank's objects back in place after its bottom (the gravel and its band) changed.
#pragma once

#include "model/world.h"

namespace presentation {

// Re-places scene object `index`: a plant or accessory stands on the tank's bottom at its
// horizontal place, lifted by its depth; a fish keeps to the water above the band; a clutch on
// the gravel band loses most of its eggs (removed, with event -44, when none are left). True when
// the object was removed; other kinds are left as they are.
bool Refresh_Placed_Object(i16 index);
// The same for every fish and clutch.
void Refresh_Placed_Objects();
// Every scene object from index 1 (a removed one makes the same index be looked at again).
void Refresh_All_Placed_Objects();

// When the clutch's point lies in `rect`, 80-120 % of its eggs are lost: true when none are left
// (the caller removes the clutch), else the count is stored and the picture rebuilt.
bool Eat_Eggs_At_Point(model::Scene_Object& egg, const toolbox::Rect16& rect);
// Every resting special fish leaves its rest place (special state 0).
void Clear_Fish_Rest_Places();

}  // namespace presentation
