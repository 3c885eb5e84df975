// The fish and egg ledgers, the ledger file and the global data file.
#include "model/files/ledger_files.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <new>
#include <span>

#include "model/disk/item_records.h"
#include "model/disk/layout_io.h"
#include "model/files/install_folder.h"
#include "model/files/res_scope.h"
#include "platform/file.h"
#include "platform/system_root.h"
#include "toolbox/os_error.h"
#include "toolbox/pstring.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_map.h"

using toolbox::Add_Res_To_File;
using toolbox::Close_Res_File;
using toolbox::Create_Res_File;
using toolbox::CurrentResFile;
using toolbox::Get_Cur_Res_File;
using toolbox::Get_Res_Error;
using toolbox::Get_Res_File_Path;
using toolbox::Get_Res_Id;
using toolbox::kFileNameBufferSize;
using toolbox::kMemFullErr;
using toolbox::kMsgResMissing;
using toolbox::kPStringBufferSize;
using toolbox::kResFNotFound;
using toolbox::Load_Cur_File_Res_By_Id;
using toolbox::Load_Cur_File_Res_By_Index;
using toolbox::Load_Res_By_Name;
using toolbox::Map_Os_Error;
using toolbox::Mark_Res_Changed;
using toolbox::Mem_Handle;
using toolbox::Open_Res_File;
using toolbox::Path_File_Name;
using toolbox::Release_Res;
using toolbox::Res_Type;
using toolbox::Res_Write_Failure;
using toolbox::ResTransaction;
using toolbox::ResWriteBatch;

namespace files {

namespace {

constexpr u8 kEmptyName[1] = {0};
constexpr std::size_t kMostEntries = std::numeric_limits<i16>::max();

// Makes `change` to `file` and writes the file back in one crash-safe step (a new file, synced,
// renamed over the old): 0, the change's failure (nothing written), or 47 when the file could
// not be written (it keeps its old content).
template <class Change>
i16 change_file(i16 file, Change change) {
    ResWriteBatch batch(file);
    if (const i16 e = change(); e != 0) return e;
    const bool written = batch.commit();
    Get_Res_Error();
    return written ? 0 : Map_Os_Error(Res_Write_Failure());
}

// Whether the file at `path` holds no more than a start of a new empty resource file: one whose
// making was cut short (as an earlier version, which wrote it in place, left it when killed).
// Such a file never held an entry; a file holding anything else may have, and is kept.
bool unfinished_new_file(const std::string& path) {
    const auto bytes = plat::read_file_bytes(path);
    const std::vector<u8> empty = toolbox::resmap::new_file_image();
    return bytes && bytes->size() < empty.size() &&
           std::equal(bytes->begin(), bytes->end(), empty.begin());
}

// Opens the ledger file at the default place, creating it first when there is none (or only a
// start of one that was never finished). An existing file is opened, not refused: it is this
// installation's ledger whose record was lost (a new global data file, a moved install folder),
// and refusing it would stop every later start.
i16 open_default_ledger(const std::string& path, i16& file) {
    if (File_Exists(path) && unfinished_new_file(path)) plat::remove_file(path);
    if (!File_Exists(path)) {
        Create_Res_File(path);
        if (Get_Res_Error() != 0) return kCodeNoLedgerPlace;
    }
    const i16 opened = Open_Res_File(path);
    Get_Res_Error();
    if (opened < 0) return kCodeLedgerNotOpened;
    file = opened;
    return 0;
}

// The record names the ledger by its path in code page 932; a path that has no such form or does
// not fit is left out (an empty path: the ledger is looked for at its default place again).
disk::File_Record ledger_record(const disk::File_Record& base, i16 file, const std::string& path) {
    disk::File_Record record = base;
    record.file_ref = file;
    const std::optional<std::string> stored = toolbox::stored_path(path);
    record.path = (stored ? disk::Name256::from(*stored) : std::nullopt).value_or(disk::Name256{});
    return record;
}

i16 open_ledger_file(i16 global_file, i16& file) {
    LoadedRes stored;
    std::optional<disk::File_Record> record;
    if (Load_Cur_File_Res_By_Id(stored.out(), disk::kLedgerPathType, disk::kLedgerPathId) == 0) {
        record = disk::unpack<disk::File_Record>(stored.bytes());
        if (record && !record->path.empty()) {
            const i16 opened = Open_Res_File(toolbox::path_of_record(record->path.view()));
            Get_Res_Error();
            if (opened >= 0) {
                file = opened;
                return 0;
            }
        }
    }
    const auto path = Default_Ledger_Path();
    if (!path) return kCodeNoLedgerPlace;
    const i16 code = open_default_ledger(*path, file);
    if (code != 0) return code;
    const disk::File_Record updated =
        ledger_record(record.value_or(disk::Reset_File_Record()), file, *path);
    if (record && disk::write_back(updated, stored.bytes())) {
        // A ledger that cannot be recorded still opens.
        change_file(global_file, [&] { return Mark_Res_Changed(stored.get()); });
    } else {
        stored.reset(nullptr);
        Store_Ledger_Path(updated, global_file);  // a ledger that cannot be recorded still opens
    }
    return 0;
}

template <class Entry, class Unpack>
i16 load_ledger(const Ledgers& ledgers, Res_Type type, i16 id, Unpack unpack,
                std::vector<Entry>& out) {
    for (const i16 file : {ledgers.ledger_file, ledgers.global_file}) {
        if (file == kNoFile) continue;
        CurrentResFile current(file);
        LoadedRes res;
        if (Load_Cur_File_Res_By_Id(res.out(), type, id) != 0) continue;
        if (auto entries = unpack(res.bytes())) {
            out = std::move(*entries);
            return 0;
        }
    }
    out.clear();
    return kMsgResMissing;
}

// Stores `bytes` as (type, id) of `file`, replacing the old resource, and writes the file back:
// 0 or the failure (the file then keeps its old copy).
i16 write_copy(i16 file, Res_Type type, i16 id, std::span<const u8> bytes) {
    if (file == kNoFile) return Map_Os_Error(kResFNotFound);
    Mem_Handle handle = new_handle_of(bytes);
    if (handle == nullptr) return Map_Os_Error(kMemFullErr);
    // The add replaces the old reference of the same type and id (a failed add frees the handle).
    const i16 e =
        change_file(file, [&] { return Add_Res_To_File(handle, type, id, kEmptyName, file); });
    if (e == 0) Release_Res(handle);
    Get_Res_Error();
    return e;
}

// A ledger to store: its type, id and packed entries.
struct LedgerCopy {
    Res_Type type = 0;
    i16 id = 0;
    std::span<const u8> bytes;
};

// A ledger's file is packed once it holds this many times the bytes of its records: each write
// appends the new ledgers and leaves the old ones unused.
constexpr u64 kMostGrowth = 8;
// Room for the other records of a ledger's file and for the maps.
constexpr u64 kOtherBytes = 4096;

// The bytes a ledger's file holds when packed, about.
u64 packed_size(const Ledgers& ledgers) {
    return 2 + disk::Fish_Ledger_Entry::kSize * u64{ledgers.fish.size()} + 2 +
           disk::Egg_Ledger_Entry::kSize * u64{ledgers.eggs.size()} + kOtherBytes;
}

// Whether `file` is packed instead of appended to: it has grown to several times `packed` bytes,
// or appending `copies` would take its records beyond where data offsets reach.
bool packing_due(i16 file, std::span<const LedgerCopy> copies, u64 packed) {
    std::error_code error;
    const u64 size = std::filesystem::file_size(Get_Res_File_Path(file), error);
    if (error) return true;  // the full rewrite tells what is wrong with the file
    u64 appended = kOtherBytes;
    for (const LedgerCopy& copy : copies) appended += 4 + copy.bytes.size();
    return size > kMostGrowth * packed ||
           size + appended > u64{toolbox::resmap::kDataOffset} + toolbox::resmap::kMaxDataOffset;
}

// The copies added to `file` (each replacing the resource of its type and id), and the file
// rewritten whole through a new file, packed: 0 or the failure (the file keeps its old content).
i16 rewrite_with(i16 file, std::span<const LedgerCopy> copies) {
    std::vector<Mem_Handle> added;
    const i16 e = change_file(file, [&] {
        for (const LedgerCopy& copy : copies) {
            Mem_Handle handle = new_handle_of(copy.bytes);
            if (handle == nullptr) return Map_Os_Error(kMemFullErr);
            // A failed add frees the handle.
            const i16 add = Add_Res_To_File(handle, copy.type, copy.id, kEmptyName, file);
            if (add != 0) return add;
            added.push_back(handle);
        }
        return i16{0};
    });
    if (e == 0)
        for (Mem_Handle handle : added) Release_Res(handle);
    Get_Res_Error();
    return e;
}

// The copies written after the stored map of `file` and the map after them, synced, then the
// header switched to that map, synced: one change that a kill leaves whole or not made, without a
// new file, a rename or a folder sync. 0 or the failure (the file keeps its old content).
i16 append_to(i16 file, std::span<const LedgerCopy> copies) {
    i16 e = 0;
    {
        ResTransaction change(file);
        for (const LedgerCopy& copy : copies) {
            Mem_Handle handle = new_handle_of(copy.bytes);
            if (handle == nullptr) {
                e = Map_Os_Error(kMemFullErr);
                break;
            }
            // A failed add frees the handle; one whose record could not be written is freed
            // with the dropped change.
            e = Add_Res_To_File(handle, copy.type, copy.id, kEmptyName, file);
            if (e != 0) break;
            Release_Res(handle);  // its record is on disk already, after the stored map
        }
        if (e == 0 && !change.commit()) e = Map_Os_Error(Res_Write_Failure());
    }
    Get_Res_Error();
    return e;
}

// Stores the copies in `file` as one change: appended, or the file packed when due.
i16 store_copies(i16 file, std::span<const LedgerCopy> copies, u64 packed) {
    if (file == kNoFile) return Map_Os_Error(kResFNotFound);
    return packing_due(file, copies, packed) ? rewrite_with(file, copies) : append_to(file, copies);
}

template <class Entry>
bool update_entry(std::vector<Entry>& ledger, const Entry& entry) {
    for (Entry& existing : ledger) {
        if (existing.key == entry.key) {
            existing = entry;
            return true;
        }
    }
    return false;
}

template <class Entry>
i16 add_entry(std::vector<Entry>& ledger, const Entry& entry) {
    if (ledger.size() >= kMostEntries) return kMemFullErr;
    try {
        ledger.push_back(entry);
    } catch (const std::bad_alloc&) {
        return kMemFullErr;
    }
    return 0;
}

template <class Entry>
i16 register_entry(std::vector<Entry>& ledger, const Entry& entry) {
    if (update_entry(ledger, entry)) return 0;
    return add_entry(ledger, entry);
}

}  // namespace

std::optional<std::string> Global_Data_File_Path() {
    const auto folder = plat::windows_folder();
    if (!folder) return std::nullopt;
    if (auto found = plat::resolve_in_folder(folder->string(), kGlobalDataFileName)) return found;
    return (*folder / kGlobalDataFileName).string();
}

i16 Create_Global_Data_File() {
    const auto folder = plat::windows_folder();
    if (!folder) return kResFNotFound;
    std::error_code error;
    std::filesystem::create_directories(*folder, error);
    const auto path = Global_Data_File_Path();
    if (File_Exists(*path)) return 0;
    Create_Res_File(*path);
    return Get_Res_Error();
}

i16 Open_Global_Data_File(i16& file) {
    file = kNoFile;
    const auto path = Global_Data_File_Path();
    if (!path) return kResFNotFound;
    const i16 opened = Open_Res_File(*path);
    const i16 error = Get_Res_Error();
    if (opened < 0) return error != 0 ? error : kResFNotFound;
    file = opened;
    return 0;
}

i16 Open_Ledger_File(i16 global_file, i16& file) {
    CurrentResFile current(global_file);
    file = kNoFile;
    if (open_ledger_file(global_file, file) != 0) {
        file = kNoFile;
        return kCodeLedgerFileFailed;
    }
    return 0;
}

i16 Store_Ledger_Path(const disk::File_Record& record, i16 global_file) {
    const i16 e =
        write_copy(global_file, disk::kLedgerPathType, disk::kLedgerPathId, disk::pack(record));
    return e == 0 ? 0 : kCodeLedgerPathNotStored;
}

i16 Open_Ledger_Files(Ledgers& ledgers) {
    CurrentResFile current(Get_Cur_Res_File());
    ledgers.global_file = kNoFile;
    ledgers.ledger_file = kNoFile;
    i16 global_file = kNoFile;
    if (Open_Global_Data_File(global_file) != 0) return kCodeNoGlobalDataFile;
    i16 ledger_file = kNoFile;
    const i16 code = Open_Ledger_File(global_file, ledger_file);
    if (code != 0) {
        Close_Res_File(global_file);
        Get_Res_Error();
        return code;
    }
    ledgers.global_file = global_file;
    ledgers.ledger_file = ledger_file;
    Load_Fish_Ledger(ledgers);
    Load_Egg_Ledger(ledgers);
    return 0;
}

i16 Open_Ledgers(Ledgers& ledgers, const ReportAlert& report) {
    const i16 code = Open_Ledger_Files(ledgers);
    if (code == kCodeNoGlobalDataFile) {
        report(kAlertNoGlobalDataFile, 2);
    } else if (code != 0) {
        report(kAlertLedgerFileFailed, code);
    }
    return code;
}

i16 Load_Fish_Ledger(Ledgers& ledgers) {
    return load_ledger(ledgers, disk::kFishLedgerType, disk::kFishLedgerId,
                       disk::unpack_fish_ledger, ledgers.fish);
}

i16 Load_Egg_Ledger(Ledgers& ledgers) {
    return load_ledger(ledgers, disk::kEggLedgerType, disk::kEggLedgerId, disk::unpack_egg_ledger,
                       ledgers.eggs);
}

i16 Write_Fish_Ledger(const Ledgers& ledgers) {
    return Write_Ledgers(ledgers, true, false);
}

i16 Write_Egg_Ledger(const Ledgers& ledgers) {
    return Write_Ledgers(ledgers, false, true);
}

i16 Write_Ledgers(const Ledgers& ledgers, bool fish, bool eggs) {
    const auto fish_bytes = fish ? disk::pack_fish_ledger(ledgers.fish) : std::nullopt;
    const auto egg_bytes = eggs ? disk::pack_egg_ledger(ledgers.eggs) : std::nullopt;
    std::vector<LedgerCopy> copies;
    if (fish_bytes) copies.push_back({disk::kFishLedgerType, disk::kFishLedgerId, *fish_bytes});
    if (egg_bytes) copies.push_back({disk::kEggLedgerType, disk::kEggLedgerId, *egg_bytes});
    // A ledger that cannot be made into bytes is left out; the others are written all the same.
    const bool all_made = fish_bytes.has_value() == fish && egg_bytes.has_value() == eggs;
    const i16 made = all_made ? 0 : Map_Os_Error(kMemFullErr);
    if (copies.empty()) return made;
    const u64 packed = packed_size(ledgers);
    const i16 global = store_copies(ledgers.global_file, copies, packed);
    const i16 ledger = store_copies(ledgers.ledger_file, copies, packed);
    return ledger != 0 ? ledger : global != 0 ? global : made;
}

i16 Close_Ledgers(Ledgers& ledgers, const std::function<void()>& register_tank) {
    if (register_tank) register_tank();
    const i16 written = Write_Ledgers(ledgers, true, true);
    ledgers.fish.clear();
    ledgers.eggs.clear();
    return written;
}

void Close_Ledger_Files(Ledgers& ledgers) {
    for (i16* file : {&ledgers.ledger_file, &ledgers.global_file}) {
        if (*file == kNoFile) continue;
        Close_Res_File(*file);
        Get_Res_Error();
        *file = kNoFile;
    }
}

i16 Save_Preferences(const Ledgers& ledgers, const disk::Preferences_Record& preferences) {
    if (ledgers.global_file == kNoFile) return Map_Os_Error(kResFNotFound);
    CurrentResFile current(ledgers.global_file);
    LoadedRes res;
    if (Load_Cur_File_Res_By_Index(res.out(), disk::kPreferencesType, 1) != 0) {
        return write_copy(ledgers.global_file, disk::kPreferencesType, disk::kPreferencesId,
                          disk::pack(preferences));
    }
    if (!disk::write_back(preferences, res.bytes())) return kMsgResMissing;
    return change_file(ledgers.global_file, [&] { return Mark_Res_Changed(res.get()); });
}

disk::PlaceField fish_ledger_place(std::string_view path) {
    char name[kFileNameBufferSize];
    Path_File_Name(toolbox::record_path(path).c_str(), name);
    return *disk::PlaceField::from(name);
}

disk::PlaceField egg_ledger_place(std::string_view path) {
    return *disk::PlaceField::from(toolbox::record_path(path, disk::PlaceField::kCapacity));
}

i16 Get_Species_Res_Info(std::string_view species_name, i16& id) {
    const auto name = disk::Name256::from(species_name);
    if (!name) return kMsgResMissing;
    u8 pstring[kPStringBufferSize] = {};
    pstring[0] = static_cast<u8>(name->size());
    std::copy(species_name.begin(), species_name.end(), pstring + 1);
    LoadedRes res;
    const i16 code = Load_Res_By_Name(res.out(), disk::FishTypeDisk::kType, pstring);
    if (code != 0) return code;
    return Get_Res_Id(&id, res.get());
}

disk::Fish_Ledger_Entry Fill_Fish_Ledger_Entry(const disk::Fish_Info_Record& fish, i16 species,
                                               const disk::Name34& header_name,
                                               const disk::PlaceField& place, i16 exported) {
    disk::Fish_Ledger_Entry entry;
    entry.key = {species, fish.name, fish.own_id};
    entry.header_name = header_name;
    entry.sex = fish.sex;
    entry.mother_name = fish.mother.name;
    entry.mother_id = fish.mother.own_id;
    entry.father_name = fish.father.name;
    entry.father_id = fish.father.own_id;
    entry.health = fish.condition.health;
    entry.age = fish.age;
    entry.exported = exported;
    entry.place = place;
    return entry;
}

disk::Egg_Ledger_Entry Fill_Egg_Ledger_Entry(const disk::Egg_Info_Record& clutch, i16 species,
                                             const disk::Name34& header_name,
                                             const disk::PlaceField& place, i16 exported) {
    disk::Egg_Ledger_Entry entry;
    entry.key = {species, clutch.name, clutch.own_id};
    entry.header_name = header_name;
    entry.mother_name = clutch.mother.name;
    entry.mother_id = clutch.mother.own_id;
    entry.father_name = clutch.father.name;
    entry.father_id = clutch.father.own_id;
    entry.count = clutch.count;
    entry.age = clutch.age;
    entry.exported = exported;
    entry.place = place;
    return entry;
}

bool Update_Fish_Ledger_Entry(std::vector<disk::Fish_Ledger_Entry>& ledger,
                              const disk::Fish_Ledger_Entry& entry) {
    return update_entry(ledger, entry);
}
bool Update_Egg_Ledger_Entry(std::vector<disk::Egg_Ledger_Entry>& ledger,
                             const disk::Egg_Ledger_Entry& entry) {
    return update_entry(ledger, entry);
}

i16 Add_Fish_Ledger_Entry(std::vector<disk::Fish_Ledger_Entry>& ledger,
                          const disk::Fish_Ledger_Entry& entry) {
    return add_entry(ledger, entry);
}
i16 Add_Egg_Ledger_Entry(std::vector<disk::Egg_Ledger_Entry>& ledger,
                         const disk::Egg_Ledger_Entry& entry) {
    return add_entry(ledger, entry);
}

i16 Register_Fish_Ledger_Entry(std::vector<disk::Fish_Ledger_Entry>& ledger,
                               const disk::Fish_Ledger_Entry& entry) {
    return register_entry(ledger, entry);
}
i16 Register_Egg_Ledger_Entry(std::vector<disk::Egg_Ledger_Entry>& ledger,
                              const disk::Egg_Ledger_Entry& entry) {
    return register_entry(ledger, entry);
}

template <class Entry>
std::size_t LedgerRegistration<Entry>::KeyHash::operator()(const disk::Ledger_Key& key) const {
    const std::size_t name = std::hash<std::string_view>{}(key.name.view());
    return name ^ (static_cast<std::size_t>(key.own_id) << 16) ^ static_cast<u16>(key.species);
}

template <class Entry>
LedgerRegistration<Entry>::LedgerRegistration(std::vector<Entry>& ledger) : ledger_(ledger) {
    try {
        for (std::size_t i = 0; i < ledger.size(); ++i) first_.emplace(ledger[i].key, i);
    } catch (const std::bad_alloc&) {
        drop_index();
    }
}

template <class Entry>
void LedgerRegistration<Entry>::drop_index() {
    first_.clear();
    indexed_ = false;
}

template <class Entry>
i16 LedgerRegistration<Entry>::add(const Entry& entry) {
    if (!indexed_) return register_entry(ledger_, entry);
    if (const auto found = first_.find(entry.key); found != first_.end()) {
        ledger_[found->second] = entry;
        return 0;
    }
    if (const i16 e = add_entry(ledger_, entry); e != 0) return e;
    try {
        first_.emplace(entry.key, ledger_.size() - 1);
    } catch (const std::bad_alloc&) {
        drop_index();
    }
    return 0;
}

template class LedgerRegistration<disk::Fish_Ledger_Entry>;
template class LedgerRegistration<disk::Egg_Ledger_Entry>;

}  // namespace files
