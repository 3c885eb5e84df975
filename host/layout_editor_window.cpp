// The layout editor's window inside a window of the program: TankLayout opens, closes and applies
// it; LayoutWndProc paints it and runs the drag gestures, telling its parent where a drag is and
// when it is let go, so that the parent can ask for the dropped thing to be deleted.
#include <algorithm>

#include "host/engine_lock.h"
#include "engine/lumarind_api.h"
#include "host/layout_apply.h"
#include "host/window_paint.h"
#include "presentation/layout_editor.h"
#include "presentation/layout_presets.h"
#include "toolbox/draw/engine_palette.h"
#include "toolbox/errors.h"

using toolbox::Rect16;
using toolbox::Report_Error;

using presentation::Drag_Floor_Item;
using presentation::Drag_Layout_Backdrop;
using presentation::Drag_Layout_Gravel;
using presentation::Free_Layout_Editor;
using presentation::Init_Layout_Editor;
using presentation::kAlertLayoutFailed;
using presentation::kLayoutBackdropStrip;
using presentation::kLayoutEditorWindow;
using presentation::kLayoutFloorArea;
using presentation::kPhaseMoving;
using presentation::kPhasePressed;
using presentation::kPhaseReleased;
using presentation::kTargetBackdrop;
using presentation::kTargetFloorItem;
using presentation::kTargetGravel;
using presentation::kTargetNothing;
using presentation::Layout_Editor;
using presentation::layout_editor;
using presentation::layout_marks;
using presentation::Layout_Mouse;
using presentation::Layout_Rect_Preset;
using presentation::Layout_Rect_Preset_Win;
using presentation::Paint_Layout_Area;
using presentation::Reset_Layout_Mouse;
using presentation::Toggle_Layout_Delete;
using toolbox::Engine_Colours;
using toolbox::Point16;

using lumarind_api::HOST_MSG_LAYOUT_DRAG;
using lumarind_api::HOST_MSG_LAYOUT_DROP;
using lumarind_api::kLayoutApply;
using lumarind_api::kLayoutClose;
using lumarind_api::kLayoutDeleteDropped;
using lumarind_api::kLayoutOpen;

namespace host {
namespace {

constexpr const char* kLayoutClass = "LayOut";
constexpr const char* kLayoutTitle = "LAYOUT";
constexpr const char* kLayoutCursor = "CRSR500";

bool& class_registered() {
    static bool registered = false;
    return registered;
}

// A pointer position of a mouse message: each coordinate read unsigned and kept at most 32767,
// so that one left of or above the window lies outside it.
Point16 pointer_of(intptr_t lparam) {
    const auto x = static_cast<u16>(static_cast<u32>(lparam) & 0xFFFF);
    const auto y = static_cast<u16>(static_cast<u32>(lparam) >> 16);
    return {static_cast<i16>(std::min<u16>(y, 32767)), static_cast<i16>(std::min<u16>(x, 32767))};
}

// One step of the dragged target.
bool drag_step(i16 target, Point16 point) {
    switch (target) {
        case kTargetFloorItem:
            Drag_Floor_Item(point);
            return false;
        case kTargetGravel:
            return Drag_Layout_Gravel(point);
        case kTargetBackdrop:
            Drag_Layout_Backdrop(point);
            return false;
        default:
            return false;
    }
}

void close_editor() {
    Layout_Editor& ed = layout_editor();
    if (ed.window != plat::kNoWindow) plat::destroy_window(ed.window);
    ed.window = plat::kNoWindow;
    if (class_registered()) plat::unregister_class(kLayoutClass);
    class_registered() = false;
    // Freed in every case. The read lock, which waits for the worker's turn to end, is enough: it
    // keeps the worker out while the editor's pictures go back to the engine's memory.
    const ReadLockGuard lock;
    Free_Layout_Editor();
}

u32 open_editor(plat::Window parent) {
    // One editor at a time: while its class is registered (its window may be on screen, or a
    // failed set-up waits for the close) a second open is refused and leaves the first alone.
    if (class_registered()) return 0;
    class_registered() = plat::register_class({kLayoutClass, LayoutWndProc, kLayoutCursor, -1});
    if (!class_registered()) return 0;
    Rect16 size;
    Layout_Rect_Preset(kLayoutEditorWindow, size);
    const plat::Window window =
        plat::create_window(kLayoutClass, kLayoutTitle, parent,
                            {0, 0, size.right - size.left, size.bottom - size.top}, false);
    if (window == plat::kNoWindow) {
        close_editor();
        return 0;
    }
    layout_editor().window = window;
    plat::set_palette(window, Engine_Colours());
    plat::set_visible(window, true);
    plat::update_window(window);
    const WriteLockGuard lock;
    if (!lock.held()) {
        close_editor();
        return 0;
    }
    if (const i16 e = Init_Layout_Editor(window); e != 0) {
        Report_Error(kAlertLayoutFailed, e, 0);
        return 0;
    }
    return 1;
}

void button_down(uintptr_t wparam, intptr_t lparam) {
    Layout_Editor& ed = layout_editor();
    Layout_Mouse& m = ed.mouse;
    if (m.drag_state != 0) return;
    m.shift = (wparam & plat::kKeyShift) != 0 ? 1 : 0;
    const Point16 point = pointer_of(lparam);
    const i16 target = ed.floor_area.contains(point.h, point.v)       ? kTargetFloorItem
                       : ed.backdrop_strip.contains(point.h, point.v) ? kTargetBackdrop
                                                                      : kTargetNothing;
    if (target != kTargetNothing) {
        m.drag_state = 1;
        m.phase = kPhasePressed;
        m.target = target;
        const WriteLockGuard lock;
        if (lock.held() && ed.window_port) {
            drag_step(target, point);
        } else {
            m.target = kTargetNothing;
        }
    }
    if (m.target == kTargetNothing) Reset_Layout_Mouse();
}

void mouse_move(plat::Window window, uintptr_t wparam, intptr_t lparam) {
    Layout_Mouse& m = layout_editor().mouse;
    if (m.drag_state == 0) return;
    m.phase = kPhaseMoving;
    plat::send(plat::parent_of(window), HOST_MSG_LAYOUT_DRAG, wparam, lparam);
    const WriteLockGuard lock;
    if (lock.held()) drag_step(m.target, pointer_of(lparam));
}

void button_up(plat::Window window, intptr_t lparam) {
    Layout_Mouse& m = layout_editor().mouse;
    if (m.drag_state == 0) {
        plat::invalidate(window, std::nullopt, false);
        return;
    }
    m.phase = kPhaseReleased;
    plat::send(plat::parent_of(window), HOST_MSG_LAYOUT_DROP, 0, 0);
    const WriteLockGuard lock;
    // Without the lock the drag goes on until a later release.
    if (!lock.held()) return;
    // Only a gravel drag answers: true once the tank's own gravel was removed.
    if (drag_step(m.target, pointer_of(lparam))) layout_marks().Backdrop_Pictures_Stale = 1;
    Reset_Layout_Mouse();
}

}  // namespace
}  // namespace host

using namespace host;

uint32_t TankLayout(int32_t, plat::Window parent, int32_t command) {
    switch (command) {
        case kLayoutOpen:
            return open_editor(parent);
        case kLayoutDeleteDropped: {
            const WriteLockGuard lock;
            if (lock.held()) Toggle_Layout_Delete();
            return 1;
        }
        case kLayoutClose:
            close_editor();
            return 1;
        case kLayoutApply:
            return Apply_Layout_Plan();
        default:
            return 0;
    }
}

intptr_t LayoutWndProc(plat::Window window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    switch (message) {
        case plat::kMsgCreate:
            Layout_Rect_Preset_Win(kLayoutBackdropStrip, layout_editor().backdrop_strip);
            Layout_Rect_Preset_Win(kLayoutFloorArea, layout_editor().floor_area);
            Reset_Layout_Mouse();
            break;
        case plat::kMsgPaint:
            if (!layout_editor().window_port) break;
            Paint_Damaged_Area(window, Paint_Layout_Area);
            return 0;
        case plat::kMsgEraseBackground:
            return 1;
        case plat::kMsgLeftButtonDown:
            button_down(wparam, lparam);
            return 0;
        case plat::kMsgMouseMove:
            mouse_move(window, wparam, lparam);
            return 0;
        case plat::kMsgLeftButtonUp:
            button_up(window, lparam);
            return 0;
        case plat::kMsgQueryNewPalette: {
            const ReadLockGuard lock;
            if (!lock.held()) return 0;
            plat::set_palette(window, Engine_Colours());
            plat::invalidate(window, std::nullopt, false);
            return 256;
        }
        case plat::kMsgPaletteChanged:
            return Palette_Changed(window, wparam);
        default:
            break;
    }
    return plat::default_procedure(window, message, wparam, lparam);
}
