// Special creatures and the objects they touch: contact objects that react to special fish, the
// nests of species 11000 and the clutches counted on a contact object.
#pragma once

#include "model/fish_records.h"
#include "model/list_records.h"
#include "toolbox/types.h"

namespace sim {

// A contact object is animated only while a special fish touches it, and the touch changes the
// fish's health (it may die of it).
void Step_Special_Object_Contact(model::Scene_Object& object);
// A fish of species 11000 that laid eggs: marked ('M6Wk'), it goes to rest.
void Mark_Nest_Fish(i16 fish);
// Hatching a clutch of species 11000: the young that survive by the contact object under the
// clutch and the filter's dirt; the clutch is counted on that object.
void Check_Special_Accessory(i16& count, const toolbox::Rect16& egg_rect);
// One more clutch counted on the accessory ('P512').
void Count_Special_Visit(i16 accessory);

// The dated gift of the English edition is pending: its egg does not age in this load's catch-up.
bool Dated_Gift_Flag();
void Set_Dated_Gift_Flag(bool pending);

// A clutch was laid: parents of species 11000 go to their nests, a clutch of species 11200
// posts its letter.
void Special_Clutch_Laid(i16 female, i16 male);
// In the English edition the young of the gift species is named without asking: true when the
// fish was named so.
bool Name_Gift_Fish(model::Fish_Record& baby);

}  // namespace sim
