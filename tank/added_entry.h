// Taking back an entry that adding an item has just appended to its table, when a later step of
// the adding failed.
#pragma once

#include "model/process_list.h"
#include "model/scene_list.h"

namespace tank {

// Its scene object (when one was placed), its processes and the entry itself. The entry is its
// table's last, so no other index moves.
template <class Table>
void Take_Back_Added_Entry(Table& table, i16 index, i16 scene_type, i16 process_kind) {
    model::Remove_Sprite_At(model::Find_Sprite(scene_type, index));
    model::Remove_Processes_Of(process_kind, index);
    table.remove(index);
}

}  // namespace tank
