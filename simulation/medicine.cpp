// Dosing, releasing and the effects of medicine.
#include "simulation/medicine.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "model/fish_access.h"
#include "model/fish_links.h"
#include "model/food_lists.h"
#include "model/process_list.h"
#include "model/world.h"
#include "simulation/catching_up.h"
#include "simulation/fish_damage.h"
#include "simulation/numerics.h"
#include "simulation/process_registry.h"
#include "simulation/sim_host.h"
#include "simulation/water_values.h"
#include "toolbox/clock.h"
#include "toolbox/random.h"
#include "toolbox/result_codes.h"

using toolbox::Get_Current_Seconds;
using toolbox::OsErr;
using toolbox::Ranged_Random;
using toolbox::Rect16;
using toolbox::Report_Error;
using toolbox::Report_Simulation_Event;

namespace sim {

using model::Add_Drug_Tablet;
using model::Drug_Record;
using model::Drug_Tablet;
using model::Egg_Record;
using model::Find_Process;
using model::Fish_Can_Take_Drug;
using model::Fish_Condition;
using model::Init_Drug_Tablet;
using model::Is_Fish_Dead;
using model::Is_Fish_Sick;
using model::kNoIndex;
using model::kProcessDrug;
using model::kProcessFish;
using model::Process_Entry;
using model::Process_Exists;
using model::Remove_Drug_Tablet_Redraw;
using model::Remove_Egg;
using model::Remove_Process_At;
using model::Set_Drug_Record;
using model::Set_Egg_Count;
using model::Set_Fish_Condition;
using model::Set_Water_Ammonia;
using model::Set_Water_Carbohydrate;
using model::Set_Water_Chlorine;
using model::Set_Water_Fat;
using model::Set_Water_Nitric_Acid;
using model::Set_Water_Protein;
using model::Set_Water_Vitamins;
using model::Water_Record;
using model::World;
using model::world;
using toolbox::Rgb48;

namespace {

// Takes medicine from stock into the tank and lets it act over simulated time. Dose_Drug drops a
// tablet, adds the amount to the drug's dissolved dose and makes sure that a process runs for it.
// Drug_Process then releases a share of that dose at each step, through Drug_Dose_Effect, to the
// fish, the laid eggs and the water, until the dose is out. The drug's record in the world carries
// stock and dose between these steps. Heal_Disease_7 stands apart: it cures one sickness without
// any drug.
constexpr i16 kPotencyMax = 10;
// Cure drugs act only in live steps of this length.
constexpr u32 kTreatMinMinutes = 10;
// Above this strength a fish is overdosed.
constexpr double kOverdoseAbove = 5.0;
// Out of 100: a sick fish that the drug cures is treated when the roll is below this.
constexpr i16 kTreatBelow = 90;
// A strength of this much kills every egg of a laid clutch.
constexpr double kEggsGoneAt = 15.0;
constexpr i16 kEggLossDetail = 11;
// The tablet: its ring starts at radius 1 in full white and fades by this step (at least the
// minimum) until it is gone.
constexpr u16 kTabletWhite = 65535;
constexpr i32 kTabletFadeDose = 20000;
constexpr i32 kTabletFadeMin = 1000;

// The healing object's sickness and the minutes one pick uses.
constexpr i16 kHealedSickness = 7;
constexpr i64 kMinutesPerPick = 20;
constexpr i64 kPickMargin = 6;

// Reads the value at the moment of the change, so steps that follow each other add up, and passes
// on what the setter gives back.
double add_through_setter(double Water_Record::*field, double (*setter)(double), double change) {
    return setter(world().water.*field + change);
}

using DrugToWater = double (*)(double change);

// The water values a drug changes, in the order it changes them, with their effect positions.
struct DrugWaterStep {
    // Position in the drug's list of effects; it must name the same substance as the function
    // beside it.
    WaterAmount effect;
    DrugToWater apply;
};
// The array's size comes from the count of water amounts. If that count grows without a new row
// here, the last rows hold a null function.
constexpr std::array<DrugWaterStep, kWaterAmountCount> kDrugWaterOrder{{
    {kWaterCarbonDioxide, Drug_To_Carbon_Dioxide},
    {kWaterOxygen, Drug_To_Oxygen},
    {kWaterNitricAcid, Drug_To_Nitric_Acid},
    {kWaterChlorine, Drug_To_Chlorine},
    {kWaterCalcium, Drug_To_Calcium},
    {kWaterMagnesium, Drug_To_Magnesium},
    {kWaterAmmonia, Drug_To_Ammonia},
    {kWaterProtein, Drug_To_Protein},
    {kWaterCarbohydrate, Drug_To_Carbohydrate},
    {kWaterFat, Drug_To_Fat},
    {kWaterVitamin, Drug_To_Vitamin},
}};

// The simulation clock moves forward only.
void clock_to_now() {
    World& w = world();
    // A simulation clock that is already ahead of the wall clock stays where it is.
    w.aquarium.clock = std::max(w.aquarium.clock, Get_Current_Seconds());
}

}  // namespace

void Take_Drug_Stock(Drug_Record* drug, i16* amount) {
    // A stock that is somehow below 0 gives nothing rather than a negative dose.
    *amount = std::max<i16>(0, std::min(*amount, drug->stock));
    // With 5 in stock and 8 asked for, the amount becomes 5 and the stock 0. Only the caller's
    // record changes; storing it is left to the caller.
    drug->stock = static_cast<i16>(drug->stock - *amount);
}

i16 Dose_Drug(i16 drug, i16 amount) {
    if (!world().drugs.get(drug)) return kCodeNoStock;
    // A copy, not a reference: it must still hold the old stock and dose after the steps below
    // have stored theirs.
    const Drug_Record before = world().drugs[drug];
    i16 tablet = -1;
    i16 r = Drop_Drug_Tablet(drug, amount, tablet);
    if (r != 0) {
        Report_Error(kAlertDoseFailed, r, 3000);
        return r;
    }
    // The amount was lowered by the drop to what the stock gave, so the dose grows by no more than
    // left the stock.
    r = Record_Drug_Dose(drug, amount);
    if (r != 0) {
        // Nothing of the dose is given: the tablet goes, and the stock and the dose are as before.
        Remove_Drug_Tablet_Redraw(tablet);
        Set_Drug_Record(drug, before);
        Report_Error(kAlertDoseFailed, r, 3000);
    }
    return r;
}

i16 Drop_Drug_Tablet(i16 drug, i16& amount, i16& tablet) {
    World& w = world();
    Drug_Record record = w.drugs[drug];
    Take_Drug_Stock(&record, &amount);
    // Also keeps the division for the fade step below from meeting a 0.
    if (amount < 1) return kCodeNoStock;
    Drug_Tablet t;
    Init_Drug_Tablet(t);
    t.medicine = drug;
    t.radius = 1;
    const Rect16& tank = w.aquarium.tank_rect;
    t.position.v = tank.top;
    t.position.h = Ranged_Random(tank.left, tank.right);
    t.colour = Rgb48{kTabletWhite, kTabletWhite, kTabletWhite};
    // Larger doses fade more slowly: 5 units give a step of 4000, and 20 or more give the minimum
    // of 1000.
    t.fade_step = static_cast<u16>(std::max(kTabletFadeDose / amount, kTabletFadeMin));
    if (const OsErr r = Add_Drug_Tablet(t, tablet); r != 0) return r;
    // Stored only after the tablet was added, so a full tablet list costs no stock.
    Set_Drug_Record(drug, record);
    return 0;
}

i16 Record_Drug_Dose(i16 drug, i16 amount) {
    Drug_Record record = world().drugs[drug];
    // Added in 32 bits and held at 32767, since a wrapped sum would turn a large dose negative.
    record.dose = static_cast<i16>(std::min<i32>(i32{record.dose} + amount, 32767));
    Set_Drug_Record(drug, record);
    // One process serves each drug: a running one simply finds a larger dose at its next step.
    if (Process_Exists(kProcessDrug, drug)) return 0;
    // The clock is brought up first so that the new process starts from now and not from an older
    // simulated time.
    clock_to_now();
    return Add_Drug_Process(drug);
}

i16 Drug_Dose_For_Time(u32 minutes, i16 drug) {
    const Drug_Record& record = world().drugs[drug];
    const u64 tenths = record.kind == kDrugCure ? 12 : 2;
    // Fractions are dropped: 4 minutes of a water drug give 8 / 10 = 0, which Drug_Process reports
    // as not due, while 10 minutes of a cure drug give 12.
    const u64 due = static_cast<u64>(minutes) * tenths / 10;
    return static_cast<i16>(std::min<u64>(due, static_cast<u64>(std::max<i16>(record.dose, 0))));
}

i16 Drug_Process(u32 minutes, i16 entry_index, Process_Entry& entry) {
    // Copied before the effects run, because they may remove list entries; nothing below reads the
    // entry itself again.
    const i16 drug = entry.index;
    if (!world().drugs.get(drug)) return kStepNotDue;
    const i16 released = Drug_Dose_For_Time(minutes, drug);
    if (released == 0) return kStepNotDue;
    const i16 r = Drug_Dose_Effect(drug, released, entry_index, minutes);
    // The dose is lowered only after the effect succeeded. A cure drug that could not act yet
    // keeps its whole dose for a later step.
    if (r != kStepRan) return r;
    Drug_Record record = world().drugs[drug];
    record.dose = static_cast<i16>(record.dose - released);
    if (record.dose < 1) {
        record.dose = 0;
        Set_Drug_Record(drug, record);
        // A cure, a death or lost eggs in this step may have removed entries before this one:
        // the drug's own entry is found again rather than trusted to its old index.
        Remove_Process_At(Find_Process(kProcessDrug, kDrugRelease, drug));
        return kStepRemoved;
    }
    Set_Drug_Record(drug, record);
    return r;
}

i16 Drug_Dose_Effect(i16 drug, i16 released, i16 entry_index, u32 minutes) {
    Drug_Record record = world().drugs[drug];
    // The cap holds for this step's copy only; the stored potency is not changed.
    record.potency = std::min(record.potency, kPotencyMax);
    switch (record.kind) {
        case kDrugCure: {
            const i16 r = Drug_Treat_Tank(released, record, drug, minutes);
            // The water changes only when the treatment took place, so a refused step, whose dose
            // is kept, does not alter the water each time it is tried.
            if (r == 0) Drug_Water_Effect(released, record, drug);
            return r;
        }
        case kDrugWater:
            Drug_Water_Effect(released, record, drug);
            return 0;
        default:
            // A drug of no known kind does nothing: its dose is never released.
            Remove_Process_At(entry_index);
            return kStepRemoved;
    }
}

i16 Drug_Water_Effect(i16 released, const Drug_Record& drug, i16) {
    for (const DrugWaterStep& step : kDrugWaterOrder) {
        const double effect = drug.effects[step.effect];
        // Effects are per released unit: 12 units with an effect of 0.5 add 6. A value without an
        // effect is skipped, so its setter is not called.
        if (effect != 0.0) step.apply(released * effect);
    }
    return 0;
}

// This function and the ten below give the table one common signature. Field and setter must
// belong to the same substance; the compiler cannot tell, since all the fields share one type and
// so do all the setters.
double Drug_To_Carbon_Dioxide(double change) {
    return add_through_setter(&Water_Record::carbon_dioxide, Set_Water_CO2, change);
}
double Drug_To_Oxygen(double change) {
    return add_through_setter(&Water_Record::oxygen, Set_Water_O2, change);
}
double Drug_To_Nitric_Acid(double change) {
    return add_through_setter(&Water_Record::nitric_acid, Set_Water_Nitric_Acid, change);
}
double Drug_To_Chlorine(double change) {
    return add_through_setter(&Water_Record::chlorine, Set_Water_Chlorine, change);
}
double Drug_To_Calcium(double change) {
    return add_through_setter(&Water_Record::calcium, Set_Water_Calcium, change);
}
double Drug_To_Magnesium(double change) {
    return add_through_setter(&Water_Record::magnesium, Set_Water_Magnesium, change);
}
double Drug_To_Ammonia(double change) {
    return add_through_setter(&Water_Record::ammonia, Set_Water_Ammonia, change);
}
double Drug_To_Protein(double change) {
    return add_through_setter(&Water_Record::protein, Set_Water_Protein, change);
}
double Drug_To_Carbohydrate(double change) {
    return add_through_setter(&Water_Record::carbohydrate, Set_Water_Carbohydrate, change);
}
double Drug_To_Fat(double change) {
    return add_through_setter(&Water_Record::fat, Set_Water_Fat, change);
}
double Drug_To_Vitamin(double change) {
    return add_through_setter(&Water_Record::vitamin, Set_Water_Vitamins, change);
}

i16 Drug_Treat_Tank(i16 released, const Drug_Record& drug, i16 drug_index, u32 minutes) {
    // During a catch-up, fish and eggs are spared and the dose waits for live steps.
    if (minutes < kTreatMinMinutes || catching_up()) return kStepNotDue;
    const double strength =
        sim::ratio_or(static_cast<double>(drug.potency) * released, world().water.volume, 0.0);
    // Potency 10 with 12 units released in a volume of 60 gives strength 2. The negated comparison
    // also turns away a strength that is not a number.
    if (!(strength >= 1.0)) return kStepNotDue;
    Treat_All_Fish(drug_index, strength);
    // The eggs feel the whole part of the strength only, while the fish get the full value.
    Drug_Harms_Eggs(sim::trunc_i16(strength), drug_index);
    return 0;
}

void Treat_All_Fish(i16 drug, double strength) {
    for (i16 fish = 0; fish < world().fish.count(); ++fish) {
        if (!Is_Fish_Dead(fish)) Treat_Fish(fish, drug, strength);
    }
}

i16 Treat_Fish(i16 fish, i16 drug, double strength) {
    i16 r = -1;
    if (strength > kOverdoseAbove) {
        // The part above the limit becomes a percentage of the limit: strength 7 gives 40,
        // strength 10 gives 100.
        strength = (strength - kOverdoseAbove) * 100.0 / kOverdoseAbove;
        r = Drug_Side_Effect(fish, drug, strength);
        // An overdose that killed the fish ends its treatment.
        if (Is_Fish_Dead(fish)) return r;
    }
    // A healthy fish is harmed just like a sick one that this drug does not suit.
    if (!Is_Fish_Sick(fish) || !Fish_Can_Take_Drug(fish, drug)) {
        return Drug_Side_Effect(fish, drug, strength);
    }
    if (Ranged_Random(1, 100) < kTreatBelow) return Treat_Sick_Fish(fish, drug, strength);
    // The roll failed: the illness stays as it is, and the result is -1 or that of the overdose.
    return r;
}

i16 Treat_Sick_Fish(i16 fish, i16, double strength) {
    Fish_Condition condition = world().fish[fish].condition;
    // Level 10 at strength 3.4 falls to 7. The difference is taken in 32 bits, so a large strength
    // cannot wrap it round to a positive level.
    const i32 level = i32{condition.sick_level} - sim::round_i32(strength);
    if (level > 0) {
        condition.sick_level = static_cast<i16>(level);
        Set_Fish_Condition(fish, condition);
        return 0;
    }
    // At level 0 or below the fish is cured through its illness process, which is looked up now
    // because its place in the list can change.
    Cure_Illness(fish, Find_Process(kProcessFish, kFishIllness, fish));
    return 0;
}

i16 Drug_Side_Effect(i16 fish, i16, double amount) {
    return Damage_Fish(fish, amount, kCauseMedicine);
}

void Drug_Harms_Eggs(i16 strength, i16) {
    World& w = world();
    i16 egg = 0;
    while (egg < w.eggs.count()) {
        const Egg_Record& clutch = w.eggs[egg];
        // A laid time of 0 marks a clutch not yet laid; the drug does not touch it.
        if (clutch.laid_time == 0) {
            ++egg;
            continue;
        }
        // Strength 3 takes 3 / 15 of 50 eggs, leaving 40. The loss is rounded, so a small clutch
        // can come through a weak dose whole: 1 / 15 of 7 eggs rounds to 0.
        const i32 count = clutch.count - sim::round_i32(static_cast<double>(strength) /
                                                        kEggsGoneAt * clutch.count);
        if (count <= 0) {
            // Reported before the removal, while the index still names this clutch.
            Report_Simulation_Event(egg, kEventClutchLost, kEggLossDetail);
            Remove_Egg(egg);
            // The index stays, because the next clutch has moved into this place; counting on
            // would skip it.
            continue;
        }
        Set_Egg_Count(egg, static_cast<u16>(count));
        ++egg;
    }
}

i16 Heal_Disease_7(u32 minutes, i16 entry_index) {
    World& w = world();
    const i16 count = w.fish.count();
    // Without fish there is no valid range to pick from.
    if (count == 0) return 0;
    i16 result = -1;
    bool changed = false;
    // Signed and wide: the minutes count down by 20 a pick.
    for (i64 m = minutes; m >= 1 && m > kPickMargin - count; m -= kMinutesPerPick) {
        // Picks are independent: the same fish can come up twice, and a dead or healthy one uses
        // up its pick. With 3 fish, 45 minutes give picks at 45, 25 and 5; with a single fish the
        // last is dropped, as 5 is not above 6 - 1.
        const i16 fish = Ranged_Random(0, static_cast<i16>(count - 1));
        if (!Is_Fish_Dead(fish) && world().fish[fish].condition.sickness == kHealedSickness) {
            Fish_Condition condition = world().fish[fish].condition;
            // Sickness, level and start time are cleared together so that no trace of the illness
            // stays in the record.
            condition.sickness = kNoIndex;
            condition.sick_level = 0;
            condition.sick_since = 0;
            Set_Fish_Condition(fish, condition);
            const i16 illness = Find_Process(kProcessFish, kFishIllness, fish);
            if (illness >= 0) {
                Remove_Process_At(illness);
                changed = true;
                // Removing an entry ahead of the caller's own moves that one down by one; without
                // this the stamp below would land on its neighbour.
                if (illness < entry_index) --entry_index;
            }
            Report_Simulation_Event(fish, kEventCured, kHealedSickness);
        }
        // Any pick counts as a run, even one that cured nobody.
        result = 0;
    }
    if (changed) {
        // Stamped here through the corrected index, since the caller's own index may no longer fit
        // once the list has changed.
        if (Process_Entry* entry = w.processes.get(entry_index)) entry->last_run = w.aquarium.clock;
        result = kStepRemoved;
    }
    return result;
}

}  // namespace sim
