// The toolbox's process-wide state, one object per deliverable (each library links its own copy).
#pragma once

#include "toolbox/draw/draw_state.h"
#include "toolbox/memory.h"

namespace toolbox {

struct Context {
    MemoryState memory;
    DrawState draw;
};

// The deliverable's context. Engine code reaches it under the engine lock only.
Context& context();

}  // namespace toolbox
