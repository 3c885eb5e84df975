// Letters: posted as a 'Mail' resource holding the time of posting, armed as a timed process at
// the next load, delivered some real days later as a letter object in the tank with a notice.
#pragma once

#include "model/list_records.h"
#include "toolbox/types.h"

namespace sim {

// Posts letter `id` (family + n) unless it is pending.
void Send_Letter(i16 id);
// Posts the three letters of the family unless its last one is pending.
void Send_Letter_Family_Unless_Pending(i16 family);
void Send_Letter_11200();
// Every pending letter gets its timed process: 0 or the first failure.
i16 Arm_All_Timed_Letters();
i16 Arm_Timed_Letter(i16 family, i16 n);
i16 Add_Timed_Letter_Process(i16 family, i16 n, u32 stamp);
// The letter's process with the whole wall-clock minutes since posting. A letter due is
// delivered with its object; one whose object cannot be stored stays pending (a full tank, or an
// object defined in no open file, takes it without its object).
void Timed_Letter_Step(u32 minutes, i16 entry_index, model::Process_Entry& entry);
// Letter object k floats down at a random place: whether it was added.
bool Add_Letter_Object(i16 k);

}  // namespace sim
