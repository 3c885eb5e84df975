// The tables the groups keep: the social groups with their chase list and the species-2800
// counters, the broods, and the care records of guarding parents. Each lives with the world and
// is reset with it.
#pragma once

#include <array>
#include <vector>

#include "model/basic_types.h"
#include "model/fish_records.h"
#include "model/item_records.h"
#include "toolbox/types.h"

namespace sim {

// Social groups.
constexpr i16 kElderGroup = 0;
constexpr i16 kMaleGroup = 1;
constexpr i16 kFemaleGroup = 2;
constexpr i16 kSchoolGroup = 3;
constexpr i16 kGroupCount = 4;
constexpr i16 kGroupCapacity = 10;
// Leaders of simultaneous chases; a chase that would be the ninth is not started.
constexpr i16 kChaseCapacity = 8;

struct Social_Groups {
    struct Table {
        std::array<u16, kGroupCapacity> members{};
        i16 count = 0;
    };
    std::array<Table, kGroupCount> groups{};
    std::array<u32, kGroupCount> last_step{};  // Clock_Seconds of the last counted encounters
    std::array<u16, kChaseCapacity> chase{};
    i16 chase_count = 0;
    i16 total_2800 = 0;  // living fish of species 2800
    i16 males_2800 = 0;
    i16 females_2800 = 0;
    i16 school_mode = 0;  // 0 none, 1 the school keeps to its zone, 2 they fight each other
};

// The groups of the open tank (reset with the world).
Social_Groups& social_groups();

// Broods.
constexpr i16 kBroodCapacity = 20;
constexpr i16 kYoungFryAge = 35;

struct Brood_Record {
    model::Group_Area area;
    model::NamedId mother;
    model::NamedId father;
    i16 guard_flags = 0;  // 1 the father guards, 2 the mother, 3 both
};

// The brood table of the open tank (reset with the world).
std::vector<Brood_Record>& brood_table();
// The brood at `brood`, or null.
Brood_Record* Get_Brood(i16 brood);

// Care of a clutch or a brood, and where the guarding parent stands.
constexpr i16 kCareClutch = 1;
constexpr i16 kCareBrood = 2;
constexpr i16 kGuardInside = 0;
constexpr i16 kGuardReturning = 1;
constexpr i16 kGuardChasing = 2;

struct Care_Record {
    i16 kind = 0;
    i16 target = model::kNoIndex;  // egg index (kind 1) or brood index (kind 2)
    i16 guard_state = kGuardReturning;
    toolbox::Rect16 area;
};

bool Has_Care_Record(i16 fish);
// The fish's care record, or null.
Care_Record* Care_Of(i16 fish);

}  // namespace sim
