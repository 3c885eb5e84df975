// Broods: the young of species 600 and 2600 swim in an area of their own, together with their
// siblings, until their fry age reaches 35. Broods live in memory only; every load rebuilds them.
#pragma once

#include "model/item_records.h"
#include "toolbox/types.h"

namespace sim {

// A young fish of species 600 / 2600 with a known father joins or founds its parents' brood;
// an older one of adult age 401 or more joins the male or female group.
void Join_Brood(i16 fish);
void Init_Brood_Record(i16 fish, i16 brood);
// Base size from the members, then the rectangle.
void Size_Brood_Zone(model::Group_Area& area);
// The fish leaves its brood once; the brood shrinks or, empty, is dissolved.
void Leave_Brood(i16 fish);
// From the ageing step: a member whose fry age reached 35 leaves.
void Check_Brood_Leaving(i16 fish);
// Its guards stop caring, its process goes and the record is removed.
void Dissolve_Brood(i16 brood);
// The last record takes the slot; fish, its process and the care of its guards follow it.
void Remove_Brood_Record(i16 brood);
// After a load: every living fish is placed in its brood's area, its zone or its care area.
void Restore_Groups_After_Load();
// Puts the fish (scene entry `scene_index`) and its target at random points of r.
void Place_In_Brood_Area(i16 scene_index, toolbox::Point16 old_point, const toolbox::Rect16& r);

}  // namespace sim
