// The social groups: the elders of species 2400 (group 0), the adult males (1) and females (2) of
// species 600 and 2600, and the adults of species 2800 (3); the chase list; the species-2800
// counters with their school mode.
#pragma once

#include "toolbox/types.h"

namespace sim {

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

}  // namespace sim
