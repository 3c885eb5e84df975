// The toolbox's process-wide state, one object per deliverable (each library links its own copy).
#pragma once

#include "toolbox/clock_state.h"
#include "toolbox/draw/draw_state.h"
#include "toolbox/memory_state.h"
#include "toolbox/random_state.h"
#include "toolbox/reporting_state.h"
#include "toolbox/res/res_state.h"

namespace toolbox {

struct Context {
    MemoryState memory;
    ReportingState reporting;
    RandomState random;
    ClockState clock;
    DrawState draw;
    ResState res;
};

// The deliverable's context. Engine code reaches it under the engine lock only.
Context& context();

}  // namespace toolbox
