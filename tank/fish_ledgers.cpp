// Registering the tank's fish and clutches in the engine's ledgers.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/world.h"
#include "tank/aquarium_state.h"
#include "tank/fish_items.h"
#include "tank/res_records.h"
#include "toolbox/errors.h"
#include "toolbox/memory.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

using model::Egg_Record;
using model::Fish_Record;
using model::world;

using toolbox::CurrentResFile;
using toolbox::Report_Error;
using toolbox::Res_Type;

namespace tank {

namespace {

files::Ledgers* g_ledgers = nullptr;

// The name in the header record ('FshH' / 'EggH') of that id, in `name` (empty when there is
// none): 0, or the code of a header that is there but cannot be read (memory, unreadable data).
i16 read_header_name(Res_Type type, u16 id, disk::Name34& name) {
    std::optional<disk::Fish_Header_Record> header;
    const i16 e = tank::read_stored(type, static_cast<i16>(id), header);
    name = header ? header->name : disk::Name34{};
    return toolbox::Res_Not_There(e) ? 0 : e;
}

// The name in the header record of that id; empty when it cannot be read.
disk::Name34 header_name(Res_Type type, u16 id) {
    disk::Name34 name;
    read_header_name(type, id, name);
    return name;
}

// The id of a species' fish type and the lookup's code; the id stays 0 when it was not found.
struct SpeciesId {
    i16 code = 0;
    i16 id = 0;
};

SpeciesId species_id(std::string_view name) {
    SpeciesId found;
    found.code = files::Get_Species_Res_Info(name, found.id);
    return found;
}

// Each species looked up once while every fish or clutch is registered (the open-file chain does
// not change meanwhile).
class SpeciesIds {
  public:
    SpeciesId operator()(std::string_view name) {
        auto [known, added] = known_.try_emplace(std::string(name));
        if (added) known->second = species_id(name);
        return known->second;
    }

  private:
    std::unordered_map<std::string, SpeciesId> known_;
};

// A fish or a clutch: its table, its stored record, its ledger and how its entry is made.
struct FishKind {
    using Entry = disk::Fish_Ledger_Entry;
    using Info = disk::Fish_Info_Record;
    static constexpr Res_Type kHeaderType = disk::Fish_Header_Record::kFishType;
    static constexpr auto info = &Fish_Info_Of;
    static constexpr auto place = &files::fish_ledger_place;
    static constexpr auto fill = &files::Fill_Fish_Ledger_Entry;
    static constexpr auto enter = &files::Register_Fish_Ledger_Entry;
    static constexpr auto write = &files::Write_Fish_Ledger;
    static auto& table() { return world().fish; }
    static std::vector<Entry>& ledger() { return g_ledgers->fish; }
};
struct EggKind {
    using Entry = disk::Egg_Ledger_Entry;
    using Info = disk::Egg_Info_Record;
    static constexpr Res_Type kHeaderType = disk::Fish_Header_Record::kEggType;
    static constexpr auto info = &Egg_Info_Of;
    static constexpr auto place = &files::egg_ledger_place;
    static constexpr auto fill = &files::Fill_Egg_Ledger_Entry;
    static constexpr auto enter = &files::Register_Egg_Ledger_Entry;
    static constexpr auto write = &files::Write_Egg_Ledger;
    static auto& table() { return world().eggs; }
    static std::vector<Entry>& ledger() { return g_ledgers->eggs; }
};

// The entry of one fish or clutch, and the code of its species' lookup.
template <class Kind, class Record, class SpeciesOf>
std::pair<typename Kind::Entry, i16> entry_of(
    const Record& record, SpeciesOf&& species_of, const disk::PlaceField& place, i16 exported,
    const std::optional<disk::Name34>& header = std::nullopt) {
    const auto info = Kind::info(record);
    const SpeciesId species = species_of(info.species_name.view());
    return {
        Kind::fill(info, species.id, header ? *header : header_name(Kind::kHeaderType, record.id),
                   place, exported),
        species.code};
}

// The entry of one fish or clutch from its record: 0, the add's code or the species lookup's
// code; 0 without ledgers or for an unknown index. `header` is the name of its header when the
// aquarium file may no longer hold it.
template <class Kind>
i16 register_one(i16 index, std::string_view path, i16 exported,
                 const std::optional<disk::Name34>& header = std::nullopt) {
    const auto* record = Kind::table().get(index);
    if (g_ledgers == nullptr || record == nullptr) return 0;
    CurrentResFile current(Aquarium_File());
    const auto [entry, lookup] =
        entry_of<Kind>(*record, species_id, Kind::place(path), exported, header);
    const i16 e = Kind::enter(Kind::ledger(), entry);
    return e != 0 ? e : lookup;
}

// The name in the header of the tank's fish or clutch of that index, in the aquarium file.
template <class Kind>
i16 header_in_tank(i16 index, disk::Name34& name) {
    name = {};
    const auto* record = Kind::table().get(index);
    if (record == nullptr) return 0;
    CurrentResFile current(Aquarium_File());
    return read_header_name(Kind::kHeaderType, record->id, name);
}

// The entry of a fish or clutch from its record of id `id` in the current file, marked exported
// to `place`, and the ledger written: 0, or the header read's, the entry's, the lookup's or the
// write's code.
template <class Kind>
i16 register_moved_out(u16 id, std::string_view place) {
    if (g_ledgers == nullptr) return 0;
    const auto info = tank::read_by_id<typename Kind::Info>(static_cast<i16>(id));
    if (!info) return kCodeRecordMissing;
    // The entry is refreshed whole and the header name kept nowhere else: one that cannot be
    // read leaves the entry as it is.
    disk::Name34 header;
    if (const i16 e = read_header_name(Kind::kHeaderType, id, header); e != 0) return e;
    const SpeciesId species = species_id(info->species_name.view());
    const typename Kind::Entry entry = Kind::fill(*info, species.id, header, Kind::place(place), 1);
    i16 e = Kind::enter(Kind::ledger(), entry);
    if (e == 0) e = species.code;
    return e != 0 ? e : Kind::write(*g_ledgers);
}

// Every fish or clutch of the tank, as register_one gives each in turn; the place, each species
// and each ledger entry are looked up once for all.
template <class Kind>
void register_all() {
    if (g_ledgers == nullptr) return;
    CurrentResFile current(Aquarium_File());
    const disk::PlaceField place = Kind::place(Get_Tank_Name());
    SpeciesIds species;
    files::LedgerRegistration<typename Kind::Entry> ledger(Kind::ledger());
    auto& table = Kind::table();
    for (i16 i = 0; i < table.count(); ++i) {
        const auto* record = table.get(i);
        if (record == nullptr) continue;
        // A header that is there but cannot be read, or a species that cannot be looked up,
        // leaves the entry as it is: refreshed, it would lose its header's name or be added again
        // under species 0.
        disk::Name34 header;
        if (read_header_name(Kind::kHeaderType, record->id, header) != 0) continue;
        const auto [entry, lookup] = entry_of<Kind>(*record, species, place, 0, header);
        if (lookup != 0 && !toolbox::Res_Not_There(lookup)) continue;
        ledger.add(entry);
    }
}

}  // namespace

void Set_Tank_Ledgers(files::Ledgers* ledgers) {
    g_ledgers = ledgers;
}

files::Ledgers* Tank_Ledgers() {
    return g_ledgers;
}

i16 Register_Fish(i16 fish) {
    return register_one<FishKind>(fish, Get_Tank_Name(), 0);
}

i16 Register_Egg(i16 egg) {
    return register_one<EggKind>(egg, Get_Tank_Name(), 0);
}

i16 Fish_Header_In_Tank(i16 fish, disk::Name34& name) {
    return header_in_tank<FishKind>(fish, name);
}

i16 Egg_Header_In_Tank(i16 egg, disk::Name34& name) {
    return header_in_tank<EggKind>(egg, name);
}

i16 Register_Exported_Fish(i16 fish, std::string_view place, const disk::Name34& header) {
    if (g_ledgers == nullptr || world().fish.get(fish) == nullptr) return 0;
    const i16 e = register_one<FishKind>(fish, place, 1, header);
    return e != 0 ? e : files::Write_Fish_Ledger(*g_ledgers);
}

i16 Register_Exported_Egg(i16 egg, std::string_view place, const disk::Name34& header) {
    if (g_ledgers == nullptr || world().eggs.get(egg) == nullptr) return 0;
    const i16 e = register_one<EggKind>(egg, place, 1, header);
    return e != 0 ? e : files::Write_Egg_Ledger(*g_ledgers);
}

i16 Store_Imported_In_Ledgers(bool fish, bool eggs) {
    if (g_ledgers == nullptr) return 0;
    const i16 e = files::Write_Ledgers(*g_ledgers, fish, eggs);
    if (e != 0) Report_Error(files::kAlertLedgerWriteFailed, e, 0);
    return e;
}

i16 Register_Moved_Out_Fish(u16 id, std::string_view place) {
    return register_moved_out<FishKind>(id, place);
}

i16 Register_Moved_Out_Egg(u16 id, std::string_view place) {
    return register_moved_out<EggKind>(id, place);
}

i16 Check_Egg_Ledger(const disk::Egg_Info_Record& clutch, u16 species_id) {
    if (g_ledgers == nullptr) return 0;
    const disk::Ledger_Key key{static_cast<i16>(species_id), clutch.name, clutch.own_id};
    return disk::check_egg_in_ledger(g_ledgers->eggs, key, clutch.count, clutch.age).status;
}

i16 Check_Fish_Ledger(const disk::Fish_Info_Record& fish, u16 species_id) {
    if (g_ledgers == nullptr) return 0;
    const disk::Ledger_Key key{static_cast<i16>(species_id), fish.name, fish.own_id};
    return disk::check_fish_in_ledger(g_ledgers->fish, key, fish.condition.health, fish.age).status;
}

void Register_All_Fish() {
    register_all<FishKind>();
}

void Register_All_Eggs() {
    register_all<EggKind>();
}

}  // namespace tank
