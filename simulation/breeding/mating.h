// Mating, pregnancy and egg laying: a female's mating process (fish sub-kind 14) finds the
// fittest free male of her species, the pair courts at a common point and may conceive; an egg
// layer's process becomes a pregnancy (sub-kind 13) that lays a clutch at the egg place, a live
// bearer's a carried brood (sub-kind 9).
#pragma once

#include "model/list_records.h"
#include "toolbox/types.h"

namespace sim {

// Alerts whose answer decides between stopping the turn and carrying on.
constexpr i16 kAlertPairingFailed = 2015;
constexpr i16 kAlertPregnancyFailed = 2016;
constexpr i16 kAlertClutchNotStarted = 2017;
constexpr i16 kAlertEggNotMade = 2018;
// Events.
constexpr i16 kEventPaired = -45;
constexpr i16 kEventConceived = -46;
constexpr i16 kEventEggsLaid = -49;
// Pregnancy entry value bits.
constexpr i16 kEggPlaceOnSpawningPlace = 1;
constexpr i16 kEggsLaid = 2;

// Process bodies (results as for every body: 0 ran, -1 not due, -2 entry removed, -3 stop).
i16 Mating_Step(u32 minutes, model::Process_Entry& entry, i16 entry_index);
i16 Pregnancy_Step(u32 minutes, model::Process_Entry& entry, i16 entry_index);

// Readiness. The female's readiness roll (15 in 100 in the dark, 7 with the lamp on) is part of
// Is_Ready_To_Mate; a failed roll restarts her day of waiting.
bool Is_Ready_To_Mate(i16 fish, i16 species);
bool Fish_Old_Enough_To_Breed(i16 fish);
bool Fish_Adult_For_Breeding(i16 fish);
bool Fish_Fit_To_Breed(i16 fish);
// The free, fit, adult male of the species with the highest power (the first of equals; never
// one of power 0), or -1.
i16 Choose_Mate(i16 female, i16 species);

// Pairs the entry's female with `male`: 0, or 18 when no link or scene object is there.
i16 Pair_Fish(model::Process_Entry& entry, i16 male);
// Links both fish's scene objects to `link` (made when null) at a meeting point: 0 or 18.
i16 Link_Pair(i16 female, i16 male, model::LinkRef& link);
// Mode 1 keeps mates and mating time (the pregnancy is timed from it); other modes clear them.
void Unpair_Fish(model::Process_Entry& entry, i16 mode);
void Clear_Pair_Links(model::Process_Entry& entry, i16 male);
// Both fish: not pregnant, rest interval from now, no mate.
void Clear_Couple_State(model::Process_Entry& entry, i16 male);
i16 Start_Pregnancy(model::Process_Entry& entry, i16 entry_index);
void End_Pregnancy(model::Process_Entry& entry);

// The place where the eggs will lie: 1 on a spawning plant or accessory, else 0. A negative
// depth is chosen there too.
i16 Choose_Egg_Place(i16 species, toolbox::Point16& point, i16& depth);

// Lays the clutch at the link's point: 0, -1 to try again later, -3 to stop.
i16 Lay_Eggs(model::Process_Entry& entry, i16 entry_index);
// The live bearer's clutch, carried inside her: 0 or the code.
i16 Create_Carried_Egg(model::Process_Entry& entry, i16 entry_index, i16 male);

}  // namespace sim
