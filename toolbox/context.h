// The toolbox's process-wide state, one object per deliverable (each library links its own copy).
#pragma once

#include "toolbox/memory.h"
#include "toolbox/reporting_state.h"

namespace toolbox {

struct Context {
    MemoryState memory;
    ReportingState reporting;
};

// The deliverable's context. Engine code reaches it under the engine lock only.
Context& context();

}  // namespace toolbox
