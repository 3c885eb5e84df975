// The engine's pseudo-random generator: a 32-bit linear congruential sequence of 15-bit draws.
#pragma once

#include <initializer_list>

#include "toolbox/types.h"

namespace toolbox {

// Test hook: queues draws for Draw_Random to return before the generator's own.
void script_random(std::initializer_list<i16> draws);

// The draw that makes Ranged_Random(lo, hi) give `value` (lo <= value <= hi, hi - lo < 32768).
constexpr i16 random_draw_for(i16 lo, i16 hi, i16 value) {
    const i32 span = i32{hi} + 1 - lo;
    return static_cast<i16>(((i32{value} - lo) * 32768 + span - 1) / span);
}

// Asks for the sequence to restart from `seed`; asking again for the seed in use changes nothing.
// Registration and the opening of an aquarium seed with the current calendar seconds.
void Set_Random_Seed(u32 seed);
// Restarts the sequence from `seed` now, even when that seed is already in use (a run that must
// draw the same values as an earlier run with the same seed).
void Restart_Random(u32 seed);
// Seed 1 and no seed in use, so the next draw restarts the sequence from 1 (drawing start-up).
void Reset_Random();

// The next draw, 0-32767, restarting the generator first when a new seed was asked for.
i16 Draw_Random();
// lo + (hi + 1 - lo) * Draw_Random() / 32768, truncated: for lo <= hi a value in lo..hi.
i16 Ranged_Random(i16 lo, i16 hi);

}  // namespace toolbox
