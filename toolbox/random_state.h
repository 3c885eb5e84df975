// The random generator's state in the toolbox context.
#pragma once

#include <deque>

#include "toolbox/types.h"

namespace toolbox {

// The random state in the toolbox context. The generator restarts from `seed` at the next draw
// whenever `seed` differs from the value it was last started from.
struct RandomState {
    u32 seed = 1;       // the seed the engine asked for
    u32 last_seed = 0;  // the seed the generator was last started from
    u32 generator = 0;
    // Test hook: draws handed out, front first, before the generator is asked (0-32767 each).
    std::deque<i16> scripted;
};

}  // namespace toolbox
