// A fish (with the clutch it carries) or a clutch moving between the aquarium file and an item
// file changes the two files one after the other. While the second file is not yet changed, a
// record in the aquarium file names the move, so that a process ended between the two commits
// leaves the next opening what it needs to finish the move, or to see that it was finished.
#pragma once

#include <string>

#include "model/disk/pstring_field.h"
#include "toolbox/types.h"

namespace tank {

// The aquarium file's record of a move ('MvPd', an id of its own).
struct PendingMove {
    bool into_tank = true;  // an import: the item file still owes the removal; else the tank does
    u16 tank_fish = 0;      // the ids in the aquarium file, 0 for none
    u16 tank_clutch = 0;
    u16 item_fish = 0;  // the ids in the item file, 0 for none
    u16 item_clutch = 0;
    // The identity of the fish, or of the clutch when no fish moves, as its record holds it.
    u32 own_id = 0;
    disk::Name34 name;
    std::string item_path;  // where the item file is once the move is done
};

// Adds the record to the aquarium file, inside the caller's change of it: 0 and its id in
// `record_id`, or the add's code.
i16 Note_Pending_Move(const PendingMove& move, i16& record_id);
// Takes the record out of the aquarium file's map, within the caller's change of the file when
// one is open; else its removal reaches the file with the file's next commit or write-back. 0 or
// the failure's code. A record left in the file names a move that is over (done, or given up
// with the item file as before), and the next opening drops it.
i16 Drop_Pending_Move(i16 record_id);
// Before the tables load: every move recorded in the aquarium file is finished where the file
// that was to be changed second still holds the individual (its copy in the item file removed
// after an import; after an export, its resources removed from the aquarium file and its ledger
// entry marked exported), and its record dropped. 0, or the code of the first step that failed;
// the aquarium file is then as before and the next opening tries again.
i16 Settle_Pending_Moves();

}  // namespace tank
