// The Tank_Offscreen, the Tank_Window_Port and the animation's work regions.
#include "presentation/tank_world.h"

#include "presentation/display_flags.h"
#include "toolbox/clock.h"
#include "toolbox/draw/engine_palette.h"
#include "toolbox/draw/geometry.h"
#include "toolbox/draw/offscreen.h"
#include "toolbox/draw/region.h"
#include "toolbox/errors.h"
#include "toolbox/result_codes.h"

using toolbox::Empty_Rect;
using toolbox::Get_Screen_Rect;
using toolbox::Get_Ticks;
using toolbox::kCodeOutOfMemory;
using toolbox::kCodeStopped;
using toolbox::Rect16;
using toolbox::Report_Error;

using model::OffscreenRef;
using model::RegionRef;
using model::TankDisplayState;
using model::World;
using model::world;
using toolbox::Attach_Port_To_Window;
using toolbox::CurrentPortScope;
using toolbox::Dispose_Offscreen;
using toolbox::Dispose_Region;
using toolbox::Init_Offscreen_Port;
using toolbox::New_Offscreen;
using toolbox::New_Region;
using toolbox::New_Top_Down_Offscreen;
using toolbox::Offscreen_Port;
using toolbox::Pixel_Map;
using toolbox::Port_Pixel_Map;

namespace presentation {

DisplayFlags& Display_Flags() {
    static DisplayFlags flags;
    return flags;
}

i16 Open_Tank_World() {
    World& w = world();
    const CurrentPortScope keep;
    Offscreen_Port* offscreen = nullptr;
    const Rect16 tank = w.aquarium.tank_rect;
    if (New_Top_Down_Offscreen(&offscreen, &tank) != 0 || offscreen == nullptr) {
        Report_Error(kAlertWorldFailed, kCodeOutOfMemory, 0);
        return kCodeStopped;
    }
    w.display.work_offscreen = OffscreenRef(offscreen, &Dispose_Offscreen);
    for (RegionRef& region : w.display.work_regions)
        region = RegionRef(New_Region(), &Dispose_Region);
    w.display.tick_clock = w.display.shuffle_stamp = Get_Ticks();
    return 0;
}

void Dispose_Animation_Regions() {
    TankDisplayState& display = world().display;
    display.work_regions.fill(nullptr);
    display.tick_clock = display.shuffle_stamp = 0;
}

Offscreen_Port* Tank_Offscreen() {
    return world().display.work_offscreen.get();
}

Offscreen_Port* Tank_Window_Port() {
    return world().display.window_port.get();
}

bool Attach_Tank_Window_Port(plat::SurfaceTarget* target) {
    World& w = world();
    if (!w.display.window_port) {
        // The port has the screen's size (the tank's where there is no display): the largest
        // area a tank window shows; its bounds carry the scroll position. It draws into the
        // window, so the picture an offscreen comes with is never used: it is made one pixel
        // large, and the port then takes its rectangle.
        const CurrentPortScope keep;
        Offscreen_Port* port = nullptr;
        const Rect16 pixel{0, 0, 1, 1};
        if (New_Offscreen(&port, 8, &pixel) != 0 || port == nullptr) return false;
        const Rect16 screen = Get_Screen_Rect();
        const Rect16 area = Empty_Rect(&screen) != 0 ? w.aquarium.tank_rect : screen;
        Init_Offscreen_Port(port, area.left, area.top, area.right, area.bottom);
        w.display.window_port = OffscreenRef(port, &Dispose_Offscreen);
    }
    Attach_Port_To_Window(w.display.window_port.get(), target);
    return true;
}

Rect16 Tank_Window_Bounds() {
    const Pixel_Map* map = Port_Pixel_Map(Tank_Window_Port());
    return map ? map->bounds : Rect16{};
}

void Set_Tank_Window_Bounds(const Rect16& bounds) {
    if (Pixel_Map* map = Port_Pixel_Map(Tank_Window_Port())) map->bounds = bounds;
}

}  // namespace presentation
