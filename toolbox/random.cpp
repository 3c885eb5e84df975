// The engine's random generator, kept in the toolbox context.
#include "toolbox/random.h"

#include "toolbox/context.h"

namespace toolbox {

// Draws come from a linear congruential sequence whose state sits in the toolbox context. Setting
// a seed only records it; the next unscripted draw notices that it differs from the last one used
// and restarts the sequence. Scripted draws come first and leave the sequence untouched.
void script_random(std::initializer_list<i16> draws) {
    auto& scripted = context().random.scripted;
    scripted.insert(scripted.end(), draws.begin(), draws.end());
}

void Set_Random_Seed(u32 seed) {
    context().random.seed = seed;
}

void Restart_Random(u32 seed) {
    auto& random = context().random;
    random.seed = seed;
    random.last_seed = seed;
    random.generator = seed;
}

void Reset_Random() {
    auto& random = context().random;
    random.seed = 1;
    random.last_seed = 0;
}

i16 Draw_Random() {
    auto& random = context().random;
    if (!random.scripted.empty()) [[unlikely]] {
        const i16 draw = random.scripted.front();
        random.scripted.pop_front();
        return draw;
    }
    if (random.seed != random.last_seed) {
        random.generator = random.seed;
        random.last_seed = random.seed;
    }
    random.generator = random.generator * 214013u + 2531011u;
    return static_cast<i16>((random.generator >> 16) & 0x7FFF);
}

i16 Ranged_Random(i16 lo, i16 hi) {
    const i32 r = Draw_Random();
    // For 1..6 a draw of 32767 gives 1 + 196602 / 32768 = 6. Even the full i16 span, 65536 *
    // 32767, fits an i32.
    return static_cast<i16>(lo + (i32{hi} + 1 - lo) * r / 32768);
}

}  // namespace toolbox
