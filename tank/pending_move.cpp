// The record of a move between the aquarium file and an item file, and the opening's finishing of
// a move that a process ended between the two files' commits.
#include "tank/pending_move.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <random>
#include <span>
#include <system_error>
#include <vector>

#include "model/disk/fish_records.h"
#include "model/disk/layout_io.h"
#include "model/disk/tank_records.h"
#include "model/files/res_scope.h"
#include "model/item_removal.h"
#include "platform/cp932.h"
#include "platform/file.h"
#include "platform/file_lock.h"
#include "tank/aquarium_state.h"
#include "tank/fish_items.h"
#include "toolbox/bytes.h"
#include "toolbox/errors.h"
#include "toolbox/memory.h"
#include "toolbox/os_error.h"
#include "toolbox/pstring.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_convert.h"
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
using toolbox::Remove_Res_By_Id_No_Update;
using toolbox::Report_Error;
using toolbox::Res_Type;
using toolbox::ResTransaction;
using toolbox::Use_Res_File;

namespace tank {

namespace {

namespace fs = std::filesystem;

// An import that stands although its item file could not let the individual go.
constexpr i16 kNoteItemFileOwed = 3022;
// A record that proved nothing was dropped, and it named an individual that is there.
constexpr i16 kNoteMoveUnproven = 3024;
// An individual that moved into the tank is still in its item file, which cannot be changed now.
constexpr i16 kNoteItemFileHeldBack = 3026;
constexpr u8 kNoName[1] = {0};
constexpr i16 kCodeRandomFailed = 18;  // as for memory running out: nothing was changed

using Token = std::array<u8, 16>;

// 'MvPd': the fixed part; the move's token and then the item file's path follow it to the
// record's end, the path absolute and as the file system names it (UTF-8), so that a move goes
// through any folder the system can open. Records of older versions are read as they were
// written: directions 3 and 4 hold the token and the absolute path in code page 932, directions
// 1 and 2 the path (as given, maybe relative) right after the fixed part.
struct PendingMoveDisk {
    static constexpr Res_Type kType = Four_CC("MvPd");
    static constexpr std::size_t kSize = 48;
    static constexpr i16 kIntoTankUntokened = 1;
    static constexpr i16 kOutOfTankUntokened = 2;
    static constexpr i16 kIntoTankCp932 = 3;
    static constexpr i16 kOutOfTankCp932 = 4;
    static constexpr i16 kIntoTank = 5;
    static constexpr i16 kOutOfTank = 6;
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

// The tokens of an item file follow the value of the version record ('FiVe') of its fish type,
// which a fish item file holds and whose readers read the value only; a file without one keeps
// them in a record of their own ('MvTk' 128, after two bytes). One entry per individual, a fish's
// under her id in the file, a clutch moving alone under its own. Each entry: kind (u16), id (u16),
// token.
constexpr Res_Type kVersionType = Four_CC("FiVe");
constexpr Res_Type kFishTypeType = Four_CC("FsTI");
constexpr Res_Type kOwnTokensType = Four_CC("MvTk");
constexpr i16 kOwnTokensId = 128;
constexpr std::size_t kTokensAt = disk::Version_Record::kSize;
constexpr u16 kFishToken = 1;
constexpr u16 kClutchToken = 2;

struct TokenEntry {
    u16 kind = 0;
    u16 id = 0;
    Token token{};
    static constexpr std::size_t kSize = 4 + Token().size();
};

TokenEntry token_entry(const PendingMove& move) {
    TokenEntry entry;
    entry.kind = move.item_fish != 0 ? kFishToken : kClutchToken;
    entry.id = move.item_fish != 0 ? move.item_fish : move.item_clutch;
    if (move.token) entry.token = *move.token;
    return entry;
}

std::vector<TokenEntry> token_entries(std::span<const u8> record) {
    std::vector<TokenEntry> out;
    for (std::size_t at = kTokensAt; at + TokenEntry::kSize <= record.size();
         at += TokenEntry::kSize) {
        TokenEntry entry;
        entry.kind = bytes::load_u16_le(record.data() + at);
        entry.id = bytes::load_u16_le(record.data() + at + 2);
        std::copy_n(record.begin() + at + 4, entry.token.size(), entry.token.begin());
        out.push_back(entry);
    }
    return out;
}

// Loads the record that holds the current file's tokens: the version record of its first fish
// type, as the version check finds it, else the tokens' own. 0, 3 when there is none, or the code
// of a load that failed.
i16 load_tokens(files::LoadedRes& record) {
    files::LoadedRes type;
    i16 e = Load_Cur_File_Res_By_Index(type.out(), kFishTypeType, 1);
    i16 id = 0;
    if (e == 0) e = Get_Res_Id(&id, type.get());
    if (e == 0) e = Load_Cur_File_Res_By_Id(record.out(), kVersionType, id);
    if (!toolbox::Res_Not_There(e)) return e;
    return Load_Cur_File_Res_By_Id(record.out(), kOwnTokensType, kOwnTokensId);
}

// Whether the individual of a token's entry left the current file (a record that is there but
// cannot be read has not).
bool left_file(const TokenEntry& entry) {
    const Res_Type type =
        entry.kind == kFishToken ? disk::Fish_Info_Record::kType : disk::Egg_Info_Record::kType;
    return toolbox::Res_Not_There(
        toolbox::Res_Presence_In_Cur_File(static_cast<i16>(entry.id), type));
}

// Rewrites the item file's tokens with `added` in place of an earlier token of the same
// individual, and without the tokens of individuals that left the file, inside the caller's
// change of the file when one is open: 0, or the failing step's code. The move that takes an
// individual out of the file leaves its token, so that its commit only removes and needs no new
// room.
i16 put_token(i16 file, const TokenEntry& added) {
    CurrentResFile current(file);
    files::LoadedRes record;
    const i16 loaded = load_tokens(record);
    if (loaded != 0 && !toolbox::Res_Not_There(loaded)) return loaded;
    const auto held = record.bytes();
    std::vector<TokenEntry> entries = token_entries(held);
    std::erase_if(entries, [&](const TokenEntry& entry) {
        return (entry.kind == added.kind && entry.id == added.id) || left_file(entry);
    });
    entries.push_back(added);
    std::vector<u8> stored(held.begin(), held.begin() + std::min(held.size(), kTokensAt));
    stored.resize(kTokensAt + entries.size() * TokenEntry::kSize);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        u8* at = stored.data() + kTokensAt + i * TokenEntry::kSize;
        bytes::store_u16_le(at, entries[i].kind);
        bytes::store_u16_le(at + 2, entries[i].id);
        std::copy(entries[i].token.begin(), entries[i].token.end(), at + 4);
    }
    // Written at once, inside the caller's change of the file when one is open, and then let
    // go: a resource left marked changed stays in memory after the file is closed.
    if (loaded != 0) {
        const toolbox::Mem_Handle own = files::new_handle_of(stored);
        // A failed add or write frees the handle, or leaves it to the file's map.
        const i16 e = toolbox::Add_Res_To_File(own, kOwnTokensType, kOwnTokensId, kNoName, file);
        if (e == 0) toolbox::Release_Res(own);
        return e;
    }
    const u32 size = static_cast<u32>(stored.size());
    if (const toolbox::OsErr e = toolbox::Set_Handle_Size(record.get(), size); e != 0)
        return Map_Os_Error(e);
    std::copy(stored.begin(), stored.end(), *record.get());
    return toolbox::Mark_And_Write_Res(record.get());  // the holder lets it go once written
}

// The record's bytes, the item file's path given absolute.
std::vector<u8> pack_move(const PendingMove& move, const std::string& absolute_path) {
    PendingMoveDisk d;
    d.direction = move.into_tank ? PendingMoveDisk::kIntoTank : PendingMoveDisk::kOutOfTank;
    d.tank_fish = move.tank_fish;
    d.tank_clutch = move.tank_clutch;
    d.item_fish = move.item_fish;
    d.item_clutch = move.item_clutch;
    d.own_id = move.own_id;
    d.name = move.name;
    std::vector<u8> bytes = disk::pack(d);
    bytes.insert(bytes.end(), move.token->begin(), move.token->end());
    bytes.insert(bytes.end(), absolute_path.begin(), absolute_path.end());
    return bytes;
}

std::optional<PendingMove> unpack_move(std::span<const u8> bytes) {
    const auto d = disk::unpack<PendingMoveDisk>(bytes);
    if (!d) return std::nullopt;
    PendingMove move;
    std::size_t path_at = PendingMoveDisk::kSize;
    const bool file_system_path =
        d->direction == PendingMoveDisk::kIntoTank || d->direction == PendingMoveDisk::kOutOfTank;
    switch (d->direction) {
        case PendingMoveDisk::kIntoTank:
        case PendingMoveDisk::kOutOfTank:
        case PendingMoveDisk::kIntoTankCp932:
        case PendingMoveDisk::kOutOfTankCp932:
            if (bytes.size() < PendingMoveDisk::kSize + Token().size()) return std::nullopt;
            move.token.emplace();
            std::copy_n(bytes.begin() + PendingMoveDisk::kSize, Token().size(),
                        move.token->begin());
            path_at += Token().size();
            break;
        case PendingMoveDisk::kIntoTankUntokened:
        case PendingMoveDisk::kOutOfTankUntokened:
            break;
        default:
            return std::nullopt;
    }
    if (bytes.size() == path_at) return std::nullopt;
    move.into_tank = d->direction == PendingMoveDisk::kIntoTank ||
                     d->direction == PendingMoveDisk::kIntoTankCp932 ||
                     d->direction == PendingMoveDisk::kIntoTankUntokened;
    move.tank_fish = d->tank_fish;
    move.tank_clutch = d->tank_clutch;
    move.item_fish = d->item_fish;
    move.item_clutch = d->item_clutch;
    move.own_id = d->own_id;
    move.name = d->name;
    const auto path = bytes.subspan(path_at);
    const std::string_view stored(reinterpret_cast<const char*>(path.data()), path.size());
    move.item_path = file_system_path ? std::string(stored) : toolbox::path_of_record(stored);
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

// What the opening does with a record.
enum class Settling {
    Drop,       // finished, or nothing to finish
    DropNoted,  // it proves nothing and may name an individual that is there: the keeper is told
    Keep,       // its item file cannot be reached now: a later opening tries again
    KeepNoted,  // its item file holds the individual back and cannot be changed now: the keeper
                // is told which file, and a later opening tries again
};

struct Settled {
    i16 code = 0;  // a step that failed: the opening fails and keeps the record
    Settling settling = Settling::Drop;
    i16 why = 0;  // KeepNoted: why the item file cannot be changed (a message code)
};

Settled keep_noted(i16 why) {
    return {0, Settling::KeepNoted, why};
}

// An absolute path without "." or ".." parts, short enough to be opened: the only kind of path a
// record of this version holds.
bool plain_absolute(const std::string& path) {
    if (path.empty() || path.front() != '/' || path.size() > toolbox::kMaxPathLength) return false;
    if (path.find('\0') != std::string::npos) return false;
    const fs::path p(path);
    return std::none_of(p.begin(), p.end(),
                        [](const fs::path& part) { return part == "." || part == ".."; });
}

// Whether the open file is a resource file of the current format: opening converts an older
// format in place.
bool current_res_file(plat::File& file) {
    std::array<u8, 256> first{};
    std::array<u8, 16> map_start{};
    return file.read_at(0, first) &&
           file.read_at(bytes::load_u32_le(first.data() + 4), map_start) &&
           toolbox::Recognise_Res_Format(first, map_start) == toolbox::ResFormat::Format1500;
}

// The message code of a file that may not be written: no permission, a file that may not be
// changed at all, a read-only volume; else a failed read or write.
i16 write_refusal(plat::FileError why) {
    switch (why) {
        case plat::FileError::Access:
            return Map_Os_Error(toolbox::kWrPermErr);
        case plat::FileError::Locked:
            return Map_Os_Error(toolbox::kFLckdErr);
        case plat::FileError::ReadOnlyVolume:
            return Map_Os_Error(toolbox::kWPrErr);
        default:
            return Map_Os_Error(toolbox::kIoErr);
    }
}

// Whether the item file (current) holds the move's token, in `holds`: 0, or the code of a load
// that failed, which leaves it unknown.
i16 holds_token(const PendingMove& move, bool& holds) {
    files::LoadedRes record;
    const i16 e = load_tokens(record);
    const TokenEntry wanted = token_entry(move);
    holds = e == 0 && move.token &&
            std::ranges::any_of(token_entries(record.bytes()), [&](const TokenEntry& entry) {
                return entry.kind == wanted.kind && entry.id == wanted.id &&
                       entry.token == wanted.token;
            });
    return toolbox::Res_Not_There(e) ? 0 : e;
}

// Finishes the move in the open item file, which holds its token, where the file that was to
// change second still holds the individual and the other file holds it too: a record naming
// another individual of the item file changes nothing. `unwritable` is 0 when the item file was
// opened for writing, else why it could not be. Changes to the aquarium file join the caller's
// change.
Settled finish_proven(const PendingMove& move, i16 item, i16 unwritable) {
    const i16 tank = Aquarium_File();
    bool in_item = false;
    i16 e = holds_individual(move, item, move.item_fish, move.item_clutch, in_item);
    if (e != 0 || !in_item) return {e, Settling::Drop};
    bool in_tank = false;
    if (move.into_tank) {
        e = holds_individual(move, tank, move.tank_fish, move.tank_clutch, in_tank);
        if (e != 0) return {e, Settling::Drop};
        if (!in_tank) return {0, Settling::DropNoted};
        // The individual lives in the tank and still in the item file, which is changed now or,
        // when it cannot be, at a later opening.
        if (unwritable != 0) return keep_noted(unwritable);
        ResTransaction leaving(item);
        e = remove_individual(move.item_fish, move.item_clutch, item);
        if (e != 0) return {e, Settling::Drop};  // memory, or a record that cannot be read
        if (!leaving.commit()) return keep_noted(Map_Os_Error(Get_Res_Error()));
        return {};
    }
    // Marked first, as an export does: a tank whose removal then fails keeps the record and
    // finishes the move at its next opening. The tank may have let the individual go already,
    // its ledger entry not written.
    CurrentResFile current(item);
    e = register_moved_out(move);
    if (e == 0) e = holds_individual(move, tank, move.tank_fish, move.tank_clutch, in_tank);
    if (e == 0 && in_tank) e = remove_individual(move.tank_fish, move.tank_clutch, tank);
    return {e, Settling::Drop};
}

// Called between the opening's look at an item file and its use (Set_Settle_Hook).
Settle_Hook g_settle_hook = nullptr;

// Settles one record through one descriptor of its item file, opened once by the record's path:
// only a regular file of the current format that is none of the files the engine has open and
// that no other opener holds is read, and it is changed only when it holds the record's token: a
// record read from a file makes the engine change no other file unless the engine wrote that
// move. Whatever comes to be at the path meanwhile is never touched.
Settled settle(const PendingMove& move) {
    if (!plain_absolute(move.item_path)) return {0, Settling::DropNoted};
    plat::FileError why = plat::FileError::None;
    std::optional<plat::File> opened = plat::File::open(move.item_path, plat::OpenMode::Read, &why);
    // An export that never reached its item file leaves the individual in the tank alone; an
    // import's item file may come back (a removable disk, a share). A FIFO or a device is no
    // item file.
    if (!opened) {
        const bool gone = why == plat::FileError::NotFound && !move.into_tank;
        return {0, gone ? Settling::Drop : Settling::Keep};
    }
    const std::optional<plat::FileIdentity> identity = opened->identity();
    if (!identity) return {0, Settling::Keep};
    if (toolbox::Find_Open_Res_File(*identity) >= 0) return {0, Settling::DropNoted};
    // Another opener that holds the file may commit what it read before: the move waits for it.
    const plat::FileLock lock = plat::FileLock::lock(*opened, move.item_path);
    if (lock.status() == plat::FileLock::Status::InUse)
        return move.into_tank ? keep_noted(toolbox::kCodeFileInUse) : Settled{0, Settling::Keep};
    if (!current_res_file(*opened)) return {0, Settling::Keep};
    if (g_settle_hook != nullptr) g_settle_hook(move.item_path);
    // An import's item file is changed: the same file is opened for writing too, when it may be.
    i16 unwritable = 0;
    if (move.into_tank) {
        plat::FileError refused = plat::FileError::None;
        if (auto writable = opened->reopen(plat::OpenMode::ReadWrite, &refused)) {
            opened = std::move(writable);
        } else {
            unwritable = write_refusal(refused);
        }
    }
    const i16 previous = Get_Cur_Res_File();
    const i16 item = toolbox::Open_Res_File_On(std::move(*opened), move.item_path);
    Get_Res_Error();
    Use_Res_File(previous);
    if (item < 0) return {0, Settling::Keep};
    Settled settled;
    bool proven = false;
    {
        CurrentResFile current(item);
        settled.code = holds_token(move, proven);
    }
    if (settled.code == 0 && proven) {
        settled = finish_proven(move, item, unwritable);
    } else if (settled.code == 0) {
        bool in_item = false;
        settled.code = holds_individual(move, item, move.item_fish, move.item_clutch, in_item);
        if (in_item) settled.settling = Settling::DropNoted;
    }
    Close_Res_File(item);
    Get_Res_Error();
    Use_Res_File(previous);
    return settled;
}

// The path the record keeps: absolute (the place the ledger gives an exported individual stays
// as the keeper named it), with "." and ".." parts resolved through the links they pass, as long
// as a path that can be opened. Nothing when it cannot be made.
std::optional<std::string> absolute_path(const std::string& path) {
    std::error_code ec;
    std::string absolute = fs::absolute(path, ec).string();
    if (!ec && !plain_absolute(absolute)) absolute = fs::weakly_canonical(absolute, ec).string();
    if (ec || !plain_absolute(absolute)) return std::nullopt;
    return absolute;
}

}  // namespace

i16 New_Move_Token(PendingMove& move) {
    try {
        std::random_device source;
        Token token;
        for (std::size_t i = 0; i < token.size(); i += 4) {
            const u32 bits = source();
            for (std::size_t k = 0; k < 4; ++k) token[i + k] = static_cast<u8>(bits >> (8 * k));
        }
        move.token = token;
        return 0;
    } catch (const std::exception&) {
        return kCodeRandomFailed;
    }
}

i16 Put_Move_Token(const PendingMove& move, i16 item_file) {
    return put_token(item_file, token_entry(move));
}

i16 Note_Pending_Move(const PendingMove& move, i16& record_id) {
    if (!move.token) return kCodeRandomFailed;  // a record of this version proves its move
    // A path the record cannot hold would lead the next opening to no file, or to another one.
    const std::optional<std::string> path = absolute_path(move.item_path);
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
    bool dropped = false;
    bool noted = false;
    // The item files that hold an individual back, each told once: path and why.
    std::vector<std::pair<std::string, i16>> held_back;
    for (const auto& [id, move] : records) {
        // A record that cannot be read names no move that can be finished.
        const Settled s = move ? settle(*move) : Settled{0, Settling::DropNoted};
        if (s.code != 0) return s.code;
        if (s.settling == Settling::KeepNoted &&
            std::ranges::find(held_back, move->item_path, &std::pair<std::string, i16>::first) ==
                held_back.end()) {
            held_back.emplace_back(move->item_path, s.why);
        }
        if (s.settling == Settling::Keep || s.settling == Settling::KeepNoted) continue;
        if (i16 e = Drop_Pending_Move(id); e != 0) return e;
        dropped = true;
        noted = noted || s.settling == Settling::DropNoted;
    }
    if (dropped && !settled.commit()) return Map_Os_Error(Get_Res_Error());
    if (noted) Report_Error(kNoteMoveUnproven, toolbox::kCodeNoDetail, 0);
    for (const auto& [path, why] : held_back)
        toolbox::Report_Note_About(kNoteItemFileHeldBack, why, plat::utf8_to_cp932_lossy(path));
    return 0;
}

void Set_Settle_Hook(Settle_Hook hook) {
    g_settle_hook = hook;
}

MoveIntoTank::MoveIntoTank(i16 item_file)
    : item_file_(item_file), tank_change_(std::in_place, Aquarium_File()) {}

i16 MoveIntoTank::store(PendingMove move, i16 brought_species) {
    // The record is made first, in the aquarium's change: a move that it cannot name (its path,
    // its room) is refused before anything reaches the item file. The token is committed into
    // the item file before the aquarium file names the move: an opening after a kill between
    // the two files' commits finds it there.
    i16 record = 0;
    i16 e = New_Move_Token(move);
    if (e == 0) e = Note_Pending_Move(move, record);
    if (e == 0) {
        ResTransaction token(item_file_);
        e = Put_Move_Token(move, item_file_);
        if (e == 0 && !token.commit()) e = Map_Os_Error(Get_Res_Error());
    }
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
