/*
 * Works out how long fish rest between breedings and how many young a clutch yields. The two
 * interval functions change the caller's value in place, stretching it by factors or setting it to
 * 0 to stop breeding, and read the tank, water and light from the shared world. The hatch count
 * starts from the species' survival chance and is cut further for clutches not carried in a mouth.
 */
#include "simulation/staged/breeding_rules.h"

#include <cmath>

#include "model/world.h"
#include "simulation/breeding/crowding.h"
#include "simulation/numerics.h"
#include "simulation/staged/guard_records.h"
#include "simulation/staged/stage_table.h"

using toolbox::Rect16;

namespace sim {

using model::Egg_Record;
using model::Fish_Record;
using model::Light_Record;
using model::Species_Record;
using model::World;
using model::world;

namespace {

constexpr i16 kAdult = 3;

u32 scaled(u32 interval, double factor) {
    return sim::trunc_u32(interval * factor);
}

}  // namespace

// The tank holds area / 200000 - 1 adults at the normal pace. A tank of 1000 by 800 has room for
// 3: up to 2 adults change nothing, 3 stretch the interval by 1.5, 4 by 2, 5 by 4, and 6 or more
// stop breeding.
void Staged_Breeding_Interval(u32& interval) {
    const World& w = world();
    i64 adults = 0;
    for (i16 i = 0; i < w.fish.count(); ++i) {
        const Fish_Record& f = w.fish[i];
        if (f.death_time == 0 && f.life_stage == kAdult && Is_Species_3400(f.species)) ++adults;
    }
    const Rect16& tank = w.aquarium.tank_rect;
    const i64 area = i64{tank.bottom - tank.top} * (tank.right - tank.left);
    const i64 room = area / 200000 - 1;
    if (adults < room) return;
    if (adults == room) {
        interval = scaled(interval, 1.5);
    } else if (adults == room + 1) {
        interval = scaled(interval, 2.0);
    } else if (adults == room + 2) {
        interval = scaled(interval, 4.0);
    } else {
        interval = 0;
    }
}

void Breeding_Temperature_Factor(u32& interval) {
    const World& w = world();
    const double t = w.water.temperature;
    if (t <= 18.0 || t >= 35.0) {
        interval = 0;
        return;
    }
    // Between 25 and 28 degrees the interval is unchanged; each degree outside adds 30 percent, so
    // 20 degrees gives a factor of 2.5 and 30 degrees 1.6.
    if (t <= 25.0) {
        interval = scaled(interval, 1.0 + (25.0 - t) * 0.3);
    } else if (t >= 28.0) {
        interval = scaled(interval, 1.0 + (t - 28.0) * 0.3);
    }
    const Light_Record& light = w.light;
    // The light acts on top of the temperature factor. With the timer, 12 lit and 12 dark hours
    // double the interval (144 > 120), 14 and 10 leave it alone (120 against 140), and fewer lit
    // than dark hours stop breeding.
    if (light.timer_on) {
        if (light.lit_hours < light.dark_hours) {
            interval = 0;
        } else if (12 * i32{light.dark_hours} > 10 * i32{light.lit_hours}) {
            interval = scaled(interval, 2.0);
        }
    } else if (light.lamp_on) {
        interval = scaled(interval, 2.0);
    } else {
        interval = 0;
    }
}

// With 20 eggs and a chance of 80, a clutch in the mouth gives 16 young; any other gives 8, which
// crowding may then reduce. A species that is not found gives 0.
i16 Staged_Hatch_Count(i16 egg) {
    const World& w = world();
    const Egg_Record& e = w.eggs[egg];
    const Species_Record* species = w.species.get(e.species);
    double rate = species ? species->breed.livingChance * 0.01 : 0.0;
    const bool in_mouth = e.guard_state == kInMouth;
    if (!in_mouth) rate /= 2;
    i16 young = static_cast<i16>(sim::round_i32(e.count * rate));
    if (!in_mouth && young > 0) Reduce_Count_By_Crowding(young);
    return young < 0 ? 0 : young;
}

}  // namespace sim
