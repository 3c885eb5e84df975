// Exporting fish and clutches into item files.
#include "tank/item_export.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "model/disk/fish_records.h"
#include "model/files/version_files.h"
#include "model/fish_links.h"
#include "model/fish_setters.h"
#include "model/item_families.h"
#include "model/item_removal.h"
#include "model/world.h"
#include "platform/file.h"
#include "tank/aquarium_state.h"
#include "tank/fish_items.h"
#include "tank/fish_removal.h"
#include "tank/fish_type_copy.h"
#include "tank/pending_move.h"
#include "tank/res_records.h"
#include "tank/sibling_path.h"
#include "toolbox/clock.h"
#include "toolbox/draw/busy_cursor.h"
#include "toolbox/engine_values.h"
#include "toolbox/errors.h"
#include "toolbox/os_error.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "toolbox/result_codes.h"

using toolbox::Close_Res_File;
using toolbox::Create_Res_File;
using toolbox::CurrentResFile;
using toolbox::Four_CC;
using toolbox::Get_Cur_Res_File;
using toolbox::Get_Current_Seconds;
using toolbox::Get_Import_Path;
using toolbox::Get_Res_Error;
using toolbox::Get_Res_Home_File;
using toolbox::kCodeCannotOpenFile;
using toolbox::Load_Res_By_Id;
using toolbox::Load_Res_By_Name;
using toolbox::Map_Os_Error;
using toolbox::Mark_And_Write_Res;
using toolbox::New_Res_Id;
using toolbox::Open_Res_File;
using toolbox::OsErr;
using toolbox::Remove_Res_By_Id_No_Update;
using toolbox::Report_Error;
using toolbox::Res_Write_Error_Of;
using toolbox::ResTransaction;
using toolbox::Touch_LMCh_Res;
using toolbox::Update_Res_File;
using toolbox::Use_Res_File;

using model::Copy_Egg_Resources;
using model::Copy_Fish_Resources;
using model::Egg_Record;
using model::Fish_Record;
using model::kNoIndex;
using model::Remove_Egg;
using model::Remove_Egg_Resources;
using model::Remove_Fish_Resources;
using model::Set_Fish_Carried_Egg;
using model::Set_Fish_Pregnant_Date;
using model::Set_Fish_Pregnant_Flag;
using model::Species_Record;
using model::world;
using toolbox::Busy_Cursor_Scope;

namespace tank {

namespace {

namespace fs = std::filesystem;
constexpr i16 kCodeFileNotWritten = 47;
constexpr i16 kCodeCannotCreate = 44;
// An export that stands although the aquarium file could not let the individual go.
constexpr i16 kNoteTankOwed = 3023;

const Species_Record* species_of(i16 species) {
    return world().species.get(species);
}

// Whether the fish type named like `species` has its home in `file`.
bool type_at_home_in(const Species_Record& species, i16 file) {
    CurrentResFile current(file);
    files::LoadedRes res;
    const i16 e = Load_Res_By_Name(res.out(), Four_CC("FsTI"), species.name.data());
    return e == 0 && Get_Res_Home_File(res.get()) == file;
}

// Checks an existing item file before anything is written into it.
i16 check_existing_file(i16 file) {
    if (const i16 e = Touch_LMCh_Res(file); e != 0) return e;
    return files::Check_Item_File_Version(file, Four_CC("FsTI"), Four_CC("FiVe"));
}

// Writes the item file back: the individual may leave the tank only once this succeeded.
i16 flush(i16 file) {
    if (Update_Res_File(file) == 1) {
        Get_Res_Error();
        return 0;
    }
    const OsErr error = Get_Res_Error();
    return error != 0 ? Map_Os_Error(error) : kCodeFileNotWritten;
}

// Takes the copies of a failed export out of the item file again: whether they went.
bool remove_copies(i16 file, i16 fish_id, i16 egg_id) {
    const bool fish_gone =
        fish_id == 0 || Remove_Fish_Resources(static_cast<u16>(fish_id), file) == 0;
    return (egg_id == 0 || Remove_Egg_Resources(static_cast<u16>(egg_id), file) == 0) && fish_gone;
}

i16 save_fish(Fish_Record& fish) {
    CurrentResFile current(Aquarium_File());
    const i16 e = Save_Fish_Record(fish);
    if (e == 0) fish.changed = 0;
    return e;
}

i16 save_egg(Egg_Record& egg) {
    CurrentResFile current(Aquarium_File());
    const i16 e = Save_Egg_Record(egg);
    if (e == 0) {
        egg.changed = 0;
        egg.picture_changed = 0;
    }
    return e;
}

// Commits the item file: the caller's way, or by writing it back.
i16 commit_file(i16 file, const Item_File_Commit& commit) {
    return commit.commit ? commit.commit() : flush(file);
}

// Puts the item file back as it was before the commit, when the tank's side failed after it:
// whether it is.
bool revert_file(i16 file, const Item_File_Commit& commit, i16 fish_id, i16 egg_id) {
    if (commit.revert) return commit.revert();
    const bool removed = remove_copies(file, fish_id, egg_id);
    return flush(file) == 0 && removed;
}

// Takes the family's resources of `id` (0 for none) out of the file's map in memory: the file's
// next commit or write-back stores their removal.
void forget_in_map(const model::Item_Family& family, u16 id, i16 file) {
    if (id == 0) return;
    for (const model::Family_Member& m : family) {
        for (i16 k = 0; k < m.count; ++k)
            Remove_Res_By_Id_No_Update(static_cast<i16>(id + m.offset + k), m.type, file);
    }
}

// The tank's side of an export, in changes of the aquarium file: the individual's current state
// written into it, with the record of the move, before the item file is committed; then, once
// the item file holds the individual, its resources removed, and the record once the ledger
// holds it as exported. Until the first commit the aquarium file stays as it was, and a record
// whose state was written keeps its changed byte for the next write-back.
class TankSide {
  public:
    TankSide() : change_(std::in_place, Aquarium_File()) {}
    ~TankSide() {
        if (stored_) return;
        for (i16 fish : fish_)
            if (Fish_Record* f = world().fish.get(fish)) f->changed = 1;
        for (i16 egg : eggs_) {
            if (Egg_Record* e = world().eggs.get(egg)) e->changed = e->picture_changed = 1;
        }
    }
    TankSide(const TankSide&) = delete;
    TankSide& operator=(const TankSide&) = delete;
    void saved_fish(i16 fish) { fish_.push_back(fish); }
    void saved_egg(i16 egg) { eggs_.push_back(egg); }
    // Names the move in the aquarium's change (a move it cannot name is refused before the item
    // file takes anything more), puts the move's token into the item file, to be committed with
    // the individual, and stores the state written so far with the record: 0 or the failure's
    // code, after which the aquarium file is as before.
    i16 announce(PendingMove move, i16 item_file) {
        i16 e = New_Move_Token(move);
        if (e == 0) e = Note_Pending_Move(move, record_);
        if (e == 0) e = Put_Move_Token(move, item_file);
        if (e == 0 && !change_->commit()) e = Map_Os_Error(Get_Res_Error());
        if (e != 0) return e;
        stored_ = true;
        change_.emplace(Aquarium_File());
        return 0;
    }
    // The item file was not committed: the record goes again. Should that fail, the next opening
    // drops it, the item file not holding the individual.
    void withdraw() {
        if (Drop_Pending_Move(record_) == 0) change_->commit();
    }
    // Takes the resources of the fish (object id, 0 for none) and the clutch out of the aquarium
    // file and commits, the record of the move kept: 0 or the failure's code, after which the
    // aquarium file is as before.
    i16 leave(u16 fish_id, u16 egg_id) {
        const i16 tank = Aquarium_File();
        OsErr os = fish_id != 0 ? Remove_Fish_Resources(fish_id, tank) : 0;
        if (os == 0 && egg_id != 0) os = Remove_Egg_Resources(egg_id, tank);
        i16 e = os != 0 ? Map_Os_Error(os) : 0;
        if (e == 0 && !change_->commit()) e = Map_Os_Error(Get_Res_Error());
        change_.reset();  // not committed: the file and its map as before
        return e;
    }
    // The ledger holds the individual as exported: the record of the move goes from the map, and
    // from the file with its next commit or write-back (until then the next opening drops it).
    // A ledger that could not be written keeps the record, and the next opening marks it.
    void settle(bool ledger_written) {
        if (ledger_written) Drop_Pending_Move(record_);
    }
    // leave() failed (`code`) and the item file cannot be put back: the export stands. The
    // resources leave the aquarium file's map in memory, with the record of the move once the
    // ledger holds the individual as exported, and `leave_tables` takes the individual out of
    // the tables in one change of the file with them. Should that change not be stored, the map
    // keeps the removal all the same: the file's next commit or write-back stores it, and until
    // one does the record has the next opening make it; the keeper is told.
    template <class LeaveTables>
    void stand(u16 fish_id, u16 egg_id, bool ledger_written, i16 code, LeaveTables leave_tables) {
        const i16 tank = Aquarium_File();
        forget_in_map(model::Fish_Family(), fish_id, tank);
        forget_in_map(model::Egg_Family(), egg_id, tank);
        settle(ledger_written);
        ResTransaction leaving(tank);
        leave_tables();
        if (!leaving.commit()) Report_Error(kNoteTankOwed, code, 0);
    }

  private:
    std::optional<ResTransaction> change_;
    std::vector<i16> fish_, eggs_;
    i16 record_ = 0;
    bool stored_ = false;
};

// Where the item file is once committed.
std::string item_path(i16 file, const Item_File_Commit& commit) {
    return commit.path.empty() ? toolbox::Get_Res_File_Path(file) : commit.path;
}

disk::Name34 name_of(const model::Name33& name) {
    return *disk::Name34::from(std::string_view(reinterpret_cast<const char*>(name.data() + 1),
                                                std::min<size_t>(name[0], name.size() - 1)));
}

Export_Outcome export_fish(i16 fish, i16 file, bool new_file, const Item_File_Commit& commit) {
    // The item file is searched first: its own fish type and the new records are found there.
    CurrentResFile current(file);
    Fish_Record* record = world().fish.get(fish);
    const Species_Record* species = record ? species_of(record->species) : nullptr;
    if (species == nullptr) return {kCodeRecordMissing, false};
    if (!new_file) {
        if (const i16 e = check_existing_file(file); e != 0) return {e, false};
    }
    if (record->mating_state != 0) {
        if (const i16 answer = Report_Error(kQuestionExportMating, 2, 1); answer != 0)
            return {answer, false};
    }
    Busy_Cursor_Scope busy;
    if (new_file) {
        if (const i16 e = Copy_Fish_Type_Res(species->name.data(), file, species->egg_stages); e)
            return {e, false};
    } else if (!type_at_home_in(*species, file)) {
        return {kCodeTypeNotInItemFile, false};
    }
    TankSide tank;
    const i16 new_id = New_Res_Id(Four_CC("FshI"));
    tank.saved_fish(fish);
    if (const i16 e = save_fish(*record); e != 0) return {e, false};
    const i16 clutch = record->pregnancy.carried_egg;
    const bool carries = record->pregnancy.pregnant != 0 && world().eggs.get(clutch) != nullptr;
    i16 new_clutch_id = 0;
    if (carries) {
        tank.saved_egg(clutch);
        if (const i16 e = Export_Egg_Into_File(clutch, file, new_clutch_id); e != 0)
            return {e, false};
    }
    i16 e = Copy_Fish_Resources(static_cast<i16>(record->id), new_id, Aquarium_File(), file);
    if (e != 0) {
        remove_copies(file, 0, new_clutch_id);
        return {e, false};
    }
    e = Fix_Exported_Fish_Record(new_clutch_id, new_id, carries);
    // The ledger's entries keep the names of the headers, which leave the aquarium file with her:
    // read while a failure still leaves everything as it was.
    disk::Name34 fish_header;
    disk::Name34 clutch_header;
    if (e == 0) e = Fish_Header_In_Tank(fish, fish_header);
    if (e == 0 && carries) e = Egg_Header_In_Tank(clutch, clutch_header);
    if (e == 0) {
        PendingMove move;
        move.into_tank = false;
        move.tank_fish = record->id;
        move.tank_clutch = carries ? world().eggs[clutch].id : u16{0};
        move.item_fish = static_cast<u16>(new_id);
        move.item_clutch = static_cast<u16>(new_clutch_id);
        move.own_id = record->own_id;
        move.name = name_of(record->name);
        move.item_path = item_path(file, commit);
        e = tank.announce(move, file);
    }
    if (e != 0) {
        remove_copies(file, new_id, new_clutch_id);
        return {e, false};
    }
    if (e = commit_file(file, commit); e != 0) {
        if (!commit.commit) remove_copies(file, new_id, new_clutch_id);
        tank.withdraw();
        return {e, false};
    }
    Use_Res_File(Aquarium_File());  // the item file may be closed by now
    const u16 fish_id = record->id;
    const u16 clutch_id = carries ? world().eggs[clutch].id : u16{0};
    e = tank.leave(fish_id, clutch_id);
    if (e != 0 && revert_file(file, commit, new_id, new_clutch_id)) return {e, false};
    // The ledger marks the individual exported once the aquarium file let it go, or once the
    // export stands: never while it stays in the tank.
    const std::string place = Get_Import_Path();
    i16 status = Register_Exported_Fish(fish, place, fish_header);
    if (carries) {
        // Her clutch's entry follows hers even when her ledger write failed: the ledgers in
        // memory say where both are, and the next write stores them.
        const i16 egg = Register_Exported_Egg(clutch, place, clutch_header);
        if (status == 0) status = egg;
    }
    if (e == 0) {
        tank.settle(status == 0);
        Remove_Exported_Fish(fish, clutch, carries);
    } else {
        tank.stand(fish_id, clutch_id, status == 0, e,
                   [&] { Remove_Exported_Fish(fish, clutch, carries); });
    }
    return {status, true};
}

Export_Outcome export_egg(i16 egg, i16 file, bool new_file, const Item_File_Commit& commit) {
    // The item file is searched first: its own fish type and the new records are found there.
    CurrentResFile current(file);
    Egg_Record* record = world().eggs.get(egg);
    const Species_Record* species = record ? species_of(record->species) : nullptr;
    if (species == nullptr) return {kCodeRecordMissing, false};
    if (!new_file) {
        if (const i16 e = check_existing_file(file); e != 0) return {e, false};
    }
    Busy_Cursor_Scope busy;
    if (new_file) {
        if (const i16 e = Copy_Fish_Type_Res(species->name.data(), file, species->egg_stages); e)
            return {e, false};
    }
    TankSide tank;
    tank.saved_egg(egg);
    i16 new_id = 0;
    i16 e = Export_Egg_Into_File(egg, file, new_id);
    // The ledger's entry keeps the name of the header, which leaves the aquarium file with it:
    // read while a failure still leaves everything as it was.
    disk::Name34 header;
    if (e == 0) e = Egg_Header_In_Tank(egg, header);
    if (e == 0) {
        PendingMove move;
        move.into_tank = false;
        move.tank_clutch = record->id;
        move.item_clutch = static_cast<u16>(new_id);
        move.own_id = record->own_id;
        move.name = name_of(record->name);
        move.item_path = item_path(file, commit);
        e = tank.announce(move, file);
    }
    if (e != 0 && new_id != 0) remove_copies(file, 0, new_id);
    if (e == 0) {
        e = commit_file(file, commit);
        if (e != 0 && !commit.commit) remove_copies(file, 0, new_id);
        if (e != 0) tank.withdraw();
    }
    if (e != 0) return {e, false};
    Use_Res_File(Aquarium_File());  // the item file may be closed by now
    const u16 egg_id = record->id;
    e = tank.leave(0, egg_id);
    if (e != 0 && revert_file(file, commit, 0, new_id)) return {e, false};
    const i16 status = Register_Exported_Egg(egg, Get_Import_Path(), header);
    if (e == 0) {
        tank.settle(status == 0);
        Remove_Egg(egg);
    } else {
        tank.stand(0, egg_id, status == 0, e, [&] { Remove_Egg(egg); });
    }
    return {status, true};
}

}  // namespace

i16 Export_Egg_Into_File(i16 egg, i16 file, i16& new_id) {
    Egg_Record* record = world().eggs.get(egg);
    const Species_Record* species = record ? species_of(record->species) : nullptr;
    if (species == nullptr) return kCodeRecordMissing;
    if (!type_at_home_in(*species, file)) return kCodeTypeNotInItemFile;
    const i16 id = New_Res_Id(Four_CC("EggI"));
    if (const i16 e = save_egg(*record); e != 0) return e;
    if (const i16 e = Copy_Egg_Resources(static_cast<i16>(record->id), id, Aquarium_File(), file))
        return e;
    new_id = id;
    return 0;
}

i16 Fix_Exported_Fish_Record(i16 new_clutch_id, i16 fish_id, bool carries_clutch) {
    files::LoadedRes res;
    if (const i16 e = Load_Res_By_Id(res.out(), disk::Fish_Info_Record::kType, fish_id); e != 0)
        return e;
    auto fish = tank::unpack_record<disk::Fish_Info_Record>(res.bytes());
    if (!fish) return kCodeRecordMissing;
    fish->mating_state = disk::flag_to_bool_word(0);
    fish->mate_id = -1;
    fish->mating_time = 0;
    if (carries_clutch) fish->carried_egg_id = new_clutch_id;
    if (!disk::write_back(*fish, res.bytes())) return kCodeRecordMissing;
    return Mark_And_Write_Res(res.get());
}

void Remove_Exported_Fish(i16 fish, i16 egg, bool carries_clutch) {
    if (carries_clutch) {
        Remove_Egg(egg);
        Set_Fish_Pregnant_Flag(fish, 0);
        Set_Fish_Carried_Egg(fish, kNoIndex);
        Set_Fish_Pregnant_Date(fish, Get_Current_Seconds());
    }
    Remove_Fish(fish);
}

Export_Outcome Export_Fish_To_New_File(i16 fish, i16 file, const Item_File_Commit& commit) {
    return export_fish(fish, file, true, commit);
}
Export_Outcome Export_Fish_To_File(i16 fish, i16 file, const Item_File_Commit& commit) {
    return export_fish(fish, file, false, commit);
}
Export_Outcome Export_Egg_To_New_File(i16 egg, i16 file, const Item_File_Commit& commit) {
    return export_egg(egg, file, true, commit);
}
Export_Outcome Export_Egg_To_File(i16 egg, i16 file, const Item_File_Commit& commit) {
    return export_egg(egg, file, false, commit);
}

Item_File_Export Export_To_Item_File(bool fish, i16 item, const std::string& given,
                                     const std::function<void()>& before) {
    Item_File_Export result;
    // A link stays a link: the file it leads to is the one replaced. A file of several names
    // (hard links) is refused: replaced, the other names would keep the old content.
    plat::FileError refused = plat::FileError::None;
    const std::optional<std::string> target = plat::replace_target(given, &refused);
    std::error_code ec;
    if (!target) {
        // Why the file may not be replaced (read-only, hard links, a link loop) is told.
        result.existing = fs::exists(fs::symlink_status(given, ec));
        result.problem = Item_File_Problem::CannotOpen;
        const OsErr why = Res_Write_Error_Of(refused);
        result.outcome.status = why != 0 ? Map_Os_Error(why) : kCodeCannotOpenFile;
        return result;
    }
    const std::string& path = *target;
    result.existing = fs::exists(path, ec);
    const std::optional<std::string> work = Fresh_Sibling_Path(path, "EXP");
    const auto fail = [&](Item_File_Problem problem) {
        if (work) fs::remove(*work, ec);
        result.problem = problem;
        result.outcome.status =
            problem == Item_File_Problem::CannotCreate ? kCodeCannotCreate : kCodeCannotOpenFile;
        return result;
    };
    if (!work) return fail(Item_File_Problem::CannotCreate);
    if (result.existing) {
        if (!fs::copy_file(path, *work, ec)) return fail(Item_File_Problem::CannotOpen);
    } else {
        Create_Res_File(std::string_view(*work));
        if (Get_Res_Error() != 0) return fail(Item_File_Problem::CannotCreate);
    }
    const i16 previous = Get_Cur_Res_File();
    const i16 file = Open_Res_File(std::string_view(*work));
    Get_Res_Error();
    Use_Res_File(previous);
    if (file <= 0) return fail(Item_File_Problem::CannotOpen);

    bool closed = false;
    bool replaced = false;
    bool kept = false;  // the file as it was is linked under `old_copy`
    // The file as it was, kept under a second name until the individual has left the tank: the
    // tank's side may still fail, and the file then goes back.
    const std::optional<std::string> old_copy =
        result.existing ? Fresh_Sibling_Path(path, "OLD") : std::nullopt;
    Item_File_Commit commit;
    commit.path = path;
    // The copy is written back and closed, then takes the file's place in one step.
    commit.commit = [&]() -> i16 {
        if (const i16 e = flush(file); e != 0) return e;
        Close_Res_File(file);
        closed = true;
        if (const OsErr e = Get_Res_Error(); e != 0) return Map_Os_Error(e);
        if (result.existing) {
            kept = old_copy && plat::link_file(path, *old_copy);
            if (!kept) return kCodeFileNotWritten;
        }
        auto handle = plat::File::open(*work, plat::OpenMode::ReadWrite);
        if (!handle || plat::keep_access(*handle, path) != plat::FileError::None ||
            plat::commit_replace(*handle, *work, path) != plat::FileError::None)
            return kCodeFileNotWritten;
        replaced = true;
        return 0;
    };
    commit.revert = [&] {
        if (!replaced) return true;
        const bool put_back = old_copy ? plat::rename_file(*old_copy, path) == plat::FileError::None
                                       : plat::remove_file(path);
        replaced = !put_back;
        if (put_back) kept = false;  // the old copy's name is free again, and not ours
        return put_back;
    };
    if (before) before();
    if (fish) {
        result.outcome = result.existing ? Export_Fish_To_File(item, file, commit)
                                         : Export_Fish_To_New_File(item, file, commit);
    } else {
        result.outcome = result.existing ? Export_Egg_To_File(item, file, commit)
                                         : Export_Egg_To_New_File(item, file, commit);
    }
    if (!closed) {
        Close_Res_File(file);
        Get_Res_Error();
    }
    if (previous != file) Use_Res_File(previous);
    if (!replaced) fs::remove(*work, ec);
    // Only a link of ours goes: a file another program made under the name since stays.
    if (kept) fs::remove(*old_copy, ec);
    return result;
}

}  // namespace tank
