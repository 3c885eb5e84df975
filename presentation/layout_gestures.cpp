// The layout editor's drag gestures: moving a plant or accessory across the floor, and dragging
// an item, the tank's own gravel or its own backdrop out to be removed.
#include <algorithm>
#include <vector>

#include "model/scene_list.h"
#include "model/world.h"
#include "platform/gfx/region.h"
#include "presentation/layout_editor.h"
#include "toolbox/draw/drag_outline.h"
#include "toolbox/draw/geometry.h"
#include "toolbox/draw/picture_offscreen.h"
#include "toolbox/draw/region.h"
#include "toolbox/errors.h"
#include "toolbox/host_services.h"
#include "toolbox/result_codes.h"

using toolbox::Four_CC;
using toolbox::kCodeStopped;
using toolbox::kNoteSoundFailed;
using toolbox::Play_Sound;
using toolbox::Rect16;
using toolbox::Report_Error;

using model::Any_Egg_In_Tank;
using model::kScenePlant;
using model::OffscreenRef;
using model::RegionRef;
using toolbox::Dispose_Offscreen;
using toolbox::Dispose_Region;
using toolbox::Drag_Region_Outline;
using toolbox::Load_Picture_Offscreen;
using toolbox::New_Region;
using toolbox::Offscreen_Port;
using toolbox::Point16;
using toolbox::Set_Rect_Region;

namespace presentation {

namespace {

constexpr i16 kEggsQuestionCode = 2;

Rect16 client_rect(const Layout_Editor& ed) {
    // The result is in window coordinates with its origin at 0, 0. A window without bounds falls
    // back to a default Bounds instead of failing.
    const auto b = plat::bounds_of(ed.window).value_or(plat::Bounds{});
    return {0, 0, static_cast<i16>(b.height), static_cast<i16>(b.width)};
}

// The caller owns the region. When New_Region gives nothing the result is empty, and outline_box
// tests for that.
RegionRef region_of(const Rect16& r) {
    RegionRef region(New_Region(), &Dispose_Region);
    if (region) Set_Rect_Region(region.get(), &r);
    return region;
}

// Pointer positions for which a shape of `shape` grabbed at `point` stays inside `area`.
Rect16 limit_for(const Rect16& area, const Rect16& shape, Point16 point) {
    // The area shrinks on each side by the distance from the pointer to that edge of the shape.
    // With area {26, 29, 156, 354}, shape {100, 50, 120, 80} and a grab at v 110, h 60, the
    // pointer may range over {36, 39, 146, 334}.
    return {static_cast<i16>(area.top + (point.v - shape.top)),
            static_cast<i16>(area.left + (point.h - shape.left)),
            static_cast<i16>(area.bottom - (shape.bottom - point.v)),
            static_cast<i16>(area.right - (shape.right - point.h))};
}

// The press step of all three gestures ends here. It replaces the outline of the previous drag,
// which Reset_Layout_Mouse leaves in place, and stores what outline_step passes on at each later
// step.
void begin_drag(Layout_Mouse& m, const Layout_Editor& ed, RegionRef outline, const Rect16& shape,
                const Rect16& area, Point16 point) {
    m.outline = std::move(outline);
    m.slop = ed.window_port ? ed.window_port->port_rect : Rect16{};
    m.limit = limit_for(area, shape, point);
    // The grab is the pointer's offset inside the shape, so the shape keeps its place under the
    // pointer instead of jumping to it.
    m.grab = {static_cast<i16>(point.v - shape.top), static_cast<i16>(point.h - shape.left)};
}

// Drag_Floor_Item takes an item's new place from here, so the dragged outline decides where the
// item lands. Without an outline the rectangle is empty.
Rect16 outline_box(const Layout_Mouse& m) {
    if (!m.outline || !m.outline->handle) return {};
    const plat::Rect b = m.outline->handle->bounds();
    return {static_cast<i16>(b.top), static_cast<i16>(b.left), static_cast<i16>(b.bottom),
            static_cast<i16>(b.right)};
}

void outline_step(Layout_Editor& ed, Point16 point) {
    Layout_Mouse& m = ed.mouse;
    Drag_Region_Outline(m.outline.get(), m.limit, m.slop, point, m.grab, ed.window);
}

// Shows the plan and, while the drag goes on, the outline over it again.
void show_step(Layout_Editor& ed, Point16 point) {
    // The plan goes to the window first, since it would otherwise cover the outline. In the
    // released phase the outline is not drawn again.
    Show_Layout();
    if (ed.mouse.phase == kPhaseMoving) outline_step(ed, point);
}

// A sound that fails is only reported; the removal it accompanies stands.
void play_removed_sound() {
    if (const i16 e = Play_Sound(kSoundLayoutRemoved); e != 0) Report_Error(kNoteSoundFailed, e, 0);
}

// Among the active items under the point the topmost, or with Shift the bottom-most; -1: none.
i16 hit_item(const Layout_Editor& ed, Point16 point, bool bottom_most) {
    for (i16 n = 0; n < ed.active_count; ++n) {
        // Drawing order runs from bottom to top. With 5 active items the search visits 4, 3, 2, 1,
        // 0, or with Shift 0 to 4. Removed items lie past active_count and are not hit.
        const i16 i = bottom_most ? n : static_cast<i16>(ed.active_count - 1 - n);
        if (Layout_Point_In(ed.items[static_cast<size_t>(i)].rect, point)) return i;
    }
    return -1;
}

// Makes item `i` the topmost; its new position.
i16 raise_item(Layout_Editor& ed, i16 i) {
    const auto first = ed.items.begin() + i;
    // With active items A B C D E and i = 1 the order becomes A C D E B and the result is 4. Items
    // above the old place move down by one, so an index held from before must be replaced by the
    // result. The removed items behind active_count keep their places.
    std::rotate(first, first + 1, ed.items.begin() + ed.active_count);
    return static_cast<i16>(ed.active_count - 1);
}

// The topmost item leaves the plan: it becomes the first removed one.
void retire_top_item(Layout_Editor& ed) {
    // The request is used up here, so one request removes one item.
    ed.delete_request = 0;
    // Only the count shrinks; the item stays in the vector with its state and picture. This works
    // only for the item in the last active place, which the press step of Drag_Floor_Item ensures
    // through raise_item.
    ed.active_count = static_cast<i16>(ed.active_count - 1);
    play_removed_sound();
}

// Only items still on the plan count, so gravel can go once its plants have been removed in the
// editor. Accessories do not hold it.
bool any_plant(const Layout_Editor& ed) {
    for (i16 i = 0; i < ed.active_count; ++i) {
        if (ed.items[static_cast<size_t>(i)].kind == kScenePlant) return true;
    }
    return false;
}

}  // namespace

// The outline, the picked item and the rectangles keep their old values; the next press sets those
// it needs.
void Reset_Layout_Mouse() {
    Layout_Mouse& m = layout_editor().mouse;
    m.drag_state = 0;
    m.phase = kPhaseIdle;
    m.target = kTargetNothing;
}

// This only sets a flag, which the next step of a gesture after its press acts on. A second call
// before that step withdraws the request.
void Toggle_Layout_Delete() {
    Layout_Editor& ed = layout_editor();
    ed.delete_request = ed.delete_request ? 0 : 1;
}

// The press picks an item, raises it to the top and prepares the outline. Each later step moves
// the outline and copies its box into the item, or removes the item if that was requested.
void Drag_Floor_Item(Point16 point) {
    Layout_Editor& ed = layout_editor();
    Layout_Mouse& m = ed.mouse;
    // Items are limited to the gravel's rectangle, while the gravel and backdrop may be dragged
    // over the whole window.
    const Rect16 floor = ed.gravel.rect;
    if (m.phase == kPhasePressed) {
        m.picked = hit_item(ed, point, m.shift != 0);
        if (m.picked == -1) {
            // A press on bare floor drags the gravel.
            m.target = kTargetGravel;
            // The same press is passed on at once, because the gravel's drag needs a pressed step
            // to set up its outline and limits.
            Drag_Layout_Gravel(point);
            return;
        }
        const Rect16 rect = ed.items[static_cast<size_t>(m.picked)].rect;
        m.picked_rect = rect;
        // An item that is already topmost needs neither the new order nor the redrawing.
        if (m.picked != ed.active_count - 1) {
            m.picked = raise_item(ed, m.picked);
            Recompose_Layout_Area(rect);
        }
        begin_drag(m, ed, region_of(rect), rect, floor, point);
        return;
    }
    // This stops a drag that has no item. It also stops one whose item was just removed, since the
    // picked index then equals the reduced active_count.
    if (m.picked < 0 || m.picked >= ed.active_count) return;
    outline_step(ed, point);
    Layout_Item& item = ed.items[static_cast<size_t>(m.picked)];
    if (ed.delete_request == 0) {
        item.rect = outline_box(m);
        item.state = kLayoutMoved;
    } else {
        item.state = kLayoutRemoved;
        retire_top_item(ed);
    }
    show_step(ed, point);
    if (m.phase == kPhaseReleased) {
        // picked_rect is still the place the item had at the press, while item.rect has followed
        // the outline since.
        Recompose_Layout_Area(m.picked_rect);
        m.outline.reset();
    }
}

bool Drag_Layout_Gravel(Point16 point) {
    Layout_Editor& ed = layout_editor();
    Layout_Mouse& m = ed.mouse;
    // Gravel that was removed cannot be dragged again, although its default picture is on the
    // plan. Clearing the target ends the gesture.
    if (!ed.gravel.present || ed.gravel.removed) {
        m.target = kTargetNothing;
        return ed.gravel.removed != 0;
    }
    if (m.phase == kPhasePressed) {
        begin_drag(m, ed, region_of(ed.gravel.rect), ed.gravel.rect, client_rect(ed), point);
        return false;
    }
    outline_step(ed, point);
    if (ed.delete_request != 0) {
        // Cleared before the checks, so a refused removal is not tried again, with its alert, at
        // the next step.
        ed.delete_request = 0;
        if (any_plant(ed)) {
            // Plants rule the removal out. Eggs only raise a question, asked just when there are
            // eggs, and the answer kCodeStopped keeps the gravel.
            Report_Error(kAlertGravelHoldsPlants, kGravelHoldsPlantsCode, 0);
        } else if (!Any_Egg_In_Tank() ||
                   Report_Error(kQuestionEggsOnGravel, kEggsQuestionCode, 0) != kCodeStopped) {
            ed.gravel.removed = 1;
            ed.gravel.picture.reset();
            play_removed_sound();
            Offscreen_Port* fallback = nullptr;
            // The default gravel takes the place of the freed picture, and the plan is composed
            // anew only once it has been loaded.
            if (Load_Picture_Offscreen(kDefaultGravelTopView, Four_CC("BADP"), &fallback,
                                       nullptr) == 0 &&
                fallback != nullptr) {
                ed.gravel.picture = OffscreenRef(fallback, &Dispose_Offscreen);
                Compose_Layout(ed.composition.get());
            }
            layout_marks().Gravel_Removed_Once = 1;
        }
    }
    show_step(ed, point);
    if (m.phase == kPhaseReleased) m.outline.reset();
    return layout_marks().Gravel_Removed_Once != 0;
}

void Drag_Layout_Backdrop(Point16 point) {
    Layout_Editor& ed = layout_editor();
    Layout_Mouse& m = ed.mouse;
    if (!ed.backdrop.present || ed.backdrop.removed) {
        m.target = kTargetNothing;
        return;
    }
    if (m.phase == kPhasePressed) {
        // The back wall as a trapezoid from the strip's top edge to the floor's top edge.
        const Rect16 b = ed.backdrop.rect;
        const Rect16 g = ed.gravel.rect;
        // plat::Point takes x before y, and the last corner repeats the first to close the shape.
        // With the preset rectangles the corners are (8, 7), (376, 7), (354, 26) and (29, 26).
        const std::vector<plat::Point> corners = {
            {b.left, b.top}, {b.right, b.top}, {g.right, g.top}, {g.left, g.top}, {b.left, b.top}};
        RegionRef outline(New_Region(), &Dispose_Region);
        if (outline)
            outline->handle = std::make_unique<plat::Region>(plat::Region::from_polygon(corners));
        // The limits come from the backdrop's rectangle, not from the trapezoid.
        begin_drag(m, ed, std::move(outline), ed.backdrop.rect, client_rect(ed), point);
        return;
    }
    outline_step(ed, point);
    if (ed.delete_request != 0) {
        ed.delete_request = 0;
        ed.backdrop.removed = 1;
        // The picture is freed before composing, so the new plan is drawn without it. Unlike the
        // gravel, the backdrop gets no substitute and needs no check for plants or eggs.
        ed.backdrop.picture.reset();
        Compose_Layout(ed.composition.get());
        play_removed_sound();
    }
    show_step(ed, point);
    if (m.phase == kPhaseReleased) m.outline.reset();
}

}  // namespace presentation
