// Adding, replacing, removing and finding process entries.
#include "model/process_list.h"

using toolbox::OsErr;

namespace model {

// Keeps the world's process list and Process_Cursor, a position in that list, in step. Removals by
// kind and index go through Remove_Process_At, because taking an entry out shifts the later ones
// and the cursor must follow.
OsErr Add_Process(const Process_Entry& entry, i16& out_index) {
    return world().processes.append(entry, out_index);
}

OsErr Set_Process(const Process_Entry& entry, i16 list_index) {
    world().processes[list_index] = entry;
    return 0;
}

void Remove_Process_At(i16 list_index) {
    World& w = world();
    if (!w.processes.get(list_index)) return;
    w.processes.remove(list_index);
    // Keeps the cursor on the same entry: with it at 3, removing entry 1 moves it to 2.
    if (list_index < w.Process_Cursor) --w.Process_Cursor;
    const i16 count = w.processes.count();
    // Covers removal of the last entry under the cursor: of five entries, removing 4 leaves four,
    // so the cursor steps from 4 to 3. An emptied list leaves it alone.
    if (count != 0 && w.Process_Cursor == count) --w.Process_Cursor;
}

void Remove_Processes_Of(i16 kind, i16 index) {
    ProcessList& processes = world().processes;
    i16 i = 0;
    while (i < processes.count()) {
        const Process_Entry& entry = processes[i];
        if (entry.kind == kind && entry.index == index) {
            Remove_Process_At(i);  // the next entry moved into place i
        } else {
            ++i;
        }
    }
}

bool Process_Exists(i16 kind, i16 index) {
    const ProcessList& processes = world().processes;
    for (i16 i = 0; i < processes.count(); ++i) {
        if (processes[i].kind == kind && processes[i].index == index) return true;
    }
    return false;
}

i16 Find_Process(i16 kind, i16 sub_kind, i16 index) {
    const ProcessList& processes = world().processes;
    for (i16 i = 0; i < processes.count(); ++i) {
        const Process_Entry& e = processes[i];
        if (e.kind == kind && e.sub_kind == sub_kind && e.index == index) return i;
    }
    return kNoIndex;
}

}  // namespace model
