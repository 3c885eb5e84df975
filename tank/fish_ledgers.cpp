// Registering the tank's fish and clutches in the engine's ledgers.
#include <optional>
#include <string_view>

#include "model/world.h"
#include "tank/aquarium_state.h"
#include "tank/fish_items.h"
#include "tank/res_records.h"
#include "toolbox/memory.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

using model::Egg_Record;
using model::Fish_Record;
using model::world;

namespace tank {

namespace {

files::Ledgers* g_ledgers = nullptr;

// The name in the header record ('FshH' / 'EggH') of that id; empty when it cannot be read.
disk::Name34 header_name(Res_Type type, u16 id) {
    const auto header = tank::read_by_id<disk::Fish_Header_Record>(type, static_cast<i16>(id));
    return header ? header->name : disk::Name34{};
}

// The entry of one fish or clutch from its record: 0, the species lookup's code or the add's code.
template <class Info, class Fill, class Register, class Ledger>
i16 register_one(const Info& info, Res_Type header_type, u16 id, Fill fill, Register reg,
                 Ledger& ledger, std::string_view place = Get_Tank_Name(), i16 exported = 0) {
    i16 species = 0;
    const i16 lookup = files::Get_Species_Res_Info(info.species_name.view(), species);
    const i16 e = reg(ledger, fill(info, species, header_name(header_type, id), place, exported));
    return e != 0 ? e : lookup;
}

}  // namespace

void Set_Tank_Ledgers(files::Ledgers* ledgers) {
    g_ledgers = ledgers;
}

files::Ledgers* Tank_Ledgers() {
    return g_ledgers;
}

i16 Register_Fish(i16 fish) {
    const Fish_Record* record = world().fish.get(fish);
    if (g_ledgers == nullptr || record == nullptr) return 0;
    CurrentResFile current(Aquarium_File());
    return register_one(Fish_Info_Of(*record), disk::Fish_Header_Record::kFishType, record->id,
                        files::Fill_Fish_Ledger_Entry, files::Register_Fish_Ledger_Entry,
                        g_ledgers->fish);
}

i16 Register_Egg(i16 egg) {
    const Egg_Record* record = world().eggs.get(egg);
    if (g_ledgers == nullptr || record == nullptr) return 0;
    CurrentResFile current(Aquarium_File());
    return register_one(Egg_Info_Of(*record), disk::Fish_Header_Record::kEggType, record->id,
                        files::Fill_Egg_Ledger_Entry, files::Register_Egg_Ledger_Entry,
                        g_ledgers->eggs);
}

i16 Register_Exported_Fish(i16 fish, std::string_view place) {
    const Fish_Record* record = world().fish.get(fish);
    if (g_ledgers == nullptr || record == nullptr) return 0;
    CurrentResFile current(Aquarium_File());
    const i16 e = register_one(Fish_Info_Of(*record), disk::Fish_Header_Record::kFishType,
                               record->id, files::Fill_Fish_Ledger_Entry,
                               files::Register_Fish_Ledger_Entry, g_ledgers->fish, place, 1);
    return e != 0 ? e : files::Write_Fish_Ledger(*g_ledgers);
}

i16 Register_Exported_Egg(i16 egg, std::string_view place) {
    const Egg_Record* record = world().eggs.get(egg);
    if (g_ledgers == nullptr || record == nullptr) return 0;
    CurrentResFile current(Aquarium_File());
    const i16 e = register_one(Egg_Info_Of(*record), disk::Fish_Header_Record::kEggType, record->id,
                               files::Fill_Egg_Ledger_Entry, files::Register_Egg_Ledger_Entry,
                               g_ledgers->eggs, place, 1);
    return e != 0 ? e : files::Write_Egg_Ledger(*g_ledgers);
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
    for (i16 i = 0; i < world().fish.count(); ++i) Register_Fish(i);
}

void Register_All_Eggs() {
    for (i16 i = 0; i < world().eggs.count(); ++i) Register_Egg(i);
}

}  // namespace tank
