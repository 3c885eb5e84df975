/*
 * Counts nested entries in one shared depth, so only an entry made at depth 0 gets true.
 */
#include "ui/core/event_guard.h"

namespace ui {
namespace {
int g_event_guard_depth = 0;
}

bool EventGuard(int mode) {
    if (mode == 1) return g_event_guard_depth++ <= 0;
    if (g_event_guard_depth <= 0) return true;
    --g_event_guard_depth;
    return false;
}

int EventGuardDepth() {
    return g_event_guard_depth;
}

}  // namespace ui
