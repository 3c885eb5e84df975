// The program's re-entrancy guard: a handler that changes the engine's data does not run while
// another such handler is still running (a message box it shows serves events meanwhile).
#pragma once

namespace ui {

// Mode 1 enters: true when no guarded handler was running; the depth grows either way. Any other
// mode leaves: true (and nothing changes) when the depth is already 0, else the depth shrinks.
bool EventGuard(int mode);
int EventGuardDepth();

// Enters the guard for its lifetime and leaves it on every way out; entered() says whether the
// guarded work may run (no other guarded handler is running).
class EventGuardScope {
  public:
    EventGuardScope() : entered_(EventGuard(1)) {}
    ~EventGuardScope() { EventGuard(2); }
    EventGuardScope(const EventGuardScope&) = delete;
    EventGuardScope& operator=(const EventGuardScope&) = delete;
    bool entered() const { return entered_; }

  private:
    bool entered_;
};

}  // namespace ui
