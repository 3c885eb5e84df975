// The life of a fish: digestion and starvation, ageing with growth, power, stomach and speeds,
// and the fish's effect on the water.
#pragma once

#include "model/fish_records.h"
#include "model/list_records.h"
#include "toolbox/types.h"

namespace sim {

// Process bodies of fish sub-kinds 3 (hunger), 4 (ageing) and 5 (metabolism); the entry's
// index is the fish. Results as for every body: 0 ran, -1 not due, -2 the fish died and its
// entry is gone.
i16 Hunger_Step(u32 minutes, model::Process_Entry& entry);
i16 Ageing_Step(u32 minutes, model::Process_Entry& entry);
i16 Metabolism_Step(u32 minutes, model::Process_Entry& entry);

// Adds the minutes to the fish's age and refreshes its life stage, size, power, stomach and
// speeds; old age damages it. Called with 0 minutes whenever a fish enters the tank.
void Age_Fish(i16 fish, u32 minutes);
// Life stage and size percents of a fish not past its adult age.
void Grow_Fish(i16 fish, u32 age);
// Power from the age (rising through youth, falling through old age), then the stomach.
i16 Update_Fish_Power(i16 fish, u32 age, u32 previous_age, u32 life_span, u32 minutes);
// Stomach capacity from the fish's mass; the fill is kept within it.
i16 Update_Stomach_Capacity(i16 fish);
// Lowest and highest speed, acceleration and deceleration from size, age, health and inertia.
void Update_Fish_Speed(i16 fish, u32 age, u32 life_span);
// The size percent an adult starts with: its young sprite's width against its adult sprite's.
i32 Adult_Start_Size(i16 fish);
// Digests round(capacity x minutes / 1080); -1 (not due) while that is below one unit.
i16 Use_Stored_Food(i16 fish, u32 minutes);
// Starvation damage of an empty stomach for `minutes`; -1 while it is 5 points or less.
i16 Starvation_Damage(i16 fish, u32 minutes);

// The metabolism family: each changes one water value by the fish's mass times `factor` over
// `minutes`, through the value's setter; nothing for a factor of exactly 0. Always 0. The oxygen
// takes the fish (without oxygen it is damaged); the emissions take its mass (`Fish_Mass`).
i16 Use_Oxygen(u32 minutes, i16 fish, double factor);
i16 Emit_Carbon_Dioxide(u32 minutes, i32 mass, double factor);
i16 Emit_Nitric_Acid(u32 minutes, i32 mass, double factor);
i16 Emit_Ammonia(u32 minutes, i32 mass, double factor);
i16 Emit_Chlorine(u32 minutes, i32 mass, double factor);
i16 Emit_Calcium(u32 minutes, i32 mass, double factor);
i16 Emit_Magnesium(u32 minutes, i32 mass, double factor);
i16 Emit_Protein(u32 minutes, i32 mass, double factor);
i16 Emit_Carbohydrate(u32 minutes, i32 mass, double factor);
i16 Emit_Fat(u32 minutes, i32 mass, double factor);
i16 Emit_Vitamin(u32 minutes, i32 mass, double factor);

}  // namespace sim
