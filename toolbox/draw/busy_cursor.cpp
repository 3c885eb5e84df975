// Cursor resources through the host's hooks and the busy cursor's frame cycle.
#include "toolbox/draw/busy_cursor.h"

#include <cstring>
#include <string>

#include "toolbox/draw/draw_state.h"
#include "toolbox/memory.h"

namespace toolbox {

namespace {

// Callers get a usable object whether or not hooks are installed. The pointer is read afresh at
// each call, so a replacement takes effect at once.
CursorHooks& hooks() {
    static CursorHooks none;
    CursorHooks* installed = draw_state().cursor_hooks;
    return installed != nullptr ? *installed : none;
}

// A null handle, or one whose block pointer is null, reads as 0, the same value that means no
// cursor.
u32 cursor_of(Mem_Handle handle) {
    if (handle == nullptr || *handle == nullptr) return 0;
    u32 cursor = 0;
    std::memcpy(&cursor, *handle, sizeof cursor);
    return cursor;
}

}  // namespace

void Set_Cursor_Hooks(CursorHooks* installed) {
    draw_state().cursor_hooks = installed;
}

Mem_Handle Load_Cursor_Res(i16 id) {
    const u32 cursor = hooks().load("CRSR" + std::to_string(id));
    if (cursor == 0) return nullptr;
    Mem_Handle handle = New_Handle(sizeof cursor);
    if (handle == nullptr) {
        // Without a handle nothing would own the loaded cursor, so it is destroyed before the
        // failure is returned.
        hooks().destroy(cursor);
        return nullptr;
    }
    std::memcpy(*handle, &cursor, sizeof cursor);
    return handle;
}

void Set_Cursor_Res(Mem_Handle cursor) {
    // A missing cursor is skipped rather than passed on, because show(0) would switch to the
    // window's default cursor.
    if (const u32 c = cursor_of(cursor); c != 0) hooks().show(c);
}

void Dispose_Cursor_Res(Mem_Handle cursor) {
    if (cursor == nullptr) return;
    // The cursor value lives in the handle's block, so it has to be read and destroyed before the
    // handle goes.
    if (const u32 c = cursor_of(cursor); c != 0) hooks().destroy(c);
    Dispose_Handle(cursor);
}

// The slots are only cleared, not disposed, so frames still loaded have to be released through
// Stop_Busy_Cursor first.
void Init_Busy_Cursor() {
    auto& busy = draw_state().busy;
    busy.count = 0;
    busy.index = 0;
    for (Mem_Handle& slot : busy.slots) slot = nullptr;
}

OsErr Start_Busy_Cursor(i16 count, i16 first_id) {
    auto& busy = draw_state().busy;
    busy.index = 0;
    busy.count = std::clamp<i16>(count, 0, kBusyCursorSlots);
    // A filled first slot means the frames are already loaded; loading again would overwrite
    // handles that still own cursors.
    if (busy.slots[0] != nullptr) return 0;
    for (i16 i = 0; i < busy.count; ++i) {
        busy.slots[i] = Load_Cursor_Res(static_cast<i16>(first_id + i));
        // Frames loaded before the failing one stay in their slots, and Stop_Busy_Cursor releases
        // them, skipping the empty ones.
        if (busy.slots[i] == nullptr) return 40;
    }
    Spin_Busy_Cursor();
    return 0;
}

OsErr Spin_Busy_Cursor() {
    auto& busy = draw_state().busy;
    if (busy.count <= 0 || busy.index >= busy.count || busy.slots[busy.index] == nullptr) return 0;
    // The index advances before showing, so a start at index 0 with eight frames shows frame 1
    // first; after frame 7 it wraps to 0.
    busy.index = static_cast<i16>(busy.index + 1);
    if (busy.index >= busy.count) busy.index = 0;
    Set_Cursor_Res(busy.slots[busy.index]);
    return 0;
}

void Stop_Busy_Cursor() {
    auto& busy = draw_state().busy;
    bool stopped = false;
    for (i16 i = 0; i < busy.count; ++i) {
        if (busy.slots[i] == nullptr) continue;
        Dispose_Cursor_Res(busy.slots[i]);
        busy.slots[i] = nullptr;
        stopped = true;
    }
    // A window's cursor stays until it is set again, so the tank's own cursor comes back here;
    // without a tank (its load failed) the window's default cursor does.
    if (!stopped) return;
    if (busy.tank_cursor != nullptr) {
        Set_Cursor_Res(busy.tank_cursor);
    } else {
        hooks().show(0);
    }
}

Mem_Handle Load_Tank_Cursor() {
    auto& busy = draw_state().busy;
    // The state keeps the same handle that is returned, so Free_Tank_Cursor is what disposes of
    // it, not the caller.
    busy.tank_cursor = Load_Cursor_Res(500);
    return busy.tank_cursor;
}

void Free_Tank_Cursor() {
    auto& busy = draw_state().busy;
    Dispose_Cursor_Res(busy.tank_cursor);
    // Clearing the field keeps Stop_Busy_Cursor from showing a disposed cursor.
    busy.tank_cursor = nullptr;
}

}  // namespace toolbox
