// The visits' process steps and the rewards they earn.
#include "simulation/special/visit_steps.h"

#include <algorithm>

#include "model/fish_setters.h"
#include "model/special_objects.h"
#include "model/world.h"
#include "model/world_services.h"
#include "simulation/catching_up.h"
#include "simulation/numerics.h"
#include "simulation/process_registry.h"
#include "simulation/special/letters.h"
#include "simulation/special/rewards.h"
#include "simulation/special/visits.h"
#include "toolbox/random.h"

using toolbox::Ranged_Random;

namespace sim {

using model::Fish_Condition;
using model::Fish_Record;
using model::Process_Entry;
using model::Redraw_Tank_Area;
using model::Set_Fish_Condition;
using model::Special_Entry;
using model::Special_Object_Table;
using model::special_table;
using model::SpecialTable;
using model::world;

namespace {

// Both totals are tested with >=, so a table A object pays out one point later than a table B
// object.
constexpr u32 kPointsToRewardA = 30001;
constexpr u32 kPointsToRewardB = 30000;
constexpr i64 kLongGapSeconds = 1200;
constexpr i16 kRewardWithLetters = 40;

Fish_Record* entry_fish(const Process_Entry& entry) {
    return world().fish.get(entry.index);
}

void redraw_unless_catching_up() {
    if (catching_up()) return;
    Redraw_Tank_Area(world().aquarium.tank_rect);
}

}  // namespace

// A fish with no target, or whose slot lies past the end of the table, counts as having run and
// earns nothing. In normal running a visit needs at least 61 minutes, while catching up takes a
// span of any length.
i16 Special_Object_Step(u32 minutes, Process_Entry& entry, i16) {
    const i16 fish = entry.index;
    Fish_Record* f = entry_fish(entry);
    if (f == nullptr || f->special_target_a < 0) return kStepRan;
    Special_Object_Table& t = special_table(SpecialTable::kA);
    if (f->special_target_a >= t.count) return kStepRan;
    if (minutes < 61 && !catching_up()) return kStepNotDue;
    // The odds grow with the time covered: 61 minutes give 1 chance in 120, 240 minutes give 4 in
    // 120, and 7200 minutes or more make it certain. The trait then picked gains one point unless
    // it already stands at 100.
    if (Ranged_Random(1, 120) <= static_cast<i64>(minutes / 60)) {
        Fish_Condition c = f->condition;
        i16& trait = Ranged_Random(1, 2) == 1 ? c.courage : c.vigour;
        if (trait < 100) {
            ++trait;
            Set_Fish_Condition(fish, c);
            f->changed = 1;
        }
    }
    Special_Entry& target = t.entries[f->special_target_a];
    // Power 60 over 120 minutes earns 60 * 120 / 720 = 10 points, with any remainder dropped. The
    // product is taken in 64 bits so a long gap cannot overflow it, and a negative power counts as
    // 0 instead of wrapping to a huge gain.
    target.points += static_cast<u32>(static_cast<u64>(std::max<i16>(f->condition.power, 0)) *
                                      minutes / 720);
    i16 result = kStepRan;
    // A reward that could not be stored leaves the object with its points: the next visit tries
    // again.
    if (target.points >= kPointsToRewardA &&
        Give_Special_Reward_A(static_cast<i16>(target.accessory)) == 0) {
        redraw_unless_catching_up();
        Send_Letter_Family_Unless_Pending(10600);
        result = kStepRemoved;
    }
    // The reward may have removed the entry: the fish is found by its index taken before.
    if (Fish_Record* still = world().fish.get(fish); still && t.count > 0)
        still->special_target_a = Random_Special_Slot(SpecialTable::kA);
    return result;
}

// Here entry.value holds the seconds to wait until the next visit, and the step is not due before
// that many have passed.
i16 Special_Fish_Step(u32 seconds, Process_Entry& entry, i16) {
    Fish_Record* f = entry_fish(entry);
    if (f == nullptr || f->special_target_b < 0) return kStepRan;
    Special_Object_Table& t = special_table(SpecialTable::kB);
    if (f->special_target_b >= t.count) return kStepRan;
    if (entry.value > static_cast<i64>(seconds)) return kStepNotDue;
    // The flag stays up until Object_B_Target_Point hands out the swimming target and clears it.
    if (!catching_up()) f->visiting = 1;
    const double speed = world().aquarium.speed;
    // A tank at speed 0 earns nothing, but a new wait is still drawn so the step is not due again
    // at once.
    if (speed == 0.0) {
        entry.value = Visit_Waiting_Period();
        return kStepRan;
    }
    // Adding a half before truncating rounds to the nearest whole number: speed 2.5 gives 3
    // points, 0.4 gives none.
    const i64 gain = sim::trunc_i32(speed + 0.5);
    Special_Entry& target = t.entries[f->special_target_b];
    // Signed and wide: the seconds count down by the waiting period of each visit.
    i64 s = seconds;
    if (s <= kLongGapSeconds) {
        // Replays the visits that fit into the gap. With 300 seconds and a wait of 100, one visit
        // leaves 200; a new wait of 150 allows a second and leaves 50; a wait of 90 then ends the
        // loop and stays in the entry for the next visit.
        do {
            if (Ranged_Random(1, 10) == 1) target.points = static_cast<u32>(target.points + gain);
            s -= entry.value;
            entry.value = Visit_Waiting_Period();
        } while (entry.value < s);
    } else {
        // Long gaps use the average instead of a loop: waits average 120 seconds, so 1200 seconds
        // hold about ten visits, of which one scores. A gain of 2 over 3600 seconds adds 6 points.
        target.points = static_cast<u32>(
            sim::trunc_i32(static_cast<double>(gain) * static_cast<double>(s) / kLongGapSeconds +
                           target.points));
        entry.value = Visit_Waiting_Period();
    }
    if (target.points >= kPointsToRewardB) {
        const i16 r = Give_Special_Reward_B(static_cast<i16>(target.accessory));
        // When no reward was given the points stay on the object, and the fish moves on to a newly
        // drawn slot below.
        if (r != kRewardNotGiven) {
            redraw_unless_catching_up();
            if (r == kRewardWithLetters) Send_Letter_Family_Unless_Pending(10800);
            return kStepRemoved;
        }
    }
    if (t.count > 0) f->special_target_b = Random_Special_Slot(SpecialTable::kB);
    return kStepRan;
}

}  // namespace sim
