// Cursor resources and the animated busy cursor.
#pragma once

#include <string>

#include "toolbox/draw/draw_state.h"
#include "toolbox/draw/draw_types.h"

namespace toolbox {

// What the engine library and the window layer supply, installed at registration: cursor
// resources by name ("CRSR%d") as nonzero system cursors, showing them (0: the window's default
// cursor) and destroying them. The quiet default finds no cursor.
class CursorHooks {
  public:
    virtual ~CursorHooks() = default;
    // The system cursor of that name, or 0 when there is none.
    virtual u32 load(const std::string& /*name*/) { return 0; }
    virtual void show(u32 /*cursor*/) {}
    virtual void destroy(u32 /*cursor*/) {}
};
// Installs the hooks (nullptr: the quiet default); they outlive their installation.
void Set_Cursor_Hooks(CursorHooks* hooks);

// The engine's busy cursor: eight frames from "CRSR1000".
constexpr i16 kBusyCursorFrames = 8;
constexpr i16 kBusyCursorFirstId = 1000;

// A 4-byte handle holding the system cursor "CRSR<id>"; null when missing or out of memory.
Mem_Handle Load_Cursor_Res(i16 id);
void Set_Cursor_Res(Mem_Handle cursor);
void Dispose_Cursor_Res(Mem_Handle cursor);
// No effect: the window's class cursor returns at the next mouse movement.
inline void Set_Arrow_Cursor() {}

void Init_Busy_Cursor();
// 0, or 40 at the first missing frame.
OsErr Start_Busy_Cursor(i16 count, i16 first_id);
OsErr Spin_Busy_Cursor();
void Stop_Busy_Cursor();
// Starts the busy cursor and stops it at the end of the scope.
class Busy_Cursor_Scope {
  public:
    Busy_Cursor_Scope() { Start_Busy_Cursor(kBusyCursorFrames, kBusyCursorFirstId); }
    ~Busy_Cursor_Scope() { Stop_Busy_Cursor(); }
    Busy_Cursor_Scope(const Busy_Cursor_Scope&) = delete;
    Busy_Cursor_Scope& operator=(const Busy_Cursor_Scope&) = delete;
};
Mem_Handle Load_Tank_Cursor();
void Free_Tank_Cursor();

}  // namespace toolbox
