// The social groups: the elders of species 2400 (group 0), the adult males (1) and females (2) of
// species 600 and 2600, and the adults of species 2800 (3); the chase list; the species-2800
// counters with their school mode; and the counted encounters of the catch-up.
#pragma once

#include <array>

#include "toolbox/types.h"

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

// Species 2400, adult age above 600, alive, not yet in a group: joins group 0 while it has room.
void Join_Elder_Group(i16 fish);
// A living fish of species 2800 is counted; with adult age 401 or more it joins group 3.
void Count_Class_2800_Fish(i16 fish);
// The counters forget a living fish of species 2800 (`dying`: one that dies at this moment).
void Uncount_Class_2800_Fish(i16 fish, bool dying = false);
// The school mode from the species-2800 counters.
void Update_Social_Mode();
// A male joins group 1, a female group 2, while the table has room.
void Join_Adult_Group(i16 fish);
// Its chase ends, it leaves its table and has no group.
void Leave_Social_Group(i16 fish);
// After the fish table was compacted: indexes above `removed` come down by one, and a fight
// opponent that was the removed fish is none.
void Remove_Fish_From_Social(i16 removed);

// Catch-up: the groups' last-step times, then one step of counted encounters up to `time`.
void Set_Group_Time(i16 group, u32 time);
i16 Catch_Up_Social_Groups(u32 time);
i16 Social_Group_Step(i16 group, u32 time);
i16 Cross_Group_Step(i16 group, u32 time);
