// The health processes of a fish: the course of an illness, the health check against the water
// (with the harm to a young staged fish outside a mouth) and the accessory that heals.
#pragma once

#include "model/fish_records.h"
#include "model/list_records.h"
#include "toolbox/types.h"

namespace sim {

// All eight water quantities lie in the species' ideal ranges, bounds included.
bool Is_Water_Acceptable(i16 species);

// Process bodies of fish sub-kinds 6 (health check) and 7 (illness), and of kind 8.
i16 Health_Check_Step(u32 minutes, model::Process_Entry& entry);
i16 Illness_Step(u32 minutes, model::Process_Entry& entry, i16 entry_index);
i16 Accessory_Process(u32 minutes, i16 entry_index, model::Process_Entry& entry);

i16 Check_Fish_Water(i16 fish, u32 minutes);
// 0 when the value is inside both the live and the ideal range, else Water_Value_Damage.
i16 Check_Water_Value(i16 fish, u16 cause, double value, double ideal_max, double ideal_min,
                      double live_max, double live_min, i16 rate, u32 minutes);
// Damage by the distance of the value from its ideal range relative to the span up to the live
// bound, per 2160 minutes, at most 100 points; -1 below one point.
i16 Water_Value_Damage(i16 fish, u16 cause, double value, double ideal_max, double ideal_min,
                       double live_max, double live_min, i16 rate, u32 minutes);
i16 Illness_Worsening(i16 fish, u32 minutes);
i16 Infect_Weakest_Fish(i16 fish, i16 sickness);
// The harm to a young staged fish outside a mouth: -1 when the fish is grown or carried (the
// health check goes on), else 0 after the harm.
i16 Unguarded_Young_Check(i16 fish, u32 minutes);

}  // namespace sim
