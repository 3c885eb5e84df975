// The cursors the engine library carries, by name.
#include "host/engine_cursors.h"

#include <array>
#include <string>
#include <string_view>

#include "platform/window/window.h"
#include "toolbox/draw/busy_cursor.h"
#include "toolbox/engine_values.h"

using toolbox::CursorHooks;
using toolbox::Get_Tank_Window;
using toolbox::Set_Cursor_Hooks;

namespace host {
namespace {

// The tank cursor, the eight frames of the busy cursor and the three of the glass tap.
constexpr std::array<std::string_view, 12> kCursors{"CRSR500",  "CRSR1000", "CRSR1001", "CRSR1002",
                                                    "CRSR1003", "CRSR1004", "CRSR1005", "CRSR1006",
                                                    "CRSR1007", "CRSR1100", "CRSR1101", "CRSR1102"};

// A cursor's handle is its place in the table plus one.
u32 load_cursor(const std::string& name) {
    for (size_t i = 0; i < kCursors.size(); ++i) {
        if (kCursors[i] == name) return static_cast<u32>(i + 1);
    }
    return 0;
}

// Cursor 0 is the window's default cursor.
void show_cursor(u32 cursor) {
    if (cursor > kCursors.size()) return;
    plat::set_cursor(Get_Tank_Window(), cursor == 0 ? std::string_view() : kCursors[cursor - 1]);
}

// The table's cursors stay with the window layer: nothing to destroy.
class EngineCursors : public CursorHooks {
  public:
    u32 load(const std::string& name) override { return load_cursor(name); }
    void show(u32 cursor) override { show_cursor(cursor); }
};
EngineCursors g_engine_cursors;

}  // namespace

void install_engine_cursors() {
    Set_Cursor_Hooks(&g_engine_cursors);
}

void remove_engine_cursors() {
    Set_Cursor_Hooks(nullptr);
}

}  // namespace host
