// The layout editor's plan: setting it up from the tank, mapping tank places onto it, composing
// and showing it.
#include "presentation/layout_editor.h"

#include <cmath>

#include "model/aquarium_file_source.h"
#include "model/item_access.h"
#include "model/world.h"
#include "presentation/layout_presets.h"
#include "toolbox/draw/busy_cursor.h"
#include "toolbox/draw/copy_bits.h"
#include "toolbox/draw/geometry.h"
#include "toolbox/draw/offscreen.h"
#include "toolbox/draw/picture_offscreen.h"
#include "toolbox/draw/region.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "toolbox/result_codes.h"

using toolbox::CurrentResFile;
using toolbox::Four_CC;
using toolbox::Get_Res_Id;
using toolbox::kCodeOutOfMemory;
using toolbox::Load_Res_By_Name;
using toolbox::Mem_Handle;
using toolbox::Rect16;
using toolbox::Release_Res;
using toolbox::Res_Type;

using model::Get_Accessory_Id;
using model::Get_Plant_Type_Name_Of;
using model::kSceneAccessory;
using model::kScenePlant;
using model::Name255;
using model::OffscreenRef;
using model::Open_Aquarium_File;
using model::Plant_Record;
using model::RegionRef;
using model::Scene_Object;
using model::World;
using model::world;
using toolbox::Attach_Port_To_Dib;
using toolbox::Attach_Port_To_Window;
using toolbox::Copy_Offscreen;
using toolbox::Copy_Offscreen_Bits;
using toolbox::CurrentPortScope;
using toolbox::Dispose_Offscreen;
using toolbox::Dispose_Region;
using toolbox::Intersect_Rect;
using toolbox::kCopyOpaque;
using toolbox::kCopyTransparent;
using toolbox::kMsgPictureMissing;
using toolbox::Load_Picture_Offscreen;
using toolbox::New_Offscreen;
using toolbox::New_Region;
using toolbox::Offscreen_Port;
using toolbox::Point16;
using toolbox::Region;
using toolbox::Set_Rect_Region;
using toolbox::Spin_Busy_Cursor;
using toolbox::Start_Busy_Cursor;
using toolbox::Stop_Busy_Cursor;
using toolbox::Union_Rect;

namespace presentation {

namespace {

// Holds one shared editor state and turns the tank's scene into a plan seen from above. Set-up
// makes two ports of the window's size, loads the top views and maps each tank place to a plan
// rectangle. Everything is painted back to front into the composition, and the window only ever
// receives copies of it. After a change a part can be recomposed alone, while a repaint just
// copies again. Set-up must succeed before the plan is complete, and freeing resets the state to
// empty.
constexpr Res_Type kPictType = Four_CC("PICT");
constexpr Res_Type kTopViewType = Four_CC("BADP");
constexpr Res_Type kPlantTopViewType = Four_CC("PLDP");
constexpr Res_Type kAccessoryTopViewType = Four_CC("ACDP");
constexpr Res_Type kPlantHeaderType = Four_CC("PlTH");
constexpr i16 kFramePicture = 2000;
constexpr i16 kFilterTopView = 400;
constexpr i16 kHeaterTopView = 1000;
constexpr i16 kOwnGravelTopView = 4020;
constexpr i16 kOwnBackdropTopView = 4011;
constexpr i16 kBusyFrames = 8;
constexpr i16 kBusyFirstCursor = 1000;
constexpr i16 kMostItems = 770;
constexpr i16 kFallbackSize = 10;
// The depth that maps to the front edge of the plan's area; depth 0 is its back edge.
constexpr double kDeepest = 400.0;

i16 width_of(const Rect16& r) {
    return static_cast<i16>(r.right - r.left);
}
i16 height_of(const Rect16& r) {
    return static_cast<i16>(r.bottom - r.top);
}

Rect16 preset(i16 which) {
    Rect16 r;
    Layout_Rect_Preset(which, r);
    return r;
}

// Loads a picture resource into a new offscreen: 0 or the loader's code.
i16 load_picture(i16 id, Res_Type type, OffscreenRef& out) {
    Offscreen_Port* offscreen = nullptr;
    const i16 e = Load_Picture_Offscreen(id, type, &offscreen, nullptr);
    // A loader that reports success without an offscreen still counts as a missing picture. `out`
    // is assigned only on success.
    if (e != 0 || offscreen == nullptr) return e != 0 ? e : kMsgPictureMissing;
    out = OffscreenRef(offscreen, &Dispose_Offscreen);
    return 0;
}

// Makes an 8-bit port owned by `out`. Every failure becomes the out-of-memory code, whatever
// New_Offscreen returned.
i16 new_port(const Rect16& rect, OffscreenRef& out) {
    const CurrentPortScope keep;
    Offscreen_Port* port = nullptr;
    if (New_Offscreen(&port, 8, &rect) != 0 || port == nullptr) return kCodeOutOfMemory;
    out = OffscreenRef(port, &Dispose_Offscreen);
    return 0;
}

// An entry without a picture draws nothing, so callers need not test for one. A null mask copies
// the whole rectangle.
void copy_into(const Layout_Picture& entry, Offscreen_Port* target, i16 mode, Region mask) {
    if (entry.picture) Copy_Offscreen(entry.rect, entry.picture.get(), target, mode, mask);
}

// The id of the 'PlTH' named like the plant's type; -1 when there is none.
i16 find_plant_type_header(i16 plant) {
    Name255 name{};
    Get_Plant_Type_Name_Of(plant, name);
    Mem_Handle header = nullptr;
    if (Load_Res_By_Name(&header, kPlantHeaderType, name.data()) != 0 || header == nullptr)
        return -1;
    i16 id = -1;
    if (Get_Res_Id(&id, header) != 0) id = -1;
    // Only the id is wanted, so the header is released whether or not reading it worked.
    Release_Res(header);
    return id;
}

// The item of scene object `o` with its top view: 0, 3 without its header or id, or the loader's.
i16 make_item(const Scene_Object& o, const Rect16& floor, Layout_Item& item) {
    item.kind = o.type;
    item.object_index = o.index;
    item.state = kLayoutUntouched;
    const World& w = world();
    // Stays -1 when no header or id is found, which is reported below as a missing picture.
    i16 picture_id = -1;
    Res_Type type = kPlantTopViewType;
    if (o.type == kScenePlant) {
        const Plant_Record* plant = w.plants.get(o.index);
        if (plant == nullptr) return kMsgPictureMissing;
        item.object_id = plant->id;
        const i16 header = find_plant_type_header(o.index);
        // A top view has the id after its type's header: header 1200 leads to picture 1201.
        // Accessories follow the same rule with their own id.
        if (header != -1) picture_id = static_cast<i16>(header + 1);
    } else {
        type = kAccessoryTopViewType;
        const i16 id = Get_Accessory_Id(o.index);
        item.object_id = static_cast<u16>(id);
        if (id != -1) picture_id = static_cast<i16>(id + 1);
    }
    if (picture_id == -1) return kMsgPictureMissing;
    if (const i16 e = load_picture(picture_id, type, item.picture); e != 0) return e;
    // The picture must be loaded by now, since its proportions decide the height of the rectangle.
    item.rect =
        Map_To_Layout_Rect(o.rect.left, width_of(o.rect), o.depth, item.picture->port_rect, floor);
    return 0;
}

// Loads what is not an item: frame, gravel, backdrop, filter and heater. The composition must
// exist already, because the frame takes its size.
i16 load_fixed_pictures(Layout_Editor& ed) {
    ed.frame.rect = ed.composition->port_rect;
    if (const i16 e = load_picture(kFramePicture, kPictType, ed.frame.picture); e != 0) return e;
    ed.gravel.rect = preset(kLayoutFloorArea);
    // The tank's own gravel is tried first, and any failure falls back to the default view.
    // `present` is set only for the tank's own, and only a failed default ends the set-up.
    if (load_picture(kOwnGravelTopView, kTopViewType, ed.gravel.picture) == 0) {
        ed.gravel.present = 1;
    } else if (const i16 e = load_picture(kDefaultGravelTopView, kTopViewType, ed.gravel.picture);
               e != 0) {
        return e;
    }
    Spin_Busy_Cursor();
    ed.backdrop.rect = preset(kLayoutBackdropStrip);
    // A tank without its own backdrop is no error; the flag just keeps it out of the composition.
    ed.backdrop.present = load_picture(kOwnBackdropTopView, kTopViewType, ed.backdrop.picture) == 0;
    Spin_Busy_Cursor();
    // The filter and the heater stand on the back wall's line, across the floor's width.
    Rect16 area = preset(kLayoutFloorArea);
    // Moves the area up without changing its height, so the bottom must be computed while the old
    // top is still there. A floor from 60 to 260 with the strip at 10 becomes 10 to 210.
    area.bottom = static_cast<i16>(area.bottom - (area.top - ed.backdrop.rect.top));
    area.top = ed.backdrop.rect.top;
    const World& w = world();
    const std::pair<Layout_Picture*, std::pair<i16, Rect16>> equipment[] = {
        {&ed.filter, {kFilterTopView, w.filter.picture_rect}},
        {&ed.heater, {kHeaterTopView, w.heater.picture_rect}},
    };
    for (const auto& [entry, source] : equipment) {
        if (const i16 e = load_picture(source.first, kTopViewType, entry->picture); e != 0)
            return e;
        const Rect16& in_tank = source.second;
        entry->rect =
            Map_To_Layout_Rect(in_tank.left, width_of(in_tank), 0, entry->picture->port_rect, area);
        Spin_Busy_Cursor();
    }
    return 0;
}

// Copies rect `r` of the composition onto the window (a window takes only whole source rects).
void show_part(const Layout_Editor& ed, const Rect16& r) {
    Rect16 part;
    // Both ports have the same size and origin, so one clipped rectangle serves as source and
    // target. An area wholly outside copies nothing.
    if (Intersect_Rect(&r, &ed.composition->port_rect, &part))
        Copy_Offscreen_Bits(ed.composition->pixel_map, ed.window_port->pixel_map, &part, &part,
                            kCopyOpaque, nullptr);
}

i16 set_up(Layout_Editor& ed, plat::Window window) {
    const auto client = plat::bounds_of(window).value_or(plat::Bounds{});
    // Both ports are made from this one rectangle. A window without bounds gives an empty one.
    const Rect16 rect{0, 0, static_cast<i16>(client.height), static_cast<i16>(client.width)};
    ed.window = window;
    ed.work = RegionRef(New_Region(), &Dispose_Region);
    // The editor object is reused, so items of an earlier set-up must go before new ones are
    // added.
    ed.items.clear();
    ed.active_count = 0;
    ed.delete_request = 0;
    if (new_port(rect, ed.window_port) != 0 || new_port(rect, ed.composition) != 0 || !ed.work)
        return kCodeOutOfMemory;
    Attach_Port_To_Window(ed.window_port.get(), plat::surface_target(window));
    // The composition gets a DIB of its own while the window port is tied to the window's surface,
    // so painting stays unseen until it is copied.
    if (Attach_Port_To_Dib(ed.composition.get()) != 0) return kCodeOutOfMemory;
    Spin_Busy_Cursor();
    if (const i16 e = load_fixed_pictures(ed); e != 0) return e;
    const World& w = world();
    // Entry 0 of the scene is skipped. The scene's order becomes the items' painting order.
    for (i16 i = 1; i < w.scene.count(); ++i) {
        Spin_Busy_Cursor();
        const Scene_Object& o = w.scene[i];
        if (o.type != kScenePlant && o.type != kSceneAccessory) continue;
        Layout_Item item;
        // One item without a top view ends the whole set-up with its code.
        if (const i16 e = make_item(o, ed.gravel.rect, item); e != 0) return e;
        // At 770 items the list is full. Later objects are still made and then dropped, so an
        // error among them ends the set-up too.
        if (ed.items.size() >= static_cast<size_t>(kMostItems)) continue;
        ed.items.push_back(std::move(item));
        ed.active_count = static_cast<i16>(ed.items.size());
    }
    Compose_Layout(ed.composition.get());
    Show_Layout();
    return 0;
}

}  // namespace

// One editor for the whole program, made on the first call. Freeing assigns a new value to it, so
// references to the object itself stay valid.
Layout_Editor& layout_editor() {
    static Layout_Editor editor;
    return editor;
}

// Kept apart from the editor, so Free_Layout_Editor leaves the marks as they are.
Layout_Marks& layout_marks() {
    static Layout_Marks marks;
    return marks;
}

// Left and top belong to the rectangle, right and bottom do not: with left 10 and right 20, 10 is
// inside and 20 outside.
bool Layout_Point_In(const Rect16& r, Point16 p) {
    return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

// Scales place h, width w and depth d into area A, with the height following the proportions of
// picture P. In a tank 800 wide and an area 400 wide and 200 high with top 100 and left 0, h 200,
// w 100, d 200 and a 100 by 60 picture give 50 by 30 pixels, top 170, left 100, bottom 200, right
// 150.
Rect16 Map_To_Layout_Rect(i16 h, i16 w, i16 d, const Rect16& P, const Rect16& A) {
    const i32 area_h = height_of(A);
    const i32 area_w = width_of(A);
    const i32 tank_w = world().aquarium.tank_rect.right;
    // A tank without width gives factor 0 instead of a division by zero; the size then falls back
    // to 10.
    const double fx = tank_w > 0 ? static_cast<double>(area_w) / tank_w : 0.0;
    const double fy = area_h / kDeepest;
    i32 mw = static_cast<i32>(std::trunc(w * fx));
    // A top view without width or height cannot give the proportion: the fallback size instead.
    const i32 picture_w = width_of(P);
    const i32 picture_h = height_of(P);
    i32 mh = picture_w > 0 && picture_h > 0
                 ? static_cast<i32>(std::trunc(static_cast<double>(mw) / picture_w * picture_h))
                 : kFallbackSize;
    // Small objects can truncate to 0 pixels. The height was taken from the width before this, so
    // each is replaced on its own.
    if (mh <= 0) mh = kFallbackSize;
    if (mw <= 0) mw = kFallbackSize;
    // Comes after the fallback, so the limit holds for that size too: an oversized picture ends 3
    // pixels short of the area.
    if (mh >= area_h) mh = area_h - 3;
    if (mw >= area_w) mw = area_w - 3;
    i32 bottom = static_cast<i32>(std::trunc(d * fy + A.top));
    // Near the back wall the picture would rise above the area, so it moves down until its top
    // lies on the edge.
    if (bottom - mh < A.top) bottom = A.top + mh;
    i32 left = static_cast<i32>(std::trunc(h * fx + A.left));
    // An overhang on the right shifts the picture left at full width: with the edge at 400 and
    // width 50, a left of 380 becomes 350.
    if (left + mw > A.right) left = A.right - mw;
    return {static_cast<i16>(bottom - mh), static_cast<i16>(left), static_cast<i16>(bottom),
            static_cast<i16>(left + mw)};
}

i16 Init_Layout_Editor(plat::Window window) {
    Start_Busy_Cursor(kBusyFrames, kBusyFirstCursor);
    Layout_Editor& ed = layout_editor();
    // The tank's pictures are found through the open-file chain from the aquarium file.
    const CurrentResFile current(Open_Aquarium_File());
    const i16 e = set_up(ed, window);
    // set_up returns its errors to this point, so the busy cursor is stopped on failure as well. A
    // failed set-up leaves what it had loaded in the editor until it is freed or set up again.
    Stop_Busy_Cursor();
    return e;
}

void Free_Layout_Editor() {
    // Replacing the state releases what its owning references held. The ports are null afterwards,
    // which makes showing, recomposing and painting return at once.
    layout_editor() = Layout_Editor{};
}

// Paints from back to front: the opaque layers first, then the transparent ones over them. The
// order must stay, as a later opaque copy would cover what lies below it.
void Compose_Layout(Offscreen_Port* composition) {
    Layout_Editor& ed = layout_editor();
    copy_into(ed.frame, composition, kCopyOpaque, nullptr);
    copy_into(ed.gravel, composition, kCopyOpaque, nullptr);
    // A backdrop marked as removed keeps its picture and is merely left out here.
    if (ed.backdrop.present && !ed.backdrop.removed)
        copy_into(ed.backdrop, composition, kCopyTransparent, nullptr);
    copy_into(ed.filter, composition, kCopyTransparent, nullptr);
    copy_into(ed.heater, composition, kCopyTransparent, nullptr);
    // List order is stacking order, so the last item lies on top of the others.
    for (i16 i = 0; i < ed.active_count; ++i) {
        const Layout_Item& item = ed.items[static_cast<size_t>(i)];
        Copy_Offscreen(item.rect, item.picture.get(), composition, kCopyTransparent, nullptr);
    }
}

void Show_Layout() {
    Layout_Editor& ed = layout_editor();
    if (!ed.composition || !ed.window_port) return;
    Copy_Offscreen(ed.window_port->port_rect, ed.composition.get(), ed.window_port.get(),
                   kCopyOpaque, nullptr);
}

// Repaints rectangle r of the composition and copies it to the window. `r` is taken by value
// because it grows at the end.
void Recompose_Layout_Area(Rect16 r) {
    Layout_Editor& ed = layout_editor();
    if (!ed.composition || !ed.window_port || !ed.work) return;
    Offscreen_Port* composition = ed.composition.get();
    const Region mask = ed.work.get();
    Set_Rect_Region(mask, &r);
    copy_into(ed.gravel, composition, kCopyOpaque, mask);
    // Narrows the one shared mask to the overlap of r and the entry, then draws. Entries that do
    // not touch r are skipped; each call sets the mask anew.
    const auto through_part = [&](const Rect16& rect, auto draw) {
        Rect16 part;
        if (!Intersect_Rect(&r, &rect, &part)) return;
        Set_Rect_Region(mask, &part);
        draw();
    };
    for (const Layout_Picture* entry : {&ed.heater, &ed.filter}) {
        through_part(entry->rect, [&] { copy_into(*entry, composition, kCopyTransparent, mask); });
    }
    // Stops before the last item, which is drawn separately below. Written as i + 1 so that an
    // empty list gives no turn.
    for (i16 i = 0; i + 1 < ed.active_count; ++i) {
        const Layout_Item& item = ed.items[static_cast<size_t>(i)];
        through_part(item.rect, [&] {
            Copy_Offscreen(item.rect, item.picture.get(), composition, kCopyTransparent, mask);
        });
    }
    if (ed.active_count > 0) {
        const Layout_Item& top = ed.items[static_cast<size_t>(ed.active_count - 1)];
        // Without a mask, the top item is painted whole even where it reaches beyond r.
        Copy_Offscreen(top.rect, top.picture.get(), composition, kCopyTransparent, nullptr);
        // The shown area must take in the whole top item: r from 100 to 150 both ways and an item
        // from 140 to 180 give 100 to 180.
        Union_Rect(&r, &top.rect, &r);
    }
    show_part(ed, r);
}

// Copies from the finished composition without redrawing anything, so changes must be composed
// first. Bounds become edges: x 10, y 20, width 30, height 40 give top 20, left 10, bottom 60,
// right 40.
void Paint_Layout_Area(const plat::Bounds& area) {
    Layout_Editor& ed = layout_editor();
    if (!ed.composition || !ed.window_port) return;
    const Rect16 r{static_cast<i16>(area.y), static_cast<i16>(area.x),
                   static_cast<i16>(area.y + area.height), static_cast<i16>(area.x + area.width)};
    show_part(ed, r);
}

}  // namespace presentation
