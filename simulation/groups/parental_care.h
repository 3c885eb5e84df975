// Parental care of species 600 and 2600: a parent guards its clutch (kind 1) or leads its brood
// (kind 2) inside a care area, and becomes a plain adult of the male or female group when the
// care ends.
#pragma once

#include "model/basic_types.h"

namespace sim {

// A new care of that kind: its area placed, the fish out of its social group. False without
// memory for it.
bool Start_Care(i16 fish, i16 kind, i16 target);
// The care area around the clutch's scene object or the brood's area.
void Place_Care_Area(i16 fish);
// r grown by 10, kept to where the fish can swim; a 10-pixel strip at the floor when r lies
// wholly below it.
void Set_Care_Area(i16 fish, const toolbox::Rect16& r);
// Every fish caring with that kind places its area again (kinds 1 and 2 only).
void Retarget_Followers(i16 kind);
// Each clutch of species 600 / 2600 gets its guards: the first living father and mother
// without care.
void Update_Egg_Guards();
void Update_Egg_Guard(i16 egg);
// Each brood gets its guards the same way, leading it.
void Update_Broods();
void Update_Brood(i16 brood);
// An imported parent takes up guard duty over its clutch or, failing that, its brood.
void Guard_Offspring(i16 fish);
void Add_Egg_Guard_Flags(i16 egg, i16 delta);
// The fish stops caring (its clutch hatched or went, its brood dissolved) and joins the adults.
void End_Care(i16 fish);
// The fish dies or leaves the tank while caring: its clutch or brood loses this guard.
void End_Fish_Care(i16 fish);
// Before a clutch leaves its table: its guards stop caring. After the table was compacted:
// clutch care of later clutches follows them down.
void Release_Egg_Parents(i16 egg);
void Drop_Egg_From_Guards(i16 egg);
// A guarded clutch loses fewer eggs: x 0.9 with one guard, x 0.7 with both.
void Egg_Guard_Loss_Factor(i16 egg, double& fraction);
// The first clutch of species 600 / 2600 is laid: both parents start guarding it.
void Start_Clutch_Care(i16 father, i16 mother, i16 egg);

}  // namespace sim
