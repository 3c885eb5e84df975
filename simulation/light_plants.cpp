// Plant processes, lamp switches and the light timer.
#include "simulation/light_plants.h"

#include "model/notices.h"
#include "model/tank_setters.h"
#include "model/world.h"
#include "model/world_services.h"
#include "simulation/catching_up.h"
#include "simulation/numerics.h"
#include "simulation/process_registry.h"
#include "simulation/sim_host.h"
#include "simulation/water_setters.h"
#include "toolbox/clock.h"

using toolbox::Get_Current_Seconds;
using toolbox::Play_Sound;
using toolbox::Rect16;
using toolbox::Report_Error;

namespace sim {

using model::Light_Record;
using model::Plant_Record;
using model::Post_Refresh_Notice;
using model::Process_Entry;
using model::Redraw_Tank_Area;
using model::Set_Light_Record;
using model::Set_Water_Nitric_Acid;
using model::Switch_Light;
using model::Take_Light_Elapsed;
using model::World;
using model::world;

namespace {

// Turns lit and dark time into changes of the water for each plant and runs the lamp's timer.
// Plant_Process charges one plant for its entry's minutes under the present lamp, while
// Apply_Light_Switch charges all plants for the period that a switch ends. Light_Timer_Tick finds
// out whether a switch is due, and Light_Timer_Step works out the phase and goes through
// Apply_Light_Switch. All of them share the world's light and water records, so a changed record
// is stored before other code reads it.
constexpr double kMinutesPerDay = 1440.0;
// Per unit of plant rate and day.
constexpr double kOxygenPerDay = 0.1;
constexpr double kNitricPerDay = 0.025;
constexpr double kCarbonDioxidePerDay = 0.01;
// An hour of simulated time in wall-clock seconds at speed 1, times 10 (the timer keeps the
// speed times 10).
constexpr u64 kHourTimesTen = 36000;
// Change codes of the light's notices.
constexpr u16 kChangeLamp = 2712;
constexpr u16 kChangeLight = 2709;
constexpr i16 kTimerRefusedCode = 2;

// A rate of 20 over 720 minutes gives 10, which the oxygen effect turns into a change of 1.0.
double day_share(u32 minutes, double rate) {
    return static_cast<double>(minutes) * rate / kMinutesPerDay;
}

// Wall-clock seconds of a lit or dark period; 0 when the timer cannot run.
u64 period_seconds(const Light_Record& light, bool lit) {
    const i16 hours = lit ? light.lit_hours : light.dark_hours;
    // Past this check the result is at least 1, since 36000 divided by the largest i16 still gives
    // 1. So 0 can only mean that the timer cannot run.
    if (hours < 1 || light.speed_tenths < 1) return 0;
    // 12 hours at speed 2 (20 tenths) are 12 * 36000 / 20 = 21600 seconds.
    return static_cast<u64>(hours) * kHourTimesTen / static_cast<u64>(light.speed_tenths);
}

void stop_timer() {
    Light_Record light = world().light;
    light.timer_on = 0;
    Set_Light_Record(light);
}

}  // namespace

double Plant_Rate(i16 plant) {
    const Plant_Record* p = world().plants.get(plant);
    if (!p) return 0.0;
    const Rect16& r = p->picture_rect;
    // In 32 bits: the product of two 16-bit sides does not fit 16.
    const i32 area = (static_cast<i32>(r.bottom) - r.top) * (static_cast<i32>(r.right) - r.left);
    // A picture of 50 by 40 pixels gives a rate of 2.0.
    return area / 1000.0;
}

i16 Plant_Oxygen_Effect(i16, u32 minutes, u8 lamp, double rate) {
    const double change = day_share(minutes, rate) * kOxygenPerDay;
    Set_Water_O2(world().water.oxygen + (lamp ? change : -change));
    return 0;
}

i16 Plant_Nitric_Effect(i16, u32 minutes, u8 lamp, double rate) {
    // In the dark the nitric acid stays as it is; oxygen and carbon dioxide change in both states.
    if (lamp) {
        Set_Water_Nitric_Acid(world().water.nitric_acid - day_share(minutes, rate) * kNitricPerDay);
    }
    return 0;
}

i16 Plant_CO2_Effect(u32 minutes, u8 lamp, double rate) {
    const double change = day_share(minutes, rate) * kCarbonDioxidePerDay;
    if (change == 0.0) return -1;
    Set_Water_CO2(world().water.carbon_dioxide + (lamp ? -change : change));
    return 0;
}

i16 Plant_Process(u32 minutes, i16, Process_Entry& entry) {
    const i16 plant = entry.index;
    const double rate = Plant_Rate(plant);
    if (rate == 0.0) return kStepNotDue;
    const u8 lamp = world().light.lamp_on;
    Plant_Oxygen_Effect(plant, minutes, lamp, rate);
    Plant_Nitric_Effect(plant, minutes, lamp, rate);
    if (Plant_CO2_Effect(minutes, lamp, rate) != 0) return kStepNotDue;
    // Called for moving the switch stamp, not for its result: the next lamp switch must not count
    // these minutes again.
    Take_Light_Elapsed();
    return kStepRan;
}

void Apply_Plant_Light_Effects(u32 minutes, u8 lamp) {
    const World& w = world();
    for (i16 plant = 0; plant < w.plants.count(); ++plant) {
        const double rate = Plant_Rate(plant);
        Plant_Oxygen_Effect(plant, minutes, lamp, rate);
        Plant_Nitric_Effect(plant, minutes, lamp, rate);
        Plant_CO2_Effect(minutes, lamp, rate);
    }
}

i16 Apply_Light_Switch(u8 lamp) {
    // Goes in as the new state and comes back as the state of the period just ended, which the
    // plants' effects need.
    u8 previous = lamp;
    const u32 minutes = Switch_Light(previous);
    if (minutes == 0) return -1;
    Apply_Plant_Light_Effects(minutes, previous);
    return 0;
}

i16 Light_Timer_Tick(u32 time) {
    const Light_Record& light = world().light;
    if (period_seconds(light, true) == 0 || period_seconds(light, false) == 0) {
        stop_timer();
        return 0;
    }
    if (light.next_switch <= time) Light_Timer_Step(time);
    return 0;
}

void Light_Timer_Step(u32 time) {
    Light_Record light = world().light;
    const u64 lit = period_seconds(light, true);
    const u64 dark = period_seconds(light, false);
    if (lit == 0 || dark == 0) {
        stop_timer();
        return;
    }
    // Counted in 64 bits; whole lit-and-dark cycles leave the phase as it is.
    u64 next = light.next_switch;
    if (next < time) next += (time - next) / (lit + dark) * (lit + dark);
    u8 phase = light.timer_phase;
    // The next switch ends the present phase, so each pass flips the phase and adds the new one's
    // length. With lit 100, dark 50, a lit phase ending at 1000 and time 1420, two cycles are
    // skipped to 1300, then dark ends at 1350 and lit at 1450.
    while (next <= time) {
        phase = phase ? 0 : 1;
        next += phase ? lit : dark;
    }
    Apply_Light_Switch(phase);
    // Read again because the switch may have changed the record; storing the copy from the start
    // would undo that.
    light = world().light;
    light.timer_phase = phase;
    light.next_switch = static_cast<u32>(std::min<u64>(next, UINT32_MAX));
    light.lamp_on = phase;
    Set_Light_Record(light);
    if (catching_up()) return;
    Play_Sound(kLampSound);
    const World& w = world();
    Redraw_Tank_Area(w.aquarium.tank_rect);
    // Bare refreshes: the toolbar and the light and feeder dialogs read the light again.
    Post_Refresh_Notice(kChangeLamp);
    Post_Refresh_Notice(kChangeLight);
}

i16 Set_Light_Timer(bool on) {
    World& w = world();
    // Rounded to the nearest tenth: a speed of 1.25 gives 13.
    const double tenths = std::trunc(w.aquarium.speed * 10.0 + 0.5);
    // Written as a negated comparison so that a speed that is not a number is refused too.
    if (on && !(tenths >= 1.0)) {
        Report_Error(kAlertTimerRefused, kTimerRefusedCode, 0);
        return 0;
    }
    Light_Record light = w.light;
    // With an hour count below 1 the timer is stored as off without an alert, and the result is
    // still 1.
    light.timer_on = on && light.lit_hours >= 1 && light.dark_hours >= 1;
    if (light.timer_on) {
        light.speed_tenths = static_cast<i16>(std::min(tenths, 32767.0));
        // The timer takes over the lamp's present state, so starting it switches nothing; the
        // first change comes after one full period.
        light.timer_phase = light.lamp_on;
        const u64 next = Get_Current_Seconds() + period_seconds(light, light.lamp_on);
        light.next_switch = static_cast<u32>(std::min<u64>(next, UINT32_MAX));
    }
    Set_Light_Record(light);
    return 1;
}

}  // namespace sim
