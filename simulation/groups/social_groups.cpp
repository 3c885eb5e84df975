// Membership of the social groups, the species-2800 counters and the catch-up encounters.
#include "simulation/groups/social_groups.h"

#include <algorithm>

#include "model/fish_setters.h"
#include "model/world.h"
#include "simulation/groups/fights.h"
#include "simulation/groups/group_fish.h"
#include "simulation/groups/group_tables.h"

namespace sim {

using model::Fish_Record;
using model::kNoIndex;
using model::Set_Fish_Follow_Flag;
using model::Set_Fish_Group;
using model::Set_Fish_Pair_Flag;
using model::World;
using model::world;

namespace {

// Keeps the membership of the social groups and the counters that set the school mode. Membership
// is stored twice, in the group's table and in the fish's own group field, and append and
// Leave_Social_Group change both together. Elders and schooling fish enter as fresh fighters,
// while Join_Adult_Group only adds the member. Tables, chase list and opponents hold fish indexes,
// so they have to be renumbered when a fish leaves the fish table.
constexpr i32 kElderAge = 600;
constexpr i32 kAdultGroupAge = 401;

// Only the first `count` entries are members; slots behind them may still hold indexes of fish
// that have left.
bool table_has(const Social_Groups::Table& table, i16 fish) {
    return std::find(table.members.begin(), table.members.begin() + table.count,
                     static_cast<u16>(fish)) != table.members.begin() + table.count;
}

// Appends the fish to group g while it has room: 0, or false when full.
bool append(i16 group, i16 fish) {
    Social_Groups::Table& table = social_groups().groups[group];
    // A fish already listed is refused as well, so no table holds it twice. The fish's group is
    // set only after this test, which leaves a refused fish free to try again later.
    if (table.count >= kGroupCapacity || table_has(table, fish)) return false;
    table.members[table.count++] = static_cast<u16>(fish);
    Set_Fish_Group(fish, group);
    return true;
}

// Joins as a fighter that starts afresh: not fighting, no points, ready.
void join_fresh(i16 group, i16 fish) {
    // A fish that was not added keeps its fight state and points.
    if (!append(group, fish)) return;
    Set_Fish_Pair_Flag(fish, 0);
    world().fish[fish].aggression_points = 0;
    Set_Fish_Follow_Flag(fish, 1);
}

}  // namespace

void Join_Elder_Group(i16 fish) {
    const Fish_Record* f = groups::fish_at(fish);
    if (f == nullptr || groups::species_code_of(*f) != kSpeciesElders) return;
    if (groups::adult_age(*f) <= kElderAge || !groups::alive(*f) || f->social_group >= 0) return;
    join_fresh(kElderGroup, fish);
}

void Count_Class_2800_Fish(i16 fish) {
    const Fish_Record* f = groups::fish_at(fish);
    if (f == nullptr || groups::species_code_of(*f) != kSpeciesSchooling || !groups::alive(*f))
        return;
    Social_Groups& s = social_groups();
    // The count has no memory of which fish were counted, so this must run once per fish, matched
    // by one call of Uncount_Class_2800_Fish.
    ++s.total_2800;
    // Any sex other than 'M' counts as female here and in the uncounting, which keeps the two in
    // step.
    ++(f->sex == 'M' ? s.males_2800 : s.females_2800);
    if (groups::adult_age(*f) >= kAdultGroupAge && f->social_group < 0)
        join_fresh(kSchoolGroup, fish);
}

void Uncount_Class_2800_Fish(i16 fish, bool dying) {
    const Fish_Record* f = groups::fish_at(fish);
    if (f == nullptr || groups::species_code_of(*f) != kSpeciesSchooling) return;
    // A fish that is already dead has been counted out when it died, so it is skipped; `dying`
    // lets the call at that moment through whatever the alive test says.
    if (!dying && !groups::alive(*f)) return;
    Social_Groups& s = social_groups();
    s.total_2800 = static_cast<i16>(std::max(s.total_2800 - 1, 0));
    i16& by_sex = f->sex == 'M' ? s.males_2800 : s.females_2800;
    by_sex = static_cast<i16>(std::max(by_sex - 1, 0));
}

// Reads only the counters, so it has to follow a change to them. Four fish give 2 when they are of
// one sex and 0 when mixed; five give 1 when split 2 and 3, but 0 when split 1 and 4. Six or more
// give 1, and a single fish or none gives 0.
void Update_Social_Mode() {
    Social_Groups& s = social_groups();
    const i16 total = s.total_2800;
    i16 mode = 0;
    if (total == 2 || total == 3) {
        mode = 2;
    } else if (total == 4) {
        mode = s.males_2800 == 0 || s.females_2800 == 0 ? 2 : 0;
    } else if (total == 5) {
        mode = s.males_2800 >= 2 && s.females_2800 >= 2 ? 1 : 0;
    } else if (total > 5) {
        mode = 1;
    }
    s.school_mode = mode;
}

// Does not test species or age; that is left to the caller. A fish whose sex is neither 'M' nor
// 'F' stays without a group.
void Join_Adult_Group(i16 fish) {
    const Fish_Record* f = groups::fish_at(fish);
    if (f == nullptr || f->social_group >= 0) return;
    if (f->sex == 'M') {
        append(kMaleGroup, fish);
    } else if (f->sex == 'F') {
        append(kFemaleGroup, fish);
    }
}

void Leave_Social_Group(i16 fish) {
    const Fish_Record* f = groups::fish_at(fish);
    if (f == nullptr) return;
    Break_Chase(fish);
    const i16 group = f->social_group;
    if (group >= 0 && group < kGroupCount) {
        Social_Groups::Table& table = social_groups().groups[group];
        for (i16 i = 0; i < table.count; ++i) {
            if (table.members[i] != static_cast<u16>(fish)) continue;
            // The last member fills the gap, so the order is not kept: removing 4 from 4, 7, 9
            // leaves 9, 7.
            table.members[i] = table.members[--table.count];
            break;
        }
    }
    Set_Fish_Group(fish, kNoIndex);
}

// Must run once per removal, since a second run would lower the indexes again. With 3 removed, 5
// becomes 4 and 2 stays. Table and chase entries equal to 3 are not dropped, so the fish has to be
// out of its group and chase before this.
void Remove_Fish_From_Social(i16 removed) {
    Social_Groups& s = social_groups();
    const auto lower = [removed](u16& index) {
        if (static_cast<i16>(index) > removed) --index;
    };
    for (Social_Groups::Table& table : s.groups) {
        for (i16 i = 0; i < table.count; ++i) lower(table.members[i]);
    }
    for (i16 i = 0; i < s.chase_count; ++i) lower(s.chase[i]);
    World& w = world();
    for (i16 i = 0; i < w.fish.count(); ++i) {
        Fish_Record& f = w.fish[i];
        if (f.opponent == removed) {
            f.opponent = kNoIndex;
        } else if (f.opponent > removed) {
            --f.opponent;
        }
    }
}

}  // namespace sim
