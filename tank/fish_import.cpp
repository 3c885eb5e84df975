// Moving a fish, with the clutch it carries, from an item file into the tank.
#include "genetics/apply_genes.h"
#include "genetics/genes_records.h"
#include "genetics/pattern_cache.h"
#include "model/disk/fish_records.h"
#include "model/fish_links.h"
#include "model/item_families.h"
#include "model/lifecycle.h"
#include "model/lookups.h"
#include "model/process_list.h"
#include "model/scene_list.h"
#include "model/special_objects.h"
#include "model/world.h"
#include "presentation/scene_objects.h"
#include "simulation/fish_life.h"
#include "simulation/groups/group_membership.h"
#include "simulation/process_tick.h"
#include "simulation/special/resting_fish.h"
#include "simulation/special/visits.h"
#include "simulation/staged/relations.h"
#include "simulation/swim_zones.h"
#include "tank/added_entry.h"
#include "tank/aquarium_state.h"
#include "tank/fish_items.h"
#include "tank/item_adding.h"
#include "tank/item_import.h"
#include "tank/pending_move.h"
#include "tank/relation_records.h"
#include "tank/res_records.h"
#include "tank/special_loading.h"
#include "toolbox/clock.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

using sim::Add_Fish_Processes;
using sim::Age_Fish;
using sim::Join_Imported_Fish_Groups;
using sim::Join_Imported_Staged_Fish;
using sim::Join_Loaded_Fish;
using sim::Join_Special_Visits;

using model::Add_Fish_Record;
using model::AnimalKey;
using model::Copy_Fish_Resources;
using model::Find_Fish;
using model::Fish_Record;
using model::FishTable;
using model::Init_Fish_Record;
using model::kNoIndex;
using model::kProcessFish;
using model::kSceneFish;
using model::Name255;
using model::Remove_Egg;
using model::World;
using model::world;

using toolbox::CurrentResFile;
using toolbox::Get_Current_Seconds;
using toolbox::New_Res_Id;
using toolbox::Res_Exists_In_Cur_File;
using toolbox::ResTransaction;
using toolbox::Touch_LMCh_Res;

namespace tank {

using presentation::Place_Imported_Fish;

using genetics::Apply_Fish_Genes;
using genetics::Release_Pattern_Set;
using genetics::Species_Has_Genes;

namespace {

constexpr u16 kSpeciesConceivingAtOnce = 3400;
constexpr std::string_view kUpgradedSpecies = "Sumatra";

// Appends the fish, drops the time not yet simulated, sets its stage and size, starts its
// processes and places its scene object; a failure leaves nothing of it in the tables.
i16 add_imported_fish(const Fish_Record& record, i16& index) {
    if (i16 e = Add_Fish_Record(record, index); e != 0) return e;
    Set_Clock_To_Now();
    Age_Fish(index, 0);
    i16 e = Add_Fish_Processes(index);
    if (e == 0) e = Place_Imported_Fish(index);
    if (e != 0) Take_Back_Added_Entry(world().fish, index, kSceneFish, kProcessFish);
    return e;
}

// A fish that laid eggs in its former tank came with its nest marker ('M6Wk', now under its new
// id in the aquarium file): it starts out going to rest.
void take_nest_marker(Fish_Record& fish, i16 tank_file) {
    const CurrentResFile current(tank_file);
    if (Res_Exists_In_Cur_File(static_cast<i16>(fish.id), model::kNestMarkType) != 0)
        fish.special_state = sim::kSpecialStateSeeking;
}

// The carried clutch brought along for the fish; undone when the fish is not accepted.
struct CarriedClutch {
    i16 file_id = -1;  // its id in the item file, -1 for none
    i16 new_id = -1;
    i16 index = kNoIndex;
};

}  // namespace

i16 Import_Fish_From_File(i16 fish_id, i16 item_file, i16& new_id) {
    World& w = world();
    if (w.fish.full()) return FishTable::kFullCode;
    if (i16 e = Touch_LMCh_Res(item_file); e != 0) return e;
    const CurrentResFile current(item_file);
    auto info = tank::read_by_id<disk::Fish_Info_Record>(fish_id);
    if (!info) return kCodeRecordMissing;
    if (info->species_name.view() == kUpgradedSpecies) Upgrade_Fish_File_Data(item_file);

    Name255 species_name;
    tank::copy_name(species_name, info->species_name);
    Fish_Record fish;
    Init_Fish_Record(fish);
    Fill_Fish_Record(fish, *info);
    i16 found = kNoIndex;
    if (Find_Fish(found, AnimalKey{fish.name, fish.own_id, species_name.data()}) == 0)
        return kCodeFishInTank;
    // The aquarium's side is stored whole and checked before the item file is touched; until
    // then every change to the aquarium file can still be dropped.
    const i16 tank_file = Aquarium_File();
    MoveIntoTank move(item_file);
    bool added = false;
    if (i16 e = Species_For_Import(species_name.data(), item_file, fish.species, added); e != 0)
        return e;
    const u16 species_id = w.species[fish.species].id;
    // The ledger is asked before anything moves, so that a refused fish brings no clutch along.
    i16 e = Check_Fish_Ledger(*info, species_id);

    CarriedClutch clutch;
    if (e == 0 && disk::bool_word_to_flag(info->pregnant) && info->carried_egg_id != -1) {
        clutch.file_id = info->carried_egg_id;
        bool species_added = false;  // the fish's species is there by now
        e = Add_Egg_From_File(clutch.file_id, item_file, clutch.new_id, clutch.index,
                              species_added);
        if (e == 0) info->carried_egg_id = clutch.new_id;
    }
    const i16 id = New_Res_Id(disk::Fish_Info_Record::kType);
    bool copied = false;
    if (e == 0) {
        // A fish arrives alone: no mate, no courtship.
        info->mating_state = disk::flag_to_bool_word(0);
        info->mate_id = -1;
        info->mating_time = 0;
        Fill_Fish_Record(fish, *info);
        fish.id = static_cast<u16>(id);
        if (species_id == kSpeciesConceivingAtOnce)
            fish.pregnancy.pregnancy_time = Get_Current_Seconds();
        e = Copy_Fish_Resources(fish_id, id, item_file, tank_file);
        copied = e == 0;
    }
    if (copied) take_nest_marker(fish, tank_file);
    // A fish whose genes took a pattern set gives its reference back when it is not accepted.
    bool holds_pattern = false;
    if (e == 0 && Species_Has_Genes(fish.species)) {
        e = Apply_Fish_Genes(fish);
        holds_pattern = e == 0;
    }
    if (e == 0) e = Read_FsI3(fish);
    if (e == 0) e = Save_Fish_Record(fish);
    i16 index = kNoIndex;
    bool in_table = false;
    if (e == 0) {
        e = add_imported_fish(fish, index);
        in_table = e == 0;
    }
    // The aquarium's change names the move until the item file has let the fish go: an opening
    // after a process ended between the two commits finishes it.
    if (e == 0) {
        PendingMove pending;
        pending.tank_fish = static_cast<u16>(id);
        pending.tank_clutch = clutch.new_id > 0 ? static_cast<u16>(clutch.new_id) : 0;
        pending.item_fish = static_cast<u16>(fish_id);
        pending.item_clutch = clutch.file_id > 0 ? static_cast<u16>(clutch.file_id) : 0;
        pending.own_id = info->own_id;
        pending.name = info->name;
        pending.item_path = toolbox::Get_Res_File_Path(item_file);
        e = move.store(pending, added ? fish.species : -1);
    }
    if (e == 0) {
        new_id = id;
        Register_Fish(index);
        if (clutch.index != kNoIndex) Finish_Egg_Move(clutch.index);
        Store_Imported_In_Ledgers(true, clutch.index != kNoIndex);
        // Counted in its zone only now that it lives here.
        Join_Loaded_Fish(index);
        Join_Imported_Fish_Groups(index);
        Join_Imported_Staged_Fish(index);
        Join_Special_Visits(index);
        return 0;
    }
    // Taken out of the tables again. The aquarium file holds nothing of the import by now, or its
    // change is still open and goes with `move`: the steps' removals, kept from writing by a
    // change that is never committed, find nothing to store.
    ResTransaction take_back(tank_file);
    if (in_table) Take_Back_Added_Entry(w.fish, index, kSceneFish, kProcessFish);
    if (holds_pattern) Release_Pattern_Set(fish.sprite_set);
    if (clutch.index != kNoIndex) Remove_Egg(clutch.index);
    Drop_Imported_Species(fish.species, added);
    return e;
}

}  // namespace tank
