// Grown staged fish eating smaller fish: the hunting flag, who can be eaten, swallowing, the
// eaten-fish and eaten-clutch slots emptied at the next tick, and predation by chance while the
// time the aquarium was closed is caught up.
#pragma once

#include <array>

#include "toolbox/types.h"

namespace sim {

constexpr int kEatenFishSlots = 3;

// Sets the hunting flag by chance: certain below 30 % stomach fill, else by the fish's courage
// and how empty it is. It never clears the flag.
void Roll_Hunting_Flag(i16 fish);
// Whether the hunter may eat the candidate: another living fish without a hunter, not staged,
// of class below 10000 and not species 400, less than 8/15 of the hunter's height.
bool Can_Eat_Fish(i16 hunter, i16 candidate);
// The hunter swallows its prey: the prey goes into a free eaten-fish slot (none free: it stays in
// the tank), the hunter's stomach fills by the prey's size and, outside the catch-up, the
// swallowing frames start.
void Swallow_Prey(i16 hunter, i16 prey);
// Ends the hunt: the prey is free again.
void Reset_Hunt(i16 fish);

// Removes the eaten fish (announced one by one) and the eaten clutch's sprite (announced with
// its carrier); called at every simulation tick.
void Remove_Eaten_Fish();
void Remove_Eaten_Egg();
void Set_Eaten_Clutch(i16 egg);
std::array<i16, kEatenFishSlots> Eaten_Fish_Slots();
i16 Eaten_Clutch_Slot();
// Keep the slots naming the same fish and clutch when an earlier one leaves its table.
void Renumber_Eaten_Fish(i16 removed);
void Renumber_Eaten_Clutch(i16 removed);

// Predation by chance during the catch-up: one pass per simulated hour since the last time.
void Catch_Up_Predation(u32 now);
void Set_Predation_Time(u32 time);

// Installs the slots into the world (its reset empties them).
void Install_Eaten_Slots();

}  // namespace sim
