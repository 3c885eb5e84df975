// The engine's two tank windows: painting, sizing, scrolling, palette, clicks, and the switch
// between the tank window and the full-screen window.
#include <algorithm>

#include "engine/lumarind_api.h"
#include "host/engine_lock.h"
#include "host/registration.h"
#include "host/scroll_request.h"
#include "host/window_paint.h"
#include "presentation/animation.h"
#include "presentation/display_flags.h"
#include "presentation/tank_off_screen.h"
#include "presentation/tank_redraw.h"
#include "presentation/tank_window_port.h"
#include "presentation/tank_world.h"
#include "simulation/catch_up.h"
#include "simulation/tap_glass.h"
#include "tank/aquarium_file.h"
#include "tank/aquarium_state.h"
#include "toolbox/clock.h"
#include "toolbox/draw/busy_cursor.h"
#include "toolbox/draw/engine_palette.h"
#include "toolbox/host_services.h"
#include "toolbox/notify.h"

using toolbox::Get_Tank_Window;
using toolbox::Get_Ticks;
using toolbox::Play_Sound;
using toolbox::Rect16;
using toolbox::Set_Tank_Window;

using sim::catching_up;
using sim::Tap_Glass;

using model::world;
using toolbox::Engine_Colours;
using toolbox::Point16;
using toolbox::Spin_Busy_Cursor;
using toolbox::Start_Busy_Cursor;
using toolbox::Stop_Busy_Cursor;

using tank::Aquarium_File;

using presentation::Animate_Tank;
using presentation::Attach_Tank_Window_Port;
using presentation::Catch_Up_Tank_Picture;
using presentation::Client_Area_Of_Parent;
using presentation::Paint_Tank_Area;
using presentation::Set_Tank_Window_Bounds;
using presentation::Tank_Offscreen;
using presentation::Tank_Picture_Behind;
using presentation::Tank_Window_Bounds;
using presentation::Tank_Window_Port;

using lumarind_api::HOST_MSG_POPUP_MENU;
using lumarind_api::kFullScreenOff;
using lumarind_api::kFullScreenOn;

namespace host {
namespace {

// Room a scroll bar takes, counted into the scroll range so the tank's edge can be reached.
constexpr int kScrollThumb = 16;
constexpr int kLineStep = 5;
constexpr int kPageStep = 50;
constexpr i16 kTapCursorFrames = 3;
constexpr i16 kTapCursorFirst = 1100;

// The tank window's frame kept while the full-screen window shows the tank.
struct RememberedFrame {
    // kNoWindow means that no frame is kept. show_tank_in relies on this to decide whether there
    // is something to restore or room to store.
    plat::Window target = plat::kNoWindow;
    Rect16 bounds;
};

// One frame shared by show_tank_in, which fills and empties it, and FullWndProc, which clears it
// when the full-screen window is created.
RememberedFrame& remembered() {
    static RememberedFrame frame;
    return frame;
}

bool aquarium_open() {
    return Aquarium_File() > 0;
}

i16 width_of(const Rect16& r) {
    return static_cast<i16>(r.right - r.left);
}
i16 height_of(const Rect16& r) {
    return static_cast<i16>(r.bottom - r.top);
}

// Copies the damaged area from the Tank_Offscreen: 0 when the window is left to the default.
intptr_t paint(plat::Window window) {
    // Without an off-screen picture or a port there is nothing to copy; the 0 makes common_message
    // pass the paint message to the default procedure.
    if (Tank_Offscreen() == nullptr || Tank_Window_Port() == nullptr) return 0;
    // Back on the screen: the picture put off meanwhile is rebuilt before it is shown (under the
    // write lock; while the worker holds it, its next turn does it).
    if (Tank_Picture_Behind()) {
        // The guard lives only inside this block, so the lock is given back before the copying
        // below starts.
        const WriteLockGuard lock;
        if (lock.held()) Catch_Up_Tank_Picture();
    }
    Paint_Damaged_Area(window, [window](const plat::Bounds& area) {
        // Only the window that shows the tank has the port's pixels.
        if (window == Get_Tank_Window()) Paint_Tank_Area(area);
    });
    return 1;
}

// A tap on the glass at the window point: it is heard, fish near it flee, and two animation steps
// run at once (without the lists' rest) so that the flight shows immediately.
void tap_tank(int x, int y) {
    const Rect16 scroll = Tank_Window_Bounds();
    // Turns the window point into a tank point by adding the scroll offset; the vertical part
    // comes first in Point16. With the view scrolled to top 40 and left 100, a click at x 20, y 10
    // becomes v 50, h 120.
    const Point16 p{static_cast<i16>(y + scroll.top), static_cast<i16>(x + scroll.left)};
    const Rect16 tank = world().aquarium.tank_rect;
    // A window larger than the tank can be clicked beside it; such a click makes no sound and
    // disturbs no fish.
    if (p.v < 0 || p.v > tank.bottom || p.h < 0 || p.h > tank.right) return;
    Start_Busy_Cursor(kTapCursorFrames, kTapCursorFirst);
    Spin_Busy_Cursor();
    Play_Sound(static_cast<u16>(Tap_Glass(p, Get_Ticks(), display_flags().names_shown != 0)));
    if (world().fish.count() > 0) {
        // A reference into the world's own display record, so the 0 below is what Animate_Tank
        // finds there. The kept value must be put back afterwards, or the lists would go on
        // without their rest.
        i16& rest = world().display.rest_interval;
        const i16 kept = rest;
        rest = 0;
        Animate_Tank();
        Animate_Tank();
        rest = kept;
    }
    Stop_Busy_Cursor();
}

intptr_t left_click(plat::Window window, intptr_t lparam) {
    if (!aquarium_open()) return plat::default_procedure(window, plat::kMsgLeftButtonDown, 0, 0);
    // When the lock is not obtained the click is dropped without a tap, but it still counts as
    // handled. The lock is needed because tap_tank changes the world and runs animation steps.
    const WriteLockGuard lock;
    if (lock.held()) tap_tank(plat::lparam_x(lparam), plat::lparam_y(lparam));
    return 0;
}

void scroll_to(plat::Window window, plat::ScrollAxis axis, int position) {
    // Reads the bar back first so that only its position changes and its range and visibility stay
    // as on_size set them.
    auto bar = plat::scroll_bar_of(window, axis).value_or(plat::ScrollBar{});
    bar.pos = position;
    plat::set_scroll_bar(window, axis, bar);
}

void on_size(plat::Window window) {
    int h_max = 0;
    int v_max = 0;
    if (display_flags().full_screen == 0) {
        const auto client = plat::bounds_of(window).value_or(plat::Bounds{});
        const Rect16 tank = world().aquarium.tank_rect;
        const int width = width_of(tank);
        const int height = height_of(tank);
        // One side too small gives both axes the extra kScrollThumb, since the bar on one side
        // covers part of the other. A 640 by 480 tank in a 600 by 490 client area gets h_max 56
        // and v_max 6, although its height alone would fit; at a client height of 500 v_max is 0.
        // In full-screen mode both ranges stay 0.
        if (width > client.width || height > client.height) {
            h_max = std::max(0, width - client.width + kScrollThumb);
            v_max = std::max(0, height - client.height + kScrollThumb);
        }
    }
    auto h = plat::scroll_bar_of(window, plat::ScrollAxis::Horizontal).value_or(plat::ScrollBar{});
    auto v = plat::scroll_bar_of(window, plat::ScrollAxis::Vertical).value_or(plat::ScrollBar{});
    // A range of 0..0 hides the bar.
    h = {h_max > 0, 0, h_max, std::min(h.pos, h_max)};
    // Taking the smaller value pulls the position back when the range shrinks: a position of 50
    // with a new range of 26 becomes 26, and with a range of 0 the view returns to the tank's
    // edge.
    v = {v_max > 0, 0, v_max, std::min(v.pos, v_max)};
    plat::set_scroll_bar(window, plat::ScrollAxis::Horizontal, h);
    plat::set_scroll_bar(window, plat::ScrollAxis::Vertical, v);
    const WriteLockGuard lock;
    if (lock.held() && Tank_Window_Port() != nullptr && window == Get_Tank_Window()) {
        const Rect16 b = Tank_Window_Bounds();
        // Moves the view to the bar positions and keeps its size. The order is top, left, bottom,
        // right, so the vertical position comes first.
        Set_Tank_Window_Bounds({static_cast<i16>(v.pos), static_cast<i16>(h.pos),
                                static_cast<i16>(v.pos + height_of(b)),
                                static_cast<i16>(h.pos + width_of(b))});
    }
}

void on_scroll(plat::Window window, plat::ScrollAxis axis, uintptr_t wparam) {
    const auto bar = plat::scroll_bar_of(window, axis).value_or(plat::ScrollBar{});
    int position = scroll_request_position(bar.pos, wparam, kLineStep, kPageStep);
    // Keeps the request inside the bar's range. From position 48 with a range of 56, a page ahead
    // asks for 98 and is cut to 56, a change of 8. At the end of the range a further request
    // changes nothing and returns below.
    position = std::clamp(position, 0, bar.max);
    if (position == bar.pos) return;
    const int change = position - bar.pos;
    const bool horizontal = axis == plat::ScrollAxis::Horizontal;
    {
        // The lock covers only the change of the bounds. It is given back before the window is
        // scrolled and updated, because paint may have to take it itself to rebuild a picture that
        // is behind.
        const WriteLockGuard lock;
        if (lock.held() && Tank_Window_Port() != nullptr && window == Get_Tank_Window()) {
            Rect16 b = Tank_Window_Bounds();
            if (horizontal) {
                b = {b.top, static_cast<i16>(position), b.bottom,
                     static_cast<i16>(position + width_of(b))};
            } else {
                b = {static_cast<i16>(position), b.left, static_cast<i16>(position + height_of(b)),
                     b.right};
            }
            Set_Tank_Window_Bounds(b);
        }
    }
    // The contents move against the view: going 8 ahead shifts the pixels by -8.
    plat::scroll_window(window, horizontal ? -change : 0, horizontal ? 0 : -change);
    plat::update_window(window);
    scroll_to(window, axis, position);
}

intptr_t palette_to_front(plat::Window window) {
    const ReadLockGuard lock;
    if (!lock.held()) return 0;
    bool changed = false;
    // Compares the palette the window shows with the engine's colours, so that an unchanged
    // palette costs no repaint. The read lock is held until the function returns and covers both
    // uses of Engine_Colours.
    plat::read_surface(window, [&](const plat::Surface&, const plat::Palette& shown) {
        changed = !(shown == Engine_Colours());
    });
    if (!changed) return 0;
    plat::set_palette(window, Engine_Colours());
    plat::invalidate(window, std::nullopt, false);
    return 256;
}

// Messages both windows handle alike.
std::optional<intptr_t> common_message(plat::Window window, u32 message, uintptr_t wparam,
                                       intptr_t lparam) {
    // An empty result tells the window procedure to go on with its own cases; a value, even 0,
    // ends the message there.
    switch (message) {
        case plat::kMsgLeftButtonDown:
            return left_click(window, lparam);
        case plat::kMsgRightButtonDown:
            // The engine shows no menu itself: the click goes on to the parent window with both
            // parameters unchanged, so the position is still relative to the tank window.
            plat::post(plat::parent_of(window), HOST_MSG_POPUP_MENU, wparam, lparam);
            return 0;
        case plat::kMsgPaint:
            if (paint(window) != 0) return 0;
            return plat::default_procedure(window, message, wparam, lparam);
        default:
            return std::nullopt;
    }
}

// Shows `shown` in its parent's client area; the switch itself runs under the write lock.
i32 show_tank_in(plat::Window shown, plat::Window hidden, bool normal) {
    // The bounds are renewed even when the window is already visible; in that case nothing is
    // switched and the answer is 0.
    plat::set_bounds(shown, Client_Area_Of_Parent(shown));
    if (plat::is_visible(shown)) return 0;
    i32 result = 0;
    {
        const WriteLockGuard lock;
        if (lock.held() && Tank_Window_Port() != nullptr) {
            RememberedFrame& frame = remembered();
            if (normal) {
                // Going back to the normal window restores the scrolled view and empties the
                // frame, so the next switch can store a new one.
                if (frame.target != plat::kNoWindow) {
                    Set_Tank_Window_Bounds(frame.bounds);
                    frame = RememberedFrame{};
                }
            } else {
                // Stored only when no frame is kept, so a repeated switch cannot replace the
                // scrolled view with the one already moved to the origin.
                if (frame.target == plat::kNoWindow)
                    frame = {Get_Tank_Window(), Tank_Window_Bounds()};
                const Rect16 b = Tank_Window_Bounds();
                // The full-screen window shows the tank from its top left corner at the same size:
                // a view of top 40, left 100, bottom 440, right 700 becomes 0, 0, 400, 600.
                Set_Tank_Window_Bounds({0, 0, height_of(b), width_of(b)});
            }
            // The shown window and the port change together under the lock, because painting,
            // sizing and scrolling compare their window with Get_Tank_Window before they use the
            // port.
            Set_Tank_Window(shown);
            Attach_Tank_Window_Port(plat::surface_target(shown));
            display_flags().normal_window = normal ? 1 : 0;
            result = 1;
        }
    }
    // Visibility changes only after a completed switch and with the lock given back, as the update
    // may lead to paint, which can take it. Without the lock or a port, both windows keep their
    // visibility.
    if (result == 1) {
        plat::set_visible(hidden, false);
        plat::set_visible(shown, true);
        plat::invalidate(shown, std::nullopt, false);
        plat::update_window(shown);
    }
    return result;
}

}  // namespace
}  // namespace host

using namespace host;

intptr_t MainWndProc(plat::Window window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    // The shared messages come first, so clicks and painting never reach the switch below.
    if (auto handled = common_message(window, message, wparam, lparam)) return *handled;
    switch (message) {
        case plat::kMsgCreate:
            plat::set_bounds(window, Client_Area_Of_Parent(window));
            break;
        case plat::kMsgSize:
            on_size(window);
            return 0;
        case plat::kMsgEraseBackground:
            // While the simulation catches up after opening, the window shows its grey.
            if (aquarium_open() && !catching_up()) return 1;
            break;
        case plat::kMsgCompacting:
            return 0;
        case plat::kMsgHScroll:
            on_scroll(window, plat::ScrollAxis::Horizontal, wparam);
            return 0;
        case plat::kMsgVScroll:
            on_scroll(window, plat::ScrollAxis::Vertical, wparam);
            return 0;
        case plat::kMsgQueryNewPalette:
            return palette_to_front(window);
        case plat::kMsgPaletteChanged:
            return Palette_Changed(window, wparam);
        default:
            break;
    }
    return plat::default_procedure(window, message, wparam, lparam);
}

intptr_t FullWndProc(plat::Window window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    if (auto handled = common_message(window, message, wparam, lparam)) return *handled;
    // A new full-screen window starts with no kept frame; one left from an earlier window would
    // otherwise be restored at the next return to the normal window. The message still goes on to
    // the default procedure.
    if (message == plat::kMsgCreate) remembered() = RememberedFrame{};
    if (message == plat::kMsgEraseBackground && aquarium_open()) return 1;
    return plat::default_procedure(window, message, wparam, lparam);
}

// Mode 1 shows the tank window and mode 0 the full-screen window. The answer is 1 only when a
// switch took place; 0 also stands for another mode, a window already visible, or a lock or port
// that was not available.
int32_t ShowNormalTank(int32_t, int32_t mode) {
    if (mode == 1) return show_tank_in(tank_window(), full_screen_window(), true);
    if (mode == 0) return show_tank_in(full_screen_window(), tank_window(), false);
    return 0;
}

// Sets only the flag and moves no window. on_size reads it, so the scroll ranges follow at the
// next size message.
int32_t FullScreen(int32_t, int32_t command) {
    if (command != kFullScreenOn && command != kFullScreenOff) return 0;
    const WriteLockGuard lock;
    if (!lock.held()) return 0;
    display_flags().full_screen = command == kFullScreenOn ? 1 : 0;
    return 1;
}

int32_t RefreshScreen(plat::Window window) {
    const plat::Window full = full_screen_window();
    // A visible full-screen window takes precedence over the window the caller names, since the
    // tank is shown there.
    plat::invalidate(plat::is_visible(full) ? full : window, std::nullopt, false);
    return 1;
}
