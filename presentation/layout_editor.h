// The layout editor's model: the open tank as a plan seen from above (top views of the plants,
// accessories, filter, heater, gravel and the tank's own backdrop on a floor area), composed into
// a picture of its own and shown in the editor's window; and the drag gestures on it. Everything
// here runs on the interface thread under the engine's write lock (painting: the read lock).
#pragma once

#include <vector>

#include "model/owned_refs.h"
#include "platform/window/window.h"
#include "toolbox/draw/draw_types.h"

namespace presentation {

constexpr i16 kAlertLayoutFailed = 1048;
constexpr i16 kAlertGravelHoldsPlants = 1079;
constexpr i16 kGravelHoldsPlantsCode = 81;
constexpr i16 kQuestionEggsOnGravel = 2028;
constexpr i16 kNoteLayoutTankChanged = 3020;
constexpr u16 kSoundLayoutRemoved = 2203;
// The default gravel that replaces the tank's own in the plan.
constexpr i16 kDefaultGravelTopView = 4002;

enum Layout_Item_State : i16 { kLayoutUntouched = 0, kLayoutRemoved = 1, kLayoutMoved = 2 };
enum Layout_Phase : i16 {
    kPhaseIdle = 100,
    kPhasePressed = 101,
    kPhaseMoving = 102,
    kPhaseReleased = 103
};
enum Layout_Target : i16 {
    kTargetNothing = 200,
    kTargetFloorItem = 201,
    kTargetGravel = 202,
    kTargetBackdrop = 203
};

// One fixed picture of the plan.
struct Layout_Picture {
    u8 present = 0;  // the tank has its own picture of this kind, which the user may remove
    u8 removed = 0;
    model::OffscreenRef picture;
    toolbox::Rect16 rect;
};

// A plant or accessory on the plan. It is found in the tank again by its kind and object id
// (the plant's or accessory's id), so that a tank that changed meanwhile is noticed.
struct Layout_Item {
    i16 kind = 0;  // scene-object kind: 6 plant, 8 accessory
    i16 object_index = 0;
    u16 object_id = 0;
    i16 state = kLayoutUntouched;
    model::OffscreenRef picture;  // its top view
    toolbox::Rect16 rect;         // its miniature in the plan
};

struct Layout_Mouse {
    i16 drag_state = 0;  // 1 while dragging (the window has the mouse)
    i16 phase = kPhaseIdle;
    u8 shift = 0;
    i16 target = kTargetNothing;
    i16 picked = -1;
    model::RegionRef outline;
    toolbox::Rect16 picked_rect;
    toolbox::Point16 grab;
    toolbox::Rect16 limit;
    toolbox::Rect16 slop;
};

struct Layout_Editor {
    plat::Window window = plat::kNoWindow;
    model::OffscreenRef window_port;  // on the window's surface
    model::OffscreenRef composition;  // the composed plan
    model::RegionRef work;
    Layout_Picture frame, gravel, backdrop, filter, heater;
    // The first active_count items are on the plan in drawing order (the last is topmost); the
    // removed ones follow.
    std::vector<Layout_Item> items;
    i16 active_count = 0;
    u8 delete_request = 0;
    // For the hit tests of a press, stored when the window is created.
    plat::Rect floor_area;
    plat::Rect backdrop_strip;
    Layout_Mouse mouse;
};

// The one editor (empty while closed).
Layout_Editor& layout_editor();

// Marks kept for as long as the engine library is loaded; they only ever go from 0 to 1, and
// closing the editor leaves them.
struct Layout_Marks {
    // The user removed the tank's own gravel, in any opening of the editor.
    u8 Gravel_Removed_Once = 0;
    // A gravel drag ended while Gravel_Removed_Once was set.
    u32 Backdrop_Pictures_Stale = 0;
};
Layout_Marks& layout_marks();

// The plan rectangle of a tank object at (left h, width w, depth d), its top view of frame P, in
// area A: across, tank x scaled onto A's width; down, depth 0 at A's top and 400 at its bottom,
// the miniature's bottom marking its depth; it keeps the picture's proportions and stays in A.
// A picture or tank without width or height gives a miniature of the fallback size.
toolbox::Rect16 Map_To_Layout_Rect(i16 h, i16 w, i16 d, const toolbox::Rect16& P,
                                   const toolbox::Rect16& A);

// Sets the editor up for `window` from the open tank: window port, composition, pictures and
// items, then shows the plan. 0, or the status for stop alert 1048 (18 no offscreen, 3 an item
// without its type header or id, or the picture loader's).
i16 Init_Layout_Editor(plat::Window window);
// Frees every picture, port, region and item of the editor (nothing of the tank); counts 0.
void Free_Layout_Editor();

void Compose_Layout(toolbox::Offscreen_Port* composition);
void Show_Layout();
// Redraws area `r` of the plan after the drawing order or an item's place changed, and shows it.
void Recompose_Layout_Area(toolbox::Rect16 r);
// Copies the damaged area of the composition onto the window.
void Paint_Layout_Area(const plat::Bounds& area);

// The gestures. Each runs one step of its target for the mouse state's phase at `point`.
void Drag_Floor_Item(toolbox::Point16 point);
// False when the tank has no gravel of its own, true when it is removed; otherwise whether the
// user removed the tank's own gravel in any opening of the editor (Gravel_Removed_Once).
bool Drag_Layout_Gravel(toolbox::Point16 point);
void Drag_Layout_Backdrop(toolbox::Point16 point);
// Ends a drag: the mouse state goes back to idle.
void Reset_Layout_Mouse();
void Toggle_Layout_Delete();

// Whether the point lies in the rectangle, its left and top edges inside, right and bottom out.
bool Layout_Point_In(const toolbox::Rect16& r, toolbox::Point16 p);

}  // namespace presentation
