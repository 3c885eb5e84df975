// Exporting a fish (with the clutch it carries) or a clutch out of the tank into an item file:
// its resources go into the file under new ids, the file is written, and only then does it leave
// the aquarium file; its ledger entry is marked exported with the item file's path as place once
// it has, and it leaves the tables.
#pragma once

#include <functional>
#include <string>

#include "toolbox/types.h"

namespace tank {

// Codes of the export.
constexpr i16 kCodeTypeNotInItemFile = 64;  // the item file holds no fish type of that name
constexpr i16 kQuestionExportMating = 2025;

// The result of an export: 0, 4001 when the user declined, or the first failure's code. `moved`
// says whether the individual left the tank for the file (a failing ledger write does not keep
// it in the tank: the file already holds it).
struct Export_Outcome {
    i16 status = 0;
    bool moved = false;
};

// How what was written into the item file is made lasting: `commit` gives 0, or a failure after
// which the item file holds nothing of the individual; `revert` puts the item file back as it was
// before a commit, when the tank's side then fails, and says whether it did. Without them the
// item file is written back, and on failure the copies are taken out again and the file written
// back.
struct Item_File_Commit {
    std::function<i16()> commit;
    std::function<bool()> revert;
    std::string path;  // where the item file is once committed; empty: where it is open
};

// Into a new item file (the fish type is copied along) or into an existing one that already
// holds the individual's fish type (64 otherwise; 83, 84 or 66 for a file whose version is
// missing, too old or too new, or that holds no fish type). The individual's place in the
// ledger is the engine's import path. It leaves the tank only after the item file was
// committed, and its removal from the aquarium file is committed before it leaves the tables: a
// failure anywhere leaves it in the tank, with the aquarium file and the item file as before.
// Only when the item file can no longer be put back after the aquarium file failed does the
// export stand, told by a note: the individual leaves the tables, and the next opening takes it
// out of the aquarium file unless a commit of the file stored its removal before.
Export_Outcome Export_Fish_To_New_File(i16 fish, i16 file, const Item_File_Commit& commit = {});
Export_Outcome Export_Fish_To_File(i16 fish, i16 file, const Item_File_Commit& commit = {});
Export_Outcome Export_Egg_To_New_File(i16 egg, i16 file, const Item_File_Commit& commit = {});
Export_Outcome Export_Egg_To_File(i16 egg, i16 file, const Item_File_Commit& commit = {});

// Where exporting into the item file at `path` stopped before anything was exported.
enum class Item_File_Problem { None, CannotCreate, CannotOpen };
struct Item_File_Export {
    Export_Outcome outcome;
    Item_File_Problem problem = Item_File_Problem::None;
    bool existing = false;  // the path named a file already
};
// Exports the fish (`fish` true) or clutch at that table index into the item file at `path`: an
// existing file is added to, else a new one made. The work is done on a copy next to it that
// replaces the file in one step, so that until the individual has left the tank the file at
// `path` stays as it was (or absent), whatever fails. `before` runs once the copy is open, just
// before the export (it undoes the individual's relations).
Item_File_Export Export_To_Item_File(bool fish, i16 item, const std::string& path,
                                     const std::function<void()>& before);

// Writes the clutch into the item file under a new id (`new_id`): its fish type must be at home
// there (else 64). 0 or the failure's code.
i16 Export_Egg_Into_File(i16 egg, i16 file, i16& new_id);
// In the exported 'FshI' `fish_id` (found through the open files): no mating, no mate and, for a
// fish that carries a clutch, the clutch's new id; written at once. 0 or the write's code.
i16 Fix_Exported_Fish_Record(i16 new_clutch_id, i16 fish_id, bool carries_clutch);
// Takes the exported fish out of the tank, its carried clutch (`egg`, when it carries one) first.
void Remove_Exported_Fish(i16 fish, i16 egg, bool carries_clutch);

}  // namespace tank
