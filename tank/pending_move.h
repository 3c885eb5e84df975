// A fish (with the clutch it carries) or a clutch moving between the aquarium file and an item
// file changes the two files one after the other. While the second file is not yet changed, a
// record in the aquarium file names the move, so that a process ended between the two commits
// leaves the next opening what it needs to finish the move, or to see that it was finished.
// A record read from a file proves nothing by itself: the move also commits a random token into
// the item file, and the opening changes an item file only when it holds the record's token.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "model/disk/pstring_field.h"
#include "toolbox/res/res_file.h"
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
    // Shared by the record and the item file (New_Move_Token); none in a record of an older
    // version, which the opening cannot trust.
    std::optional<std::array<u8, 16>> token;
};

// Draws the move's token: 0, or the code of a random source that failed.
i16 New_Move_Token(PendingMove& move);
// Puts the move's token into the item file (after its fish type's version), written at once and
// inside the caller's change of the file when one is open, in place of an earlier move's token of
// the same individual; the tokens of individuals no longer in the file go: 0 or the failing step's
// code. The token alone proves no move: the opening also looks for the individual.
i16 Put_Move_Token(const PendingMove& move, i16 item_file);

// Adds the record to the aquarium file, inside the caller's change of it: 0 and its id in
// `record_id`, 56 when the item file's absolute path is too long to open, or the add's code.
// The record keeps the path as the file system names it.
i16 Note_Pending_Move(const PendingMove& move, i16& record_id);
// Takes the record out of the aquarium file's map, within the caller's change of the file when
// one is open; else its removal reaches the file with the file's next commit or write-back. 0 or
// the failure's code. A record left in the file names a move that is over (done, or given up
// with the item file as before), and the next opening drops it.
i16 Drop_Pending_Move(i16 record_id);
// Before the tables load: every move recorded in the aquarium file whose item file holds the
// record's token is finished where the file that was to be changed second still holds the
// individual and the other file holds it too (its copy in the item file removed after an import;
// after an export, its resources removed from the aquarium file and its ledger entry marked
// exported), and its record dropped. The item file is opened once by the record's path and read
// and changed only through that descriptor, under its lock (plat::FileLock). A record that proves
// nothing (no token, another token, a path that is not absolute and plain, a file the engine has
// open, an individual the tank does not hold) is dropped and changes no file; note 3024 tells the
// keeper when it named an individual that is there. An item file that cannot be reached now
// (missing after an import, not a regular file, not a resource file of the current format, not
// opening) or that another opener holds keeps its record for a later opening; so does an import's
// item file that still holds the individual and cannot be changed now (no permission, a read-only
// file or volume, held by another opener, a failed write), and note 3026 names it to the keeper.
// 0, or the code of the first step that failed; the aquarium file is then as before and the next
// opening tries again.
i16 Settle_Pending_Moves();

// A seam for tests: called by Settle_Pending_Moves with a record's item file path between its
// look at the file (opened, checked and locked) and its use of it; none by default.
using Settle_Hook = void (*)(const std::string& item_path);
void Set_Settle_Hook(Settle_Hook hook);

// An import's two commits around the record of its move. Everything the import stores in the
// aquarium file joins one change of it, opened when this is made and dropped when this goes
// unless store() committed it.
class MoveIntoTank {
  public:
    explicit MoveIntoTank(i16 item_file);
    MoveIntoTank(const MoveIntoTank&) = delete;
    MoveIntoTank& operator=(const MoveIntoTank&) = delete;

    // Commits the move's token into the item file, names `move` in the aquarium's change, makes
    // the item file's change ready (the individual taken out, the room of its commit reserved),
    // commits the aquarium's change and then the item file's. Should a step fail, the item file
    // holds what it held (it may keep the token) and the aquarium file is as before: its
    // change is dropped, or, once stored, the individual, the species brought along for it (its
    // index, -1 for none) and the record leave it again in one change. Only when that change cannot
    // be stored either does the import stand, told by a note: the aquarium file holds the
    // individual and the record, and the next opening takes the individual out of the item file. 0
    // when the individual lives in the tank now, else the failing step's code.
    i16 store(PendingMove move, i16 brought_species);

  private:
    bool withdraw(const PendingMove& move, i16 record, i16 brought_species);

    i16 item_file_;
    std::optional<toolbox::ResTransaction> tank_change_;
};

}  // namespace tank
