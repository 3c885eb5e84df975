// Built by the feeding stage: food pieces, eating, food decay and the feeder's turn step.
#pragma once

#include <array>

#include "model/list_records.h"
#include "toolbox/types.h"

// The food process body: minutes, the entry's list index, the entry (see process_tick.h).
i16 Food_Process(u32 minutes, i16 entry_index, Process_Entry& entry);
// The feeder's per-turn step.
void Auto_Feeder_Step(u32 now);
// Whether fish eat; until they do, the steps that depend on feeding (hunger) are skipped, so that
// no fish goes hungry for want of a stage not built.
bool Eating_Is_Simulated();
// The fish eats from `amount`; the amount left.
i16 Fish_Eat(i16 fish, i16 amount);
void Go_To_Random_Food_Piece(Scene_Object& object);
// What an uneaten amount of a food gives off into the water.
i16 Food_Decay_To_Water(i16 amount, const std::array<i16, 6>& composition);
