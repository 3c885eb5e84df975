// Encounters within and across the social groups while catching up.
#include "simulation/groups/group_encounters.h"

#include <algorithm>

#include "simulation/groups/aggression.h"
#include "simulation/groups/fights.h"
#include "simulation/groups/group_tables.h"
#include "toolbox/random.h"

using toolbox::Ranged_Random;

namespace sim {

namespace {

// Replaces live fights by counted ones for time that is caught up, without looking at positions.
// For each group the seconds since its last step become a number of encounters, each pairing two
// random members, or a school member with a member of the male or female group, and ending in
// Aggression. Set_Group_Time has to set the starting time first, since the elapsed time is
// measured from it. Random picks need a table with at least one member, which the loops check
// before every draw.
i16 random_member(const Social_Groups::Table& table) {
    return static_cast<i16>(table.members[Ranged_Random(0, static_cast<i16>(table.count - 1))]);
}

// Encounters due since the group's last step: one per 60 / members seconds.
u32 encounters_due(i16 group, u32 time) {
    const Social_Groups& s = social_groups();
    const i16 members = s.groups[group].count;
    const u32 last = s.last_step[group];
    // An earlier or equal time must stop here, as the unsigned difference below would wrap.
    if (members < 1 || time <= last) return 0;
    // Four members meet every 15 seconds, so 100 seconds give 6 encounters. Above 60 members the
    // quotient is 0, and the max keeps the divisor at 1.
    const u32 interval = static_cast<u32>(std::max(60 / members, 1));
    return (time - last) / interval;
}

i16 rare_strength() {
    // Passed where a live chase passes its round count; 25 lies within the 21 to 31 rounds of a
    // counted chase.
    return Ranged_Random(1, 15) == 1 ? 25 : 0;
}

}  // namespace

void Set_Group_Time(i16 group, u32 time) {
    if (group >= 0 && group < kGroupCount) social_groups().last_step[group] = time;
}

i16 Social_Group_Step(i16 group, u32 time) {
    Social_Groups& s = social_groups();
    const u32 due = encounters_due(group, time);
    Social_Groups::Table& table = s.groups[group];
    // The count is read again each round, so the loop stops if an encounter leaves fewer than two
    // members.
    for (u32 n = 0; n < due && table.count >= 2; ++n) {
        const i16 a = random_member(table);
        i16 at = Ranged_Random(0, static_cast<i16>(table.count - 1));
        i16 b = static_cast<i16>(table.members[at]);
        // A fish drawn twice is replaced by its neighbour in the table, wrapping from the last
        // slot to the first.
        if (b == a) b = static_cast<i16>(table.members[(at + 1) % table.count]);
        if (b == a) break;
        const bool a_leads = Is_Superior(a, b);
        Aggression(a_leads ? a : b, a_leads ? b : a, rare_strength());
    }
    s.last_step[group] = time;
    return 0;
}

i16 Cross_Group_Step(i16 group, u32 time) {
    Social_Groups& s = social_groups();
    // Rate and clock are those of the victims' group; the school's size and last step play no
    // part.
    const u32 due = encounters_due(group, time);
    for (u32 n = 0; n < due && s.groups[group].count > 0 && s.groups[kSchoolGroup].count > 0; ++n) {
        const i16 attacker = random_member(s.groups[kSchoolGroup]);
        const i16 victim = random_member(s.groups[group]);
        Aggression(attacker, victim, rare_strength());
    }
    s.last_step[group] = time;
    return 0;
}

i16 Catch_Up_Social_Groups(u32 time) {
    Social_Groups& s = social_groups();
    for (i16 g = 0; g < kGroupCount; ++g) {
        const i16 members = s.groups[g].count;
        if ((g == kMaleGroup || g == kFemaleGroup) && s.groups[kSchoolGroup].count > 0) {
            // A lone fish can only meet the school, while a larger group meets either the school
            // or its own members with equal chance.
            if (members == 1 || (members >= 2 && Ranged_Random(1, 2) == 1)) {
                Cross_Group_Step(g, time);
                continue;
            }
        }
        if (members < 2) continue;
        if (g != kSchoolGroup) {
            Social_Group_Step(g, time);
        } else if (s.school_mode == 2) {
            if (Ranged_Random(1, 2) == 1) {
                Social_Group_Step(g, time);
            } else {
                // Moving the clock on discards the skipped time, which the next call would
                // otherwise count.
                s.last_step[g] = time;
            }
        }
    }
    return 0;
}

}  // namespace sim
