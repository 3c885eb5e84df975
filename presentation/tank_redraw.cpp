// The tank redraw: layers in a fixed order, each limited to the changed region.
#include "presentation/tank_redraw.h"

#include "model/world_services.h"
#include "presentation/compositing.h"
#include "presentation/display_flags.h"
#include "presentation/name_labels.h"
#include "presentation/still_layer.h"
#include "presentation/tank_off_screen.h"
#include "presentation/tank_world.h"
#include "simulation/fish_traits.h"
#include "toolbox/draw/copy_bits.h"
#include "toolbox/draw/geometry.h"
#include "toolbox/draw/offscreen.h"
#include "toolbox/draw/port.h"
#include "toolbox/draw/region.h"

using sim::Is_Fish_Species_3400;

using model::kSceneBackground;
using model::kSceneFish;
using model::RegionRef;
using model::Scene_Object;
using model::SceneList;
using model::Set_Tank_Picture_Services;
using model::TankPictureServices;
using model::World;
using model::world;
using toolbox::BlackOnWhiteScope;
using toolbox::Clip_To_Rect;
using toolbox::Copy_Offscreen_Bits;
using toolbox::CurrentPortScope;
using toolbox::Dispose_Region;
using toolbox::Drawing_Port;
using toolbox::Erase_Rect;
using toolbox::Erase_Region;
using toolbox::Fill_Offscreen;
using toolbox::Intersect_Rect;
using toolbox::kCopyOpaque;
using toolbox::New_Region;
using toolbox::Offscreen_Port;
using toolbox::Offset_Rect;
using toolbox::Offset_Region;
using toolbox::Point16;
using toolbox::Rect16;
using toolbox::Region;
using toolbox::Rgb48;
using toolbox::Set_Back_Color;
using toolbox::Set_Port;
using toolbox::Set_Port_Origin;
using toolbox::Set_Rect_Region;
using toolbox::Union_Region;

namespace presentation {

namespace {

// Rebuilds the tank image from layers, bottom to top, and copies it to the window port. A redraw
// needs the background object at scene position 0 and a Tank_Offscreen. It pulls fish back into
// the world, stops there if drawing is put off, and otherwise rebuilds the region's rectangles and
// copies through the same region. Window copies subtract the scroll offset held in the world's
// display state, which is zero outside full-screen mode. The model reaches these redraws through
// the service object installed at the end.
Offscreen_Port* background_picture() {
    const SceneList& scene = world().scene;
    if (scene.count() == 0 || scene[0].type != kSceneBackground) return nullptr;
    return scene[0].picture.get();
}

// Fish drawn from frames are kept inside the world by every redraw.
void clamp_fish_to_world(const Rect16& world_rect) {
    SceneList& scene = world().scene;
    // Starts at 1 because position 0 holds the background, which background_picture has already
    // checked before this runs.
    for (i16 i = 1; i < scene.count(); ++i) {
        Scene_Object& object = scene[i];
        if (object.type == kSceneFish && object.pose != model::kHiddenPose &&
            !Is_Fish_Species_3400(object.index))
            Clamp_Rect_To_World(world_rect, object.rect);
    }
}

// Made on first use and then kept in the display state, so later whole-tank redraws work on the
// same layer.
StillLayer& still_layer() {
    model::StillLayerRef& layer = world().display.still_layer;
    if (!layer) layer = std::make_shared<StillLayer>();
    return *layer;
}

// Every layer of one rectangle of the tank, each clipped to it; in a redraw of the whole tank the
// still layer stands for the background and the objects that stood still.
void rebuild_rect(const Rect16& area, Offscreen_Port* background, Offscreen_Port* tank,
                  bool whole_tank) {
    const World& w = world();
    // The still layer is tried only for a whole-tank redraw. When draw_tank returns false, the
    // layers are drawn one by one as for a partial redraw.
    if (!whole_tank || !still_layer().draw_tank(background, tank)) {
        // The opaque copy wipes the old pixels of the area, so it must come before the food and
        // sprites, which are drawn over it.
        Copy_Offscreen_Bits(background->pixel_map, tank->pixel_map, &area, &area, kCopyOpaque,
                            nullptr);
        Draw_Food_Pieces_In_Rect(w.food_pieces.count(), area, nullptr, tank);
        Draw_Sprites_Above(0, area, nullptr, tank);
    }
    // Outside the branch above, since dropped items are drawn anew on both paths.
    Draw_Dropped_Items_Over(area, nullptr, tank);
    // The shade comes last so that it falls on all the layers below it.
    if (w.light.lamp_on == 0) {
        const Region shade = New_Region();
        Set_Rect_Region(shade, &area);
        Fill_Offscreen(tank, shade);
        Dispose_Region(shade);
    }
}

Point16 scroll_offset() {
    return Display_Flags().full_screen != 0 ? world().display.scroll_origin : Point16{};
}

}  // namespace

// Shifts the rectangle without resizing it: in a world 300 high, top 280 and bottom 320 become 260
// and 300. The bottom and right tests run last and win, so a rectangle taller than the world ends
// at its bottom edge with a negative top.
void Clamp_Rect_To_World(const Rect16& world_rect, Rect16& rect) {
    auto shift = [&](i16 dh, i16 dv) { Offset_Rect(&rect, dh, dv); };
    if (rect.top < 0) shift(0, static_cast<i16>(-rect.top));
    if (rect.left < 0) shift(static_cast<i16>(-rect.left), 0);
    if (rect.bottom > world_rect.bottom)
        shift(0, static_cast<i16>(world_rect.bottom - rect.bottom));
    if (rect.right > world_rect.right) shift(static_cast<i16>(world_rect.right - rect.right), 0);
}

i16 Redraw_Tank_Region(Region region) {
    Offscreen_Port* background = background_picture();
    Offscreen_Port* tank = Tank_Offscreen();
    if (background == nullptr || tank == nullptr) return -1;
    const CurrentPortScope keep(tank);
    const BlackOnWhiteScope colours;
    const Rect16 world_rect = tank->port_rect;
    clamp_fish_to_world(world_rect);
    // Comes after the clamping, so fish positions are corrected even when nothing is drawn.
    // Putting off counts as success; Catch_Up_Tank_Picture rebuilds the whole tank later.
    if (Put_Off_Tank_Drawing()) return 0;
    if (region == nullptr || !region->handle) {
        rebuild_rect(world_rect, background, tank, true);
    } else {
        // Each rectangle is cut to the tank and rebuilt by itself; one wholly outside is skipped.
        // A region that has a handle but no rectangles rebuilds nothing, unlike a null region,
        // which means the whole tank.
        for (const plat::Rect& r : region->handle->rects()) {
            const Rect16 area{static_cast<i16>(r.top), static_cast<i16>(r.left),
                              static_cast<i16>(r.bottom), static_cast<i16>(r.right)};
            Rect16 inside;
            if (Intersect_Rect(&area, &world_rect, &inside))
                rebuild_rect(inside, background, tank, false);
        }
    }
    // Without a window port the offscreen is still brought up to date and the result is still 0.
    if (Offscreen_Port* port = Tank_Window_Port()) Copy_Tank_To_Window(port, region);
    return 0;
}

void Catch_Up_Tank_Picture() {
    if (Take_Up_Put_Off_Drawing()) Redraw_Tank_Region(nullptr);
}

void Redraw_Tank_Rect(const Rect16& area) {
    const Region region = New_Region();
    Set_Rect_Region(region, &area);
    Redraw_Tank_Region(region);
    Dispose_Region(region);
}

void Copy_Tank_To_Window(Offscreen_Port* port, Region region) {
    Offscreen_Port* tank = Tank_Offscreen();
    if (port == nullptr || tank == nullptr) return;
    const CurrentPortScope keep(port);
    const BlackOnWhiteScope colours;
    // The full-screen scroll offset moves the tank up and left in the window.
    const Point16 offset = scroll_offset();
    Rect16 onto = tank->port_rect;
    // With a scroll offset of h 40 and v 20, the tank's point at h 100, v 50 lands at h 60, v 30
    // of the port.
    Offset_Rect(&onto, static_cast<i16>(-offset.h), static_cast<i16>(-offset.v));
    Region mask = nullptr;
    if (region != nullptr) {
        // The mask is a copy, so the caller's region stays where it is. It must shift by the same
        // offset as the target rectangle, or it would let through the wrong part of the picture.
        mask = New_Region();
        Union_Region(region, mask, mask);
        Offset_Region(mask, static_cast<i16>(-offset.h), static_cast<i16>(-offset.v));
    }
    Copy_Offscreen_Bits(tank->pixel_map, port->pixel_map, &tank->port_rect, &onto, kCopyOpaque,
                        mask);
    if (mask != nullptr) Dispose_Region(mask);
    if (Display_Flags().names_shown != 0) Draw_All_Name_Labels(Tank_Window_Port());
}

void Redraw_Tank_Scrolled(Offscreen_Port* port, Region region) {
    if (port == nullptr) return;
    if (Display_Flags().full_screen != 0) {
        const CurrentPortScope keep(port);
        const Rgb48 black{}, white{0xFFFF, 0xFFFF, 0xFFFF};
        // Erasing paints in the background colour, so it is black only for the erase and set to
        // white again afterwards.
        Set_Back_Color(&black);
        if (region != nullptr)
            Erase_Region(region);
        else
            Erase_Rect(&port->port_rect);
        Set_Back_Color(&white);
    }
    Copy_Tank_To_Window(port, region);
}

void Set_Tank_Port_Origin() {
    Offscreen_Port* port = Tank_Window_Port();
    if (port == nullptr) return;
    // No scope restores the earlier port here: the window port stays current for the caller.
    Set_Port(port);
    const Point16 offset = scroll_offset();
    Set_Port_Origin(offset.h, offset.v);
    // Called for the clip it sets; the returned rectangle is not needed.
    if (Display_Flags().full_screen != 0) Get_World_Origin_Scrolled(port);
}

Rect16 Get_World_Origin(const Drawing_Port* port) {
    return port->port_rect;
}

Rect16 Get_World_Origin_Scrolled(const Drawing_Port* port) {
    const Point16 offset = world().display.scroll_origin;
    // The tank's bottom and right serve as its height and width. With the port at 0, 0, an offset
    // of h 40, v 20 and a tank 500 wide and 300 high, the result is top -20, left -40, bottom 280,
    // right 460.
    const Rect16 tank = world().aquarium.tank_rect;
    const auto top = static_cast<i16>(port->port_rect.top - offset.v);
    const auto left = static_cast<i16>(port->port_rect.left - offset.h);
    const Rect16 r{top, left, static_cast<i16>(top + tank.bottom),
                   static_cast<i16>(left + tank.right)};
    // Clips the current port, which need not be `port`, so callers must make the right one current
    // first.
    Clip_To_Rect(&r);
    return r;
}

void Install_Tank_Redraw_Services() {
    // The model's regions and redraws are the tank picture's.
    class TankPicture : public TankPictureServices {
      public:
        RegionRef new_region() override { return RegionRef(New_Region(), &Dispose_Region); }
        void redraw_tank_area(const Rect16& area) override { Redraw_Tank_Rect(area); }
    };
    // Static, because the model is handed only a pointer to it.
    static TankPicture picture;
    Set_Tank_Picture_Services(&picture);
}

}  // namespace presentation
