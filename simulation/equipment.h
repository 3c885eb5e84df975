// The tank's equipment at work: chlorine escaping from the water, the heater pulling the
// temperature to its setting, the filter cleaning and aerating the water, and the care operations
// behind the heater and filter dialogs.
#pragma once

#include "model/list_records.h"
#include "model/tank_records.h"
#include "simulation/process_registry.h"
#include "toolbox/types.h"

namespace sim {

// Process bodies: minutes, the entry's list index, the entry (see process_registry.h).
// By sub-kind: the chlorine or the heater; another sub-kind reports alert 1070 and gives -3.
i16 Tank_Process(u32 minutes, i16 entry_index, model::Process_Entry& entry);
// Converts ammonia, takes nutrients out, aerates and gets dirtier; -1 when not due. Never ends.
i16 Filter_Process(u32 minutes, i16 entry_index, model::Process_Entry& entry);

// Chlorine lost over `minutes`: fresh tap water's 1.1 mg/l is gone after 4 days of light or 7
// of darkness.
double Chlorine_Loss(u32 minutes);
// 0, or -1 when nothing escaped. The tank process never ends.
i16 Dissipate_Chlorine(u32 minutes, i16 entry_index, model::Process_Entry& entry);
// The signed temperature change of one step toward the setting, never past it.
double Heater_Change(u32 minutes, double temperature, const model::Heater_Record& heater);
// 0, or -2 after removing its own entry once the water reached the setting.
i16 Heater_Step(u32 minutes, i16 entry_index, model::Process_Entry& entry);
// Stores the setting (held to the heater's range) and starts the heater process afresh while the
// water differs from it, or removes it when the water is there. Always 0.
i16 Set_Heater_Temperature(double setting);

// Ammonia the filter converts over `minutes`; a moderately dirty filter works best.
double Filter_Ammonia_Removal(u32 minutes, const model::Filter_Record& filter);
// Takes protein, carbohydrate, fat and vitamin out of the water; gives the dirt this adds.
double Filter_Water(const model::Filter_Record& filter, double ammonia_removed, u32 minutes);
double Filter_Nitric_Output(const model::Filter_Record& filter, double ammonia_removed);
double Filter_Oxygen_Input(u32 minutes, const model::Filter_Record& filter);
// Stores the dirtiness (0..100) and restarts the filter process from the simulation clock,
// adding it when there is none. Always 0.
i16 Apply_Filter_Cleaning(double dirtiness);

}  // namespace sim
