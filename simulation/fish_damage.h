// Damage, improvement, sickness and death of a fish: the one damage and the one improvement
// operation, the onset and cure of an illness, and the death with everything it releases.
#pragma once

#include "model/fish_records.h"
#include "model/list_records.h"
#include "toolbox/types.h"

namespace sim {

// Death causes (stored in the fish record; their texts are the death-cause string list).
constexpr u16 kCauseTemperature = 1;  // 1-8: the rows of the species' tolerance table
constexpr u16 kCauseNoOxygen = 9;
constexpr u16 kCauseOldAge = 10;
constexpr u16 kCauseMedicine = 11;
constexpr u16 kCauseStarvation = 12;
constexpr u16 kCauseIllness = 13;
constexpr u16 kCauseTapping = 19;
constexpr u16 kCauseAggression = 20;
constexpr u16 kCauseSpecialObject = 21;
constexpr u16 kCauseDrained = 23;
constexpr u16 kCauseOutsideMouth = 24;

// Simulation event codes handed to the host.
constexpr i16 kEventFishDied = -50;
constexpr i16 kEventFellIll = -47;
constexpr i16 kEventClutchLost = -44;
constexpr i16 kEventCured = -41;

// -1 for an amount of 0 or less, else Damage_Fish_Raw(amount / 20).
i16 Damage_Fish(i16 fish, double amount, u16 cause);
// Lowers health by the points softened by power: -2 the fish died, -1 nothing changed, 0
// lowered (one chance in five to fall ill below the sickness threshold: then the onset's
// result).
i16 Damage_Fish_Raw(i16 fish, double points, u16 cause);
// health -= round((1.2 - power / 99) x points).
void Apply_Damage(double points, model::Fish_Condition& condition);
// -1 for an amount of 0 or less; else a gain of amount / 20 (halved while sick).
i16 Improve_Fish_Health(i16 fish, double amount);
// Raises health by the gain times the power factor, up to the maximum: 0, or -1 while the
// gain is below one point or nothing changed.
i16 Raise_Fish_Health(i16 fish, double gain);
// Begins an illness with sickness slot `sickness`: 0, -1 (no such slot loaded, or the illness
// entry could not be added), -3 when the user stops after that failure.
i16 Make_Fish_Sick(i16 fish, i16 sickness);
i16 Add_Illness_Process(i16 fish);
// A sickness slot the fish's species can catch, or -1 when there is none.
i16 Pick_Sickness(i16 fish);
// Ends the illness: vigour given back by the sickness's strength, the illness entry at
// `entry_index` removed (none for -1) and the cure reported.
void Cure_Illness(i16 fish, i16 entry_index);
// Death: links undone, condition zeroed, cause and death time stored, the event reported, the
// fish's entries but its metabolism removed. Nothing for a fish already dead.
void Kill_Fish(i16 fish, u16 cause);

// The two ways a dead fish's scene object is set up: lying still on the floor, or rising.
void Init_Fish_Movement(model::Scene_Object& object);
void Start_Dead_Float(model::Scene_Object& object);

}  // namespace sim
