// The process list: every periodic simulation job, visited round robin by the simulation tick.
#pragma once

#include "model/world.h"

namespace model {

// Appends a copy: 0 and its index, 22 when the list is full, 18 when memory runs out.
toolbox::OsErr Add_Process(const Process_Entry& entry, i16& out_index);
// Overwrites the entry at a list index in use. Returns 0.
toolbox::OsErr Set_Process(const Process_Entry& entry, i16 list_index);
// Frees the entry and closes the gap. Process_Cursor keeps naming the entry it named; when it
// falls off the end of a non-empty list it moves to the new last entry. An index outside the
// list does nothing.
void Remove_Process_At(i16 list_index);
// Removes every entry of that kind whose index field is `index`.
void Remove_Processes_Of(i16 kind, i16 index);
bool Process_Exists(i16 kind, i16 index);
// The list index of the first entry with these kind, sub-kind and index, or -1.
i16 Find_Process(i16 kind, i16 sub_kind, i16 index);

}  // namespace model
