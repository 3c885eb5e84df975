// The family-tree window: FamilyTree opens it inside a window of the program with the tree of one
// fish drawn once into a picture, repaints and closes it; TreeWndProc paints and scrolls it.
#include <algorithm>
#include <string_view>

#include "host/engine_lock.h"
#include "engine/lumarind_api.h"
#include "host/registration.h"
#include "host/scroll_request.h"
#include "model/fish_access.h"
#include "model/world.h"
#include "presentation/family_tree.h"
#include "tank/aquarium_state.h"
#include "tank/fish_items.h"
#include "toolbox/draw/copy_bits.h"
#include "toolbox/draw/engine_palette.h"
#include "toolbox/draw/geometry.h"
#include "toolbox/draw/offscreen.h"
#include "toolbox/draw/port.h"
#include "toolbox/draw/text.h"
#include "toolbox/res/res_file.h"

using model::Get_Fish_Name_And_Id;
using model::Get_Fish_Species_Name;
using model::Name255;
using model::NamedId;
using model::OffscreenRef;
using model::world;
using toolbox::Attach_Port_To_Window;
using toolbox::Copy_Offscreen_Bits;
using toolbox::Create_Tree_Font;
using toolbox::CurrentPortScope;
using toolbox::CurrentResFile;
using toolbox::Delete_Tree_Font;
using toolbox::Dispose_Offscreen;
using toolbox::Engine_Colours;
using toolbox::Erase_Rect;
using toolbox::Inset_Rect;
using toolbox::Intersect_Rect;
using toolbox::kCopyOpaque;
using toolbox::New_Offscreen;
using toolbox::Offscreen_Port;
using toolbox::Pixel_Map;
using toolbox::Port_Pixel_Map;
using toolbox::Rect16;
using toolbox::Rect_Frame;

using tank::Aquarium_File;
using tank::Register_All_Fish;
using tank::Tank_Ledgers;

using presentation::Draw_Family_Tree;

using lumarind_api::kTreeClose;
using lumarind_api::kTreeOpen;
using lumarind_api::kTreeRepaint;

namespace host {
namespace {

constexpr const char* kTreeClass = "TreeWindow";
constexpr const char* kTreeCursor = "CRSR500";
constexpr i16 kTreeWidth = 339;
constexpr i16 kTreeHeight = 175;
// The room the scroll bars take in the window: the tree shows in the rest.
constexpr i32 kScrollBarRoom = 16;
constexpr i32 kLineStep = 5;
constexpr i32 kPageStep = 50;
constexpr plat::Rgb kWhite{255, 255, 255};

struct TreeWindowState {
    plat::Window window = plat::kNoWindow;
    bool class_registered = false;
    OffscreenRef port;     // on the window's surface; its bounds' corner is the view origin
    OffscreenRef picture;  // the whole tree
};

TreeWindowState& tree_state() {
    static TreeWindowState state;
    return state;
}

Rect16 view_of(const TreeWindowState& s) {
    const Pixel_Map* map = Port_Pixel_Map(s.port.get());
    return map != nullptr ? map->bounds : Rect16{};
}

void set_view_origin(TreeWindowState& s, i32 left, i32 top) {
    if (Pixel_Map* map = Port_Pixel_Map(s.port.get())) {
        map->bounds = {static_cast<i16>(top), static_cast<i16>(left),
                       static_cast<i16>(top + kTreeHeight), static_cast<i16>(left + kTreeWidth)};
    }
}

void close_tree() {
    TreeWindowState& s = tree_state();
    if (s.window != plat::kNoWindow) plat::destroy_window(s.window);
    s.window = plat::kNoWindow;
    if (s.class_registered) plat::unregister_class(kTreeClass);
    s.class_registered = false;
    // Freeing the pictures touches drawing state that the worker shares: wait for its turn to end.
    const ReadLockGuard lock;
    s.port.reset();
    s.picture.reset();
    Delete_Tree_Font();
}

// The ledger key of fish `fish` of the open aquarium; false for no such fish.
bool fish_key(i16 fish, disk::Ledger_Key& key) {
    if (world().fish.get(fish) == nullptr) return false;
    Name255 species_name;
    Get_Fish_Species_Name(fish, species_name);
    i16 species = 0;
    {
        const CurrentResFile current(Aquarium_File());
        files::Get_Species_Res_Info(
            std::string_view(reinterpret_cast<const char*>(species_name.data() + 1),
                             species_name[0]),
            species);
    }
    NamedId named;
    Get_Fish_Name_And_Id(fish, named);
    key.species = species;
    key.name = *disk::Name34::from(
        std::string_view(reinterpret_cast<const char*>(named.name.data() + 1), named.name[0]));
    key.own_id = named.own_id;
    return true;
}

// The first view, straight onto the window: the port's bounds framed with its pen, and inside
// them, on white, the tree picture, from half its excess width across and its whole excess height
// down (the bottom rows, where the fish is), or centred where it is smaller. The first repaint
// replaces it with the scrolled view.
void copy_tree_to_window(const TreeWindowState& s) {
    const CurrentPortScope keep(s.port.get());
    Rect16 area = view_of(s);
    Rect_Frame(&area);
    Inset_Rect(&area, 1, 1);
    // The new window has not been painted yet: white round a smaller tree, as the class shows.
    Erase_Rect(&area);
    const Rect16 tree = s.picture->port_rect;
    Rect16 from = tree;
    Rect16 onto = area;
    const auto fit = [](i16 size, i16 room, i16& from_start, i16& from_end, i16& onto_start,
                        i16& onto_end, bool from_half) {
        if (size > room) {
            const i16 excess = static_cast<i16>(size - room);
            from_start = static_cast<i16>(from_start + (from_half ? excess / 2 : excess));
            from_end = static_cast<i16>(from_start + room);
        } else {
            onto_start = static_cast<i16>(onto_start + (room - size) / 2);
            onto_end = static_cast<i16>(onto_start + size);
        }
    };
    fit(static_cast<i16>(tree.right - tree.left), static_cast<i16>(area.right - area.left),
        from.left, from.right, onto.left, onto.right, true);
    fit(static_cast<i16>(tree.bottom - tree.top), static_cast<i16>(area.bottom - area.top),
        from.top, from.bottom, onto.top, onto.bottom, false);
    Copy_Offscreen_Bits(s.picture->pixel_map, s.port->pixel_map, &from, &onto, kCopyOpaque,
                        nullptr);
}

void set_bar(plat::Window window, plat::ScrollAxis axis, i32 max, i32 pos) {
    plat::set_scroll_bar(window, axis, {max > 0, 0, max, pos});
}

// Scroll ranges over the tree and the view they start at: centred across and at the top, or the
// whole tree centred when it fits. The window keeps the first view until it is next painted.
void set_up_scrolling(TreeWindowState& s) {
    const i32 client_w = kTreeWidth - kScrollBarRoom;
    const i32 client_h = kTreeHeight - kScrollBarRoom;
    const Rect16 tree = s.picture->port_rect;
    const i32 w = tree.right - tree.left;
    const i32 h = tree.bottom - tree.top;
    const i32 h_max = std::max(0, w - client_w);
    const i32 v_max = std::max(0, h - client_h);
    if (h_max > 0 || v_max > 0) {
        const i32 h_pos = h_max / 2;
        set_view_origin(s, h_pos, 0);
        set_bar(s.window, plat::ScrollAxis::Horizontal, h_max, h_pos);
        set_bar(s.window, plat::ScrollAxis::Vertical, v_max, 0);
    } else {
        set_bar(s.window, plat::ScrollAxis::Horizontal, 0, 0);
        set_bar(s.window, plat::ScrollAxis::Vertical, 0, 0);
        set_view_origin(s, w < client_w ? -((client_w - w) / 2) : 0,
                        h < client_h ? -((client_h - h) / 2) : 0);
    }
    plat::update_window(s.window);
}

u32 open_tree(plat::Window parent, i32 fish_index) {
    TreeWindowState& s = tree_state();
    // One tree window at a time: a second open while one is on screen is refused and leaves its
    // port and picture alone.
    if (s.window != plat::kNoWindow || s.class_registered) return 0;
    s.port.reset();
    s.picture.reset();
    s.class_registered = plat::register_class(
        {kTreeClass, TreeWndProc, kTreeCursor, Engine_Colours().nearest(kWhite)});
    if (!s.class_registered) return 0;
    s.window = plat::create_window(kTreeClass, "", parent, {0, 0, kTreeWidth, kTreeHeight}, false);
    if (s.window == plat::kNoWindow) {
        close_tree();
        return 0;
    }
    plat::set_palette(s.window, Engine_Colours());
    plat::set_visible(s.window, true);
    plat::update_window(s.window);

    const WriteLockGuard lock;
    if (!lock.held()) {
        close_tree();
        return 0;
    }
    Create_Tree_Font();
    {
        const CurrentPortScope keep;
        Offscreen_Port* port = nullptr;
        const Rect16 size{0, 0, kTreeHeight, kTreeWidth};
        if (New_Offscreen(&port, 8, &size) != 0 || port == nullptr) {
            close_tree();
            return 0;
        }
        s.port = OffscreenRef(port, &Dispose_Offscreen);
        Attach_Port_To_Window(port, plat::surface_target(s.window));
    }
    Register_All_Fish();
    const files::Ledgers* ledgers = Tank_Ledgers();
    disk::Ledger_Key key;
    if (ledgers != nullptr && fish_key(static_cast<i16>(fish_index), key))
        Draw_Family_Tree(key, ledgers->fish, Get_Engine_Res_File(), s.picture);
    if (!s.picture) {
        s.port.reset();
        plat::destroy_window(s.window);
        s.window = plat::kNoWindow;
        plat::unregister_class(kTreeClass);
        s.class_registered = false;
        return 0;
    }
    copy_tree_to_window(s);
    set_up_scrolling(s);
    return 1;
}

// False when the read lock was not granted: the caller answers with the default handling.
bool paint_tree(plat::Window window) {
    TreeWindowState& s = tree_state();
    const plat::PaintArea damaged = plat::begin_paint(window);
    if (!s.port || damaged.area.width <= 0 || damaged.area.height <= 0) return true;
    const Rect16 view = view_of(s);
    const Rect16 area{static_cast<i16>(damaged.area.y + view.top),
                      static_cast<i16>(damaged.area.x + view.left),
                      static_cast<i16>(damaged.area.y + damaged.area.height + view.top),
                      static_cast<i16>(damaged.area.x + damaged.area.width + view.left)};
    // The current port is drawing state shared with the worker: touch it only under the lock.
    const ReadLockGuard lock;
    if (!lock.held()) return false;
    {
        const CurrentPortScope keep(s.port.get());
        Erase_Rect(&area);
    }
    // Only the part that the tree covers (beyond it the window stays white).
    Rect16 part;
    if (Intersect_Rect(&area, &s.picture->port_rect, &part))
        Copy_Offscreen_Bits(s.picture->pixel_map, s.port->pixel_map, &part, &part, kCopyOpaque,
                            nullptr);
    return true;
}

void scroll_tree(plat::Window window, plat::ScrollAxis axis, uintptr_t request) {
    TreeWindowState& s = tree_state();
    const auto bar = plat::scroll_bar_of(window, axis).value_or(plat::ScrollBar{});
    i32 position = scroll_request_position(bar.pos, request, kLineStep, kPageStep);
    position = std::clamp(position, bar.min, std::max(bar.min, bar.max));
    if (position == bar.pos) return;
    const bool across = axis == plat::ScrollAxis::Horizontal;
    const Rect16 view = view_of(s);
    if (across) {
        set_view_origin(s, position, view.top);
    } else {
        set_view_origin(s, view.left, position);
    }
    const i32 change = bar.pos - position;
    plat::scroll_window(window, across ? change : 0, across ? 0 : change);
    plat::update_window(window);
    plat::set_scroll_bar(window, axis, {bar.shown, bar.min, bar.max, position});
}

void fit_bars(plat::Window window) {
    for (const auto axis : {plat::ScrollAxis::Horizontal, plat::ScrollAxis::Vertical}) {
        auto bar = plat::scroll_bar_of(window, axis).value_or(plat::ScrollBar{});
        bar.pos = std::min(bar.pos, bar.max);
        plat::set_scroll_bar(window, axis, bar);
    }
}

}  // namespace
}  // namespace host

using namespace host;

uint32_t FamilyTree(int32_t, plat::Window parent, int32_t command, int32_t fish_index) {
    switch (command) {
        case kTreeOpen:
            return open_tree(parent, fish_index);
        case kTreeClose:
            close_tree();
            return 1;
        case kTreeRepaint:
            if (tree_state().window != plat::kNoWindow) {
                plat::invalidate(tree_state().window, std::nullopt, false);
                plat::update_window(tree_state().window);
            }
            return 0;
        default:
            return 0;
    }
}

intptr_t TreeWndProc(plat::Window window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    switch (message) {
        case plat::kMsgCreate:
            plat::set_scroll_bar(window, plat::ScrollAxis::Horizontal, {false, 0, 1, 0});
            plat::set_scroll_bar(window, plat::ScrollAxis::Vertical, {false, 0, 1, 0});
            break;
        case plat::kMsgSize:
            fit_bars(window);
            return 0;
        case plat::kMsgPaint:
            if (!tree_state().port || !tree_state().picture || !paint_tree(window)) break;
            return 0;
        case plat::kMsgEraseBackground:
            return -1;
        case plat::kMsgHScroll:
            scroll_tree(window, plat::ScrollAxis::Horizontal, wparam);
            return 0;
        case plat::kMsgVScroll:
            scroll_tree(window, plat::ScrollAxis::Vertical, wparam);
            return 0;
        default:
            break;
    }
    return plat::default_procedure(window, message, wparam, lparam);
}
