// Fights between fish: who leads, the chase and its end.
#pragma once

#include "model/list_records.h"
#include "toolbox/types.h"

namespace sim {

// a beats b: by more than three days of age, else by power + courage (equal sums: b).
bool Is_Superior(i16 a, i16 b);
// x is free of food, partner and pregnancy links and within reach of o (400 x 100 pixels,
// 200 x 50 between two fish of species 2800).
bool In_Chase_Range(const model::Scene_Object& o, const model::Scene_Object& x);
// r, grown by 10 pixels to the sides and 100 up and down, meets the other fish's sprite.
bool Opponent_Within_Reach(i16 fish, i16 other, const toolbox::Rect16& r);
// A fight: both swim, the caring or the superior fish leads. Not started while the chase list
// is full.
void Start_Fight(i16 a, i16 b, model::Scene_Object& oa, i16 b_scene);
// A fight that the fish of species 2800 (a) leads.
void Start_School_Chase(i16 a, i16 b, model::Scene_Object& oa, i16 b_scene);
void Begin_Chase(i16 leader, i16 other);
void End_Chase(i16 leader, i16 other);
// Ends the fight the fish is in, whichever side it is on.
void Break_Chase(i16 fish);
// One more round; true once the rounds exceed the chase count.
bool Count_Chase_Tick(i16 fish);
// A pausing fish near a chase sets off swimming.
void Wake_Near_Chasers(i16 fish, model::Scene_Object& o);

}  // namespace sim
