// Hunger, ageing, growth and metabolism of a fish.
#include "simulation/fish_life.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "model/fish_access.h"
#include "model/scene_list.h"
#include "model/world.h"
#include "simulation/catching_up.h"
#include "simulation/feeding.h"
#include "simulation/fish_damage.h"
#include "simulation/fish_looks.h"
#include "simulation/fish_traits.h"
#include "simulation/groups/broods.h"
#include "simulation/numerics.h"
#include "simulation/process_registry.h"
#include "simulation/sim_host.h"
#include "simulation/special/special_picks.h"
#include "simulation/special/tank_objects.h"
#include "simulation/staged/growth_stages.h"
#include "simulation/staged/predation.h"
#include "simulation/staged/relations.h"
#include "toolbox/random.h"

using toolbox::Get_Language;
using toolbox::Ranged_Random;
using toolbox::Rect16;
using toolbox::Report_Error;

namespace sim {

using model::ElevenDoubles;
using model::Find_Fish_Sprite_Handle;
using model::Fish_Condition;
using model::Fish_Record;
using model::Get_Fish_Grow_Info;
using model::Get_Fish_Speed_Info;
using model::Get_Species_Dead_Water_Effect;
using model::Get_Species_Live_Water_Effect;
using model::GrowInfo;
using model::kMoverFood;
using model::kNoIndex;
using model::Process_Entry;
using model::Scene_Object;
using model::Set_Fish_Age;
using model::Set_Fish_Condition;
using model::Set_Fish_Life_Stage;
using model::Set_Fish_Motion;
using model::Set_Fish_Size_Percent;
using model::Set_Fish_Stomach_Fill;
using model::Set_Water_Ammonia;
using model::Set_Water_Carbohydrate;
using model::Set_Water_Chlorine;
using model::Set_Water_Fat;
using model::Set_Water_Nitric_Acid;
using model::Set_Water_Protein;
using model::Set_Water_Vitamins;
using model::Species_Record;
using model::SpeedInfo;
using model::Water_Record;
using model::World;
using model::world;
using toolbox::Point16;

namespace {

Fish_Record& fish_at(i16 fish) {
    return world().fish[fish];
}

const Species_Record& species_of(i16 fish) {
    return world().species[fish_at(fish).species];
}

// The adult age: four fifths of the life span, truncated.
u32 adult_age(u32 life_span) {
    return sim::trunc_u32(0.8 * life_span);
}

void store_size(i16 fish, double vertical, double horizontal) {
    auto percent = [](double value) {
        const i32 p = sim::trunc_i32(value);
        return p < 0 || p > 100 ? 100 : p;
    };
    const u32 v = static_cast<u16>(percent(vertical));
    const u32 h = static_cast<u16>(percent(horizontal));
    Set_Fish_Size_Percent(fish, v | h << 16);
}

// One emission: value + minutes x (mass x factor) x 0.05 / 1440, through the setter.
double emission(u32 minutes, i32 mass, double factor) {
    return minutes * (mass * factor) * 0.05 / 1440.0;
}

// The power, stomach and speed updates on a fish's frame looked up once by the caller: the
// ageing runs them for every fish at every catch-up step, and the frame stays the same across
// them (they change the fish's condition and speeds, never its looks or size).
i16 update_power(i16 fish, u32 age, u32 life_span, const FishFrameSize& size);
i16 update_stomach_capacity(i16 fish, const FishFrameSize& size);
void update_speed(i16 fish, u32 age, u32 life_span, const FishFrameSize& size);

}  // namespace

i16 Hunger_Step(u32 minutes, Process_Entry& entry) {
    const i16 fish = entry.index;
    const u16 species_id = species_of(fish).id;
    if (Get_Language() == 1 && species_id == 10300) return 0;
    if (Is_Fish_Species_3400(fish) && fish_at(fish).growth_stage <= 3) return 0;

    i16 r = kStepNotDue;
    if (minutes >= 61 || catching_up()) {
        const Fish_Record& f = fish_at(fish);
        if (f.condition.eaten > 0) {
            r = Use_Stored_Food(fish, minutes);
        } else {
            const bool father = sim::is_mouth_brooding(f);
            if (father && minutes < 1440) return kStepNotDue;
            bool found_food = false;
            // A resting special creature does not look for food.
            if (!(species_id == 11000 && f.special_state != 0) && !catching_up()) {
                if (Scene_Object* object = Find_Fish_Sprite_Handle(fish)) {
                    if (!(object->mover & kMoverFood)) Go_To_Random_Food_Piece(*object);
                    found_food = (object->mover & kMoverFood) != 0;
                }
            }
            if (found_food) {
                r = kStepRan;
            } else {
                r = Starvation_Damage(fish, father ? sim::trunc_u32(minutes / 2.3) : minutes);
            }
        }
    }

    const Fish_Record& f = fish_at(fish);
    if (f.growth_stage >= 4 && f.hunting == 0 && f.mouth_clutch == kNoIndex && f.young_count <= 0 &&
        f.death_time == 0) {
        Roll_Hunting_Flag(fish);
    }
    return r;
}

i16 Use_Stored_Food(i16 fish, u32 minutes) {
    const Fish_Record& f = fish_at(fish);
    const i32 digested =
        sim::round_i32(static_cast<double>(f.condition.stomach_capacity) * minutes / 1080.0);
    if (digested < 1) return kStepNotDue;
    Set_Fish_Stomach_Fill(fish, static_cast<i16>(std::max<i32>(0, f.condition.eaten - digested)));
    return kStepRan;
}

i16 Starvation_Damage(i16 fish, u32 minutes) {
    const double d = minutes / 720.0 * 100.0;
    if (d > 5.0) return Damage_Fish(fish, d, kCauseStarvation);
    return kStepNotDue;
}

i16 Ageing_Step(u32 minutes, Process_Entry& entry) {
    if (minutes < 11 && !catching_up()) return kStepNotDue;
    const i16 fish = entry.index;
    World& w = world();
    Fish_Record& f = fish_at(fish);
    if (species_of(fish).id == 10400) {
        const u64 age = f.age;
        const u64 grown_age = 720000 + 4320 * static_cast<u64>(100 - f.condition.courage);
        if (grown_age > age && age + minutes >= grown_age) {
            if (!catching_up()) {
                f.grown = 1;
            } else if (!w.light.lamp_on || w.light.timer_on == 1) {
                const Rect16& tank = w.aquarium.tank_rect;
                const i16 h = Ranged_Random(static_cast<i16>(tank.left + 5),
                                            static_cast<i16>(tank.right - 100));
                Add_Tank_Object(10400, Point16{0, h}, 0);
            }
        }
    }
    Age_Fish(fish, minutes);
    Check_Brood_Leaving(fish);
    // A fish that died of old age has lost this entry with its others: report it removed, so
    // that nobody stamps an entry that is gone.
    return f.death_time != 0 ? kStepRemoved : kStepRan;
}

void Age_Fish(i16 fish, u32 minutes) {
    Fish_Record& f = fish_at(fish);
    const u32 previous = f.age;
    const u32 age = static_cast<u32>(std::min<u64>(u64{previous} + minutes, 0xFFFFFFFFu));
    Set_Fish_Age(fish, age);

    GrowInfo grow;
    Get_Fish_Grow_Info(fish, grow);
    const u32 adult = adult_age(grow.lifeSpan);
    if (age > adult) {
        if (age > grow.lifeSpan) {
            if (species_of(fish).id == 11200) {
                const i16 drained = Pick_Adult_10000_Fish();
                const double points = static_cast<double>(u64{minutes} * 20 / 60);
                if (drained != kNoIndex) {
                    Damage_Fish(drained, points, kCauseDrained);
                } else {
                    Damage_Fish(fish, points, kCauseOldAge);
                }
            } else {
                Damage_Fish(fish, static_cast<double>(u64{minutes} * 100 / 600), kCauseOldAge);
            }
        }
        Set_Fish_Life_Stage(fish, 3);
        store_size(fish, 100, 100);
    } else {
        Grow_Fish(fish, age);
    }
    // The stage word comes first: the stomach of a staged fish depends on it, and a loaded fish
    // has none yet.
    const bool staged = Is_Fish_Species_3400(fish);
    if (staged && Set_Fish_Growth_Stage(fish, Stage_From_Age(fish, age)) != 0) {
        Report_Error(1072, 2, 0);
    }
    const FishFrameSize size(fish);
    update_power(fish, age, grow.lifeSpan, size);
    update_speed(fish, age, grow.lifeSpan, size);
    // Every scene object of a fish takes the fish's colour variant or none, so the object of a
    // fish without one has none either: only a variant is set, sparing the search of the scene.
    if (f.life_stage == 3 && f.colour_variant != kNoIndex)
        Set_Fish_Colour_Variant(fish, f.colour_variant);

    if (staged) {
        const i32 leave_age = 47520 - 44 * f.condition.courage;
        if (f.carrier_fish != kNoIndex && age >= static_cast<u32>(leave_age)) {
            Young_Leaves_Mouth(fish);
        }
    }
}

void Grow_Fish(i16 fish, u32 age) {
    GrowInfo grow;
    Get_Fish_Grow_Info(fish, grow);
    // Signed: an adult start of 0 at an adult age of 0 becomes -1, not a wrapped 32-bit value.
    const i64 adult = adult_age(grow.lifeSpan);
    i64 start = grow.adultStart;
    if (start == adult) start -= 1;

    if (Is_Fish_Species_3400(fish)) {
        const i16 percent = Staged_Size_Percent(fish, age);
        store_size(fish, percent, percent);
        Set_Fish_Life_Stage(fish, Stage_From_Age(fish, age) > 3 ? 3 : 2);
        return;
    }
    if (start > static_cast<i64>(age)) {
        // start > age >= 0, so the divisor is at least 1.
        const double v = grow.babyShrinkV + (100.0 - grow.babyShrinkV) / start * age;
        const double h = grow.babyShrinkH + (100.0 - grow.babyShrinkH) / start * age;
        Set_Fish_Life_Stage(fish, 2);
        store_size(fish, v, h);
        return;
    }
    double p = 0;
    switch (species_of(fish).id) {
        case 10600:
            p = 55;
            break;
        case 10800:
            p = 50;
            break;
        case 11200:
            p = 70;
            break;
        case 3200:
            p = 55;
            break;
        default:
            p = Adult_Start_Size(fish);
            break;
    }
    // start <= age <= adult and start != adult, so the span is at least 1; a fish past its
    // adult age (not grown here) would give a span the guard holds at full size.
    const double span = static_cast<double>(adult - start);
    const double size =
        p + sim::ratio_or(100.0 - p, span, 0.0) * (static_cast<double>(age) - start);
    Set_Fish_Life_Stage(fish, 3);
    store_size(fish, size, size);
}

i32 Adult_Start_Size(i16 fish) {
    const i16 species = fish_at(fish).species;
    const i32 young = Get_Species_First_Frame(species, 2).right;
    const i32 adult = Get_Species_First_Frame(species, 3).right;
    // Without an adult frame the adult simply starts at full size.
    return static_cast<i32>(sim::quotient_or(i64{young} * 100, adult, 100));
}

i16 Update_Fish_Power(i16 fish, u32 age, u32 /*previous_age*/, u32 life_span, u32 /*minutes*/) {
    return update_power(fish, age, life_span, FishFrameSize(fish));
}

i16 Update_Stomach_Capacity(i16 fish) {
    return update_stomach_capacity(fish, FishFrameSize(fish));
}

void Update_Fish_Speed(i16 fish, u32 age, u32 life_span) {
    update_speed(fish, age, life_span, FishFrameSize(fish));
}

namespace {

i16 update_power(i16 fish, u32 age, u32 life_span, const FishFrameSize& size) {
    const Fish_Record& f = fish_at(fish);
    Fish_Condition condition = f.condition;
    const i32 base = f.inherited.power_base;
    const u32 adult = adult_age(life_span);
    i64 power = 0;
    if (age <= adult) {
        power = std::min<i64>(99, base + sim::round_i32(sim::ratio_or(age, adult, 0.0) * 30));
    } else {
        // A life span of 0 (adult age 0) counts as infinitely old: the lowest power.
        const double old = sim::ratio_or(static_cast<double>(age) - adult,
                                         static_cast<double>(life_span) - adult, 1e9);
        power = std::max<i64>(1, i64{base} + 30 - sim::round_i32(old * 40));
    }
    condition.power = static_cast<i16>(std::clamp<i64>(power, -32768, 32767));
    Set_Fish_Condition(fish, condition);
    return update_stomach_capacity(fish, size);
}

i16 update_stomach_capacity(i16 fish, const FishFrameSize& size) {
    if (!size.known()) return 0;
    const Fish_Record& f = fish_at(fish);
    Fish_Condition condition = f.condition;
    const bool staged = Is_Fish_Species_3400(fish);
    i32 mass = size.mass();
    if (staged && f.growth_stage == 6) mass = sim::trunc_i32(mass * 1.1);
    i32 capacity = sim::round_i32(mass * 0.2);
    if (capacity < 1) capacity = 2;
    condition.stomach_capacity = static_cast<i16>(std::min<i32>(capacity, 32767));
    if (condition.eaten > condition.stomach_capacity) condition.eaten = condition.stomach_capacity;
    if (staged && f.growth_stage < 4) condition.eaten = condition.stomach_capacity;
    return Set_Fish_Condition(fish, condition);
}

void update_speed(i16 fish, u32 age, u32 life_span, const FishFrameSize& size) {
    if (!size.known()) return;
    const Fish_Record& f = fish_at(fish);
    SpeedInfo speed;
    Get_Fish_Speed_Info(fish, speed);
    const double width = size.scaled_width();
    const u32 adult = adult_age(life_span);
    i32 lowest = 0;
    i32 highest = 0;
    if (age >= adult) {
        // Whole life spans past the adult age (an integer), capped at one half; a life span of
        // 0 counts as many.
        double f_old = life_span == 0 ? 1.0 : static_cast<double>((age - adult) / life_span);
        if (f_old > 0.5) f_old = 0.5;
        lowest =
            sim::trunc_i32(speed.speed_factor_min * width - speed.speed_factor_min * width * f_old);
        highest =
            sim::trunc_i32(speed.speed_factor_max * width - speed.speed_factor_max * width * f_old);
    } else {
        lowest = sim::trunc_i32(speed.speed_factor_min * width);
        highest = sim::trunc_i32(speed.speed_factor_max * width);
    }
    const i32 unhealthy = species_of(fish).unhealthyValRes;
    if (f.condition.health < unhealthy) {
        const i64 d = unhealthy - f.condition.health;
        lowest = static_cast<i32>(lowest - d * lowest / 100);
        highest = static_cast<i32>(highest - d * highest / 100);
    }
    lowest = std::clamp<i32>(lowest, 1, 65535);
    highest = std::clamp<i32>(highest, 3, 65535);
    const i32 inertia = std::clamp<i32>(f.condition.inertia, 5, 100);
    const double acceleration = static_cast<double>(highest) / (inertia * inertia);
    Set_Fish_Motion(fish, static_cast<u32>(lowest) | static_cast<u32>(highest) << 16, acceleration,
                    acceleration * 1.6);
}

// Use_Oxygen; `mass` receives the fish's mass when it was worked out (the fish took oxygen and
// was not harmed, so the mass still holds).
i16 use_oxygen(u32 minutes, i16 fish, double factor, std::optional<i32>& mass) {
    if (factor == 0.0) return 0;
    const Water_Record& water = world().water;
    if (water.oxygen > 0.0) {
        mass = Fish_Mass(fish);
        const double change =
            (water.temperature * 0.0076 + 0.00496) / 60.0 * minutes * (*mass * factor);
        // No water: nothing to take oxygen from (no division by a volume of 0).
        Set_Water_O2(water.oxygen + sim::ratio_or(change, water.volume, 0.0));
    } else {
        Damage_Fish(fish, 60.0, kCauseNoOxygen);
    }
    return 0;
}

}  // namespace

i16 Metabolism_Step(u32 minutes, Process_Entry& entry) {
    const i16 fish = entry.index;
    ElevenDoubles factors;
    if (fish_at(fish).death_time != 0) {
        Get_Species_Dead_Water_Effect(fish, factors);
    } else {
        Get_Species_Live_Water_Effect(fish, factors);
    }
    // The ten emissions take the mass the fish has after the oxygen's damage, worked out once
    // (the oxygen's own, when it took oxygen and so did no damage) and only for a factor that is
    // not 0 (an emission of factor 0 changes nothing).
    std::optional<i32> mass;
    use_oxygen(minutes, fish, factors[0], mass);
    using Emission = i16 (*)(u32, i32, double);
    static constexpr Emission kEmissions[10] = {
        Emit_Carbon_Dioxide, Emit_Nitric_Acid, Emit_Ammonia,      Emit_Chlorine, Emit_Calcium,
        Emit_Magnesium,      Emit_Protein,     Emit_Carbohydrate, Emit_Fat,      Emit_Vitamin};
    for (int k = 0; k < 10; ++k) {
        const double factor = factors[k + 1];
        if (factor == 0.0) continue;
        if (!mass) mass = Fish_Mass(fish);
        if (kEmissions[k](minutes, *mass, factor) != 0) break;
    }
    return kStepRan;
}

i16 Use_Oxygen(u32 minutes, i16 fish, double factor) {
    std::optional<i32> mass;
    return use_oxygen(minutes, fish, factor, mass);
}

i16 Emit_Carbon_Dioxide(u32 minutes, i32 mass, double factor) {
    if (factor == 0.0) return 0;
    const Water_Record& water = world().water;
    Set_Water_CO2(water.carbon_dioxide +
                  (water.temperature * 0.0076 + 0.0496) / 60.0 * minutes * (mass * factor) / 20.0);
    return 0;
}

i16 Emit_Nitric_Acid(u32 minutes, i32 mass, double factor) {
    if (factor != 0.0)
        Set_Water_Nitric_Acid(world().water.nitric_acid + emission(minutes, mass, factor));
    return 0;
}

i16 Emit_Ammonia(u32 minutes, i32 mass, double factor) {
    if (factor == 0.0) return 0;
    // Ammonia is never lowered here.
    const double increase = emission(minutes, mass, factor);
    if (increase > 0.0) Set_Water_Ammonia(world().water.ammonia + increase);
    return 0;
}

i16 Emit_Chlorine(u32 minutes, i32 mass, double factor) {
    if (factor != 0.0) Set_Water_Chlorine(world().water.chlorine + emission(minutes, mass, factor));
    return 0;
}

i16 Emit_Calcium(u32 minutes, i32 mass, double factor) {
    if (factor != 0.0) Set_Water_Calcium(world().water.calcium + emission(minutes, mass, factor));
    return 0;
}

i16 Emit_Magnesium(u32 minutes, i32 mass, double factor) {
    if (factor != 0.0)
        Set_Water_Magnesium(world().water.magnesium + emission(minutes, mass, factor));
    return 0;
}

i16 Emit_Protein(u32 minutes, i32 mass, double factor) {
    if (factor != 0.0) Set_Water_Protein(world().water.protein + emission(minutes, mass, factor));
    return 0;
}

i16 Emit_Carbohydrate(u32 minutes, i32 mass, double factor) {
    if (factor != 0.0) {
        Set_Water_Carbohydrate(world().water.carbohydrate + emission(minutes, mass, factor));
    }
    return 0;
}

i16 Emit_Fat(u32 minutes, i32 mass, double factor) {
    if (factor != 0.0) Set_Water_Fat(world().water.fat + emission(minutes, mass, factor));
    return 0;
}

i16 Emit_Vitamin(u32 minutes, i32 mass, double factor) {
    if (factor != 0.0) Set_Water_Vitamins(world().water.vitamin + emission(minutes, mass, factor));
    return 0;
}

}  // namespace sim
