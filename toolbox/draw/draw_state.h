// The drawing layer's state in the toolbox context, and the types it keeps.
#pragma once

#include <array>
#include <memory>

#include "platform/gfx/palette.h"
#include "platform/gfx/text.h"
#include "toolbox/draw/draw_types.h"

namespace toolbox {

// The largest frame side a packed sprite's keep tables cover.
constexpr i32 kKeepTableSize = 200;
// Installed by higher layers (sprite.h, busy_cursor.h); the state keeps only where they are.
class ColourVariantTables;
class CursorHooks;

constexpr i32 kBusyCursorSlots = 10;
struct Busy_Cursor_State {
    Mem_Handle slots[kBusyCursorSlots] = {};
    i16 count = 0;
    i16 index = 0;
    Mem_Handle tank_cursor = nullptr;
};

struct DrawState {
    Drawing_Port* current_port = nullptr;
    OsErr draw_error = 0;

    // The screen (0, 0, height, width), taken by Init_Drawing; empty without a display.
    Rect16 screen_rect{};

    // Palette and colour orders, set up by Init_Drawing.
    bool palette_ready = false;
    plat::Palette palette;
    u8 transparent_index = 255;
    std::array<u8, 256> mac_to_system{};
    std::array<u8, 256> system_to_mac{};

    // The blend map and the colours it was built from.
    std::array<u8, 256> blend_map{};
    Color_Value blend_highlight = 0;
    Color_Value blend_foreground = 0;

    // Packed sprites.
    std::array<i8, kKeepTableSize> column_keep{};
    std::array<i8, kKeepTableSize> row_keep{};
    i16 colour_variant = -1;
    ColourVariantTables* variant_tables = nullptr;  // null: none installed

    // Text: the port font and the family-tree font, opened on first use.
    std::unique_ptr<plat::Font> port_font;
    std::unique_ptr<plat::Font> tree_font;
    bool port_font_tried = false;

    Busy_Cursor_State busy;
    CursorHooks* cursor_hooks = nullptr;  // null: none installed
};

// The drawing layer's state in this library's context.
DrawState& draw_state();

}  // namespace toolbox
