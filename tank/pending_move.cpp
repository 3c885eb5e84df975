// The record of a move between the aquarium file and an item file, and the opening's finishing of
// a move that a process ended between the two files' commits.
#include "tank/pending_move.h"

#include <filesystem>
#include <optional>
#include <span>
#include <system_error>
#include <vector>

#include "model/disk/fish_records.h"
#include "model/disk/layout_io.h"
#include "model/files/res_scope.h"
#include "model/item_removal.h"
#include "tank/aquarium_state.h"
#include "tank/fish_items.h"
#include "toolbox/errors.h"
#include "toolbox/os_error.h"
#include "toolbox/pstring.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "toolbox/result_codes.h"

using model::Remove_Egg_Resources;
using model::Remove_Fish_Resources;
using model::Remove_Fish_Type_Resources_By_Index;

using toolbox::Add_Res_To_File;
using toolbox::Close_Res_File;
using toolbox::Count_Cur_File_Res;
using toolbox::CurrentResFile;
using toolbox::Four_CC;
using toolbox::Get_Cur_Res_File;
using toolbox::Get_Res_Error;
using toolbox::Get_Res_Id;
using toolbox::Load_Cur_File_Res_By_Id;
using toolbox::Load_Cur_File_Res_By_Index;
using toolbox::Map_Os_Error;
using toolbox::New_Res_Id;
using toolbox::Open_Res_File;
using toolbox::Remove_Res_By_Id_No_Update;
using toolbox::Report_Error;
using toolbox::Res_Type;
using toolbox::ResTransaction;
using toolbox::Use_Res_File;

namespace tank {

namespace {

// An import that stands although its item file could not let the individual go.
constexpr i16 kNoteItemFileOwed = 3022;
constexpr u8 kNoName[1] = {0};

// 'MvPd': the fixed part; the item file's path follows it to the record's end, in code page 932.
struct PendingMoveDisk {
    static constexpr Res_Type kType = Four_CC("MvPd");
    static constexpr std::size_t kSize = 48;
    static constexpr i16 kIntoTank = 1;
    static constexpr i16 kOutOfTank = 2;
    i16 direction = kIntoTank;
    u16 tank_fish = 0;
    u16 tank_clutch = 0;
    u16 item_fish = 0;
    u16 item_clutch = 0;
    u32 own_id = 0;
    disk::Name34 name;
    template <class Io, class Self>
    static void layout(Io& io, Self& r) {
        io.at(0, r.direction);
        io.at(2, r.tank_fish);
        io.at(4, r.tank_clutch);
        io.at(6, r.item_fish);
        io.at(8, r.item_clutch);
        io.at(10, r.own_id);
        io.at(14, r.name);
    }
};

// The record's bytes, the item file's path given in its code page 932 form.
std::vector<u8> pack_move(const PendingMove& move, const std::string& stored_path) {
    PendingMoveDisk d;
    d.direction = move.into_tank ? PendingMoveDisk::kIntoTank : PendingMoveDisk::kOutOfTank;
    d.tank_fish = move.tank_fish;
    d.tank_clutch = move.tank_clutch;
    d.item_fish = move.item_fish;
    d.item_clutch = move.item_clutch;
    d.own_id = move.own_id;
    d.name = move.name;
    std::vector<u8> bytes = disk::pack(d);
    bytes.insert(bytes.end(), stored_path.begin(), stored_path.end());
    return bytes;
}

std::optional<PendingMove> unpack_move(std::span<const u8> bytes) {
    const auto d = disk::unpack<PendingMoveDisk>(bytes);
    if (!d || bytes.size() == PendingMoveDisk::kSize) return std::nullopt;
    PendingMove move;
    move.into_tank = d->direction == PendingMoveDisk::kIntoTank;
    move.tank_fish = d->tank_fish;
    move.tank_clutch = d->tank_clutch;
    move.item_fish = d->item_fish;
    move.item_clutch = d->item_clutch;
    move.own_id = d->own_id;
    move.name = d->name;
    const auto path = bytes.subspan(PendingMoveDisk::kSize);
    move.item_path = toolbox::path_of_record(
        std::string_view(reinterpret_cast<const char*>(path.data()), path.size()));
    return move;
}

// Whether the current file itself holds the individual of the move as its record `D` of that id,
// in `holds`: 0, or the code of a load that failed (memory running out, a record that cannot be
// read), which leaves it unknown.
template <class D>
i16 holds_as(const PendingMove& move, u16 id, bool& holds) {
    files::LoadedRes res;
    const i16 e = Load_Cur_File_Res_By_Id(res.out(), D::kType, static_cast<i16>(id));
    const std::optional<D> record = e == 0 ? disk::unpack<D>(res.bytes()) : std::nullopt;
    holds = record && record->own_id == move.own_id && record->name == move.name;
    return toolbox::Res_Not_There(e) ? 0 : e;
}

// Whether `file` holds the individual of the move under its ids there (the fish's, else the
// clutch's), in `holds`: a freed id may have been given to another since. The clutch a fish
// carries lies beside her wherever she lies. 0 or the failed load's code.
i16 holds_individual(const PendingMove& move, i16 file, u16 fish, u16 clutch, bool& holds) {
    CurrentResFile current(file);
    if (fish != 0) return holds_as<disk::Fish_Info_Record>(move, fish, holds);
    return holds_as<disk::Egg_Info_Record>(move, clutch, holds);
}

// Takes the fish's and the clutch's resources (ids 0 for none) out of `file`: 0 or the code.
i16 remove_individual(u16 fish, u16 clutch, i16 file) {
    i16 e = fish != 0 ? Remove_Fish_Resources(fish, file) : 0;
    if (e == 0 && clutch != 0) e = Remove_Egg_Resources(clutch, file);
    return e != 0 ? Map_Os_Error(e) : 0;
}

// The ledger entries of an individual that left the tank: exported, to the item file (current).
i16 register_moved_out(const PendingMove& move) {
    i16 e = move.item_fish != 0 ? Register_Moved_Out_Fish(move.item_fish, move.item_path) : 0;
    if (e == 0 && move.item_clutch != 0)
        e = Register_Moved_Out_Egg(move.item_clutch, move.item_path);
    return e;
}

// Finishes one move where the file that was to change second still holds the individual; a move
// whose item file is gone has nothing left to finish. Changes to the aquarium file join the
// caller's change. 0 or the failing step's code.
i16 finish(const PendingMove& move) {
    std::error_code ec;
    if (!std::filesystem::exists(move.item_path, ec)) return 0;
    const i16 previous = Get_Cur_Res_File();
    const i16 item = Open_Res_File(std::string_view(move.item_path));
    Get_Res_Error();
    if (item <= 0) {
        Use_Res_File(previous);
        return toolbox::kCodeCannotOpenFile;
    }
    const i16 tank = Aquarium_File();
    bool in_item = false;
    i16 e = holds_individual(move, item, move.item_fish, move.item_clutch, in_item);
    if (e == 0 && in_item) {
        if (move.into_tank) {
            ResTransaction leaving(item);
            e = remove_individual(move.item_fish, move.item_clutch, item);
            if (e == 0 && !leaving.commit()) e = Map_Os_Error(Get_Res_Error());
        } else {
            // Marked first, as an export does: a tank whose removal then fails keeps the record
            // and finishes the move at its next opening. The tank may have let the individual
            // go already, its ledger entry not written.
            CurrentResFile current(item);
            e = register_moved_out(move);
            bool in_tank = false;
            if (e == 0) e = holds_individual(move, tank, move.tank_fish, move.tank_clutch, in_tank);
            if (e == 0 && in_tank) e = remove_individual(move.tank_fish, move.tank_clutch, tank);
        }
    }
    Close_Res_File(item);
    Get_Res_Error();
    Use_Res_File(previous);
    return e;
}

}  // namespace

i16 Note_Pending_Move(const PendingMove& move, i16& record_id) {
    // A path the record cannot hold would lead the next opening to no file, or to another one.
    const std::optional<std::string> path = toolbox::stored_path(move.item_path);
    if (!path) return toolbox::kCodeBadFileName;
    const i16 tank = Aquarium_File();
    CurrentResFile current(tank);
    const i16 id = New_Res_Id(PendingMoveDisk::kType);
    const i16 e = Add_Res_To_File(files::new_handle_of(pack_move(move, *path)),
                                  PendingMoveDisk::kType, id, kNoName, tank);
    if (e == 0) record_id = id;
    return e;
}

i16 Drop_Pending_Move(i16 record_id) {
    // A raw error of the removal is negative; a failed load gives its message code.
    const i16 e = Remove_Res_By_Id_No_Update(record_id, PendingMoveDisk::kType, Aquarium_File());
    return e < 0 ? Map_Os_Error(e) : e;
}

i16 Settle_Pending_Moves() {
    const i16 tank = Aquarium_File();
    std::vector<std::pair<i16, std::optional<PendingMove>>> records;
    {
        CurrentResFile current(tank);
        const i16 count = Count_Cur_File_Res(PendingMoveDisk::kType);
        for (i16 index = 1; index <= count; ++index) {
            files::LoadedRes res;
            if (i16 e = Load_Cur_File_Res_By_Index(res.out(), PendingMoveDisk::kType, index))
                return e;
            i16 id = 0;
            Get_Res_Id(&id, res.get());
            records.emplace_back(id, unpack_move(res.bytes()));
        }
    }
    if (records.empty()) return 0;
    ResTransaction settled(tank);
    for (const auto& [id, move] : records) {
        // A record that cannot be read names no move that can be finished.
        if (move) {
            if (i16 e = finish(*move); e != 0) return e;
        }
        if (i16 e = Drop_Pending_Move(id); e != 0) return e;
    }
    return settled.commit() ? 0 : Map_Os_Error(Get_Res_Error());
}

MoveIntoTank::MoveIntoTank(i16 item_file)
    : item_file_(item_file), tank_change_(std::in_place, Aquarium_File()) {}

i16 MoveIntoTank::store(const PendingMove& move, i16 brought_species) {
    i16 record = 0;
    i16 e = Note_Pending_Move(move, record);
    // The item file's side is made ready before the aquarium's is stored, its room taken, so that
    // once the aquarium holds the individual a full disk cannot keep the item file from letting
    // it go.
    std::optional<ResTransaction> item_change;
    if (e == 0) {
        item_change.emplace(item_file_);
        e = remove_individual(move.item_fish, move.item_clutch, item_file_);
        if (e == 0 && !item_change->reserve()) e = Map_Os_Error(Get_Res_Error());
    }
    bool tank_stored = false;
    if (e == 0) {
        tank_stored = tank_change_->commit();
        if (!tank_stored) e = Map_Os_Error(Get_Res_Error());
    }
    tank_change_.reset();  // not committed: whatever reached the aquarium file is dropped
    if (e == 0 && !item_change->commit()) e = Map_Os_Error(Get_Res_Error());
    item_change.reset();  // not committed: the item file as before
    if (e == 0) {
        // The move is done: the record's removal needs no commit of its own, and should the
        // file keep the record, the next opening drops it, the item file no longer holding it.
        Drop_Pending_Move(record);
        return 0;
    }
    if (!tank_stored || withdraw(move, record, brought_species)) return e;
    // The aquarium file keeps the individual and its files cannot be told apart otherwise: the
    // move stands, and the record has the next opening finish it.
    Report_Error(kNoteItemFileOwed, e, 0);
    return 0;
}

bool MoveIntoTank::withdraw(const PendingMove& move, i16 record, i16 brought_species) {
    const i16 tank = Aquarium_File();
    ResTransaction withdrawal(tank);
    i16 e = remove_individual(move.tank_fish, move.tank_clutch, tank);
    if (e == 0 && brought_species >= 0) e = Remove_Fish_Type_Resources_By_Index(brought_species);
    if (e == 0) e = Drop_Pending_Move(record);
    return e == 0 && withdrawal.commit();
}

}  // namespace tank
