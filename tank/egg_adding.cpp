// Adding a fish type and a clutch of eggs from an item file.
#include <optional>

#include "genetics/apply_genes.h"
#include "genetics/genes_records.h"
#include "model/disk/fish_records.h"
#include "model/fish_access.h"
#include "model/fish_links.h"
#include "model/item_families.h"
#include "model/item_removal.h"
#include "model/lifecycle.h"
#include "model/lookups.h"
#include "model/process_list.h"
#include "model/scene_list.h"
#include "model/world.h"
#include "presentation/egg_pictures.h"
#include "presentation/picture_lists.h"
#include "presentation/scene_objects.h"
#include "simulation/breeding/mating.h"
#include "simulation/groups/parental_care.h"
#include "simulation/process_tick.h"
#include "simulation/swim_zones.h"
#include "tank/added_entry.h"
#include "tank/aquarium_state.h"
#include "tank/fish_items.h"
#include "tank/fish_type_copy.h"
#include "tank/item_adding.h"
#include "tank/pending_move.h"
#include "tank/res_records.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

using sim::Add_Egg_Processes;
using sim::Add_Zone_Process;
using sim::Choose_Egg_Place;
using sim::Choose_Species_Zone;
using sim::Update_Egg_Guard;

using model::Add_Egg_Record;
using model::AnimalKey;
using model::Copy_Egg_Resources;
using model::Egg_Record;
using model::EggTable;
using model::Find_Egg;
using model::Find_Species_By_Name;
using model::Init_Egg_Record;
using model::Is_Species_Unused;
using model::kNoIndex;
using model::kProcessEgg;
using model::kSceneEgg;
using model::Name255;
using model::Remove_Egg;
using model::Remove_Species;
using model::Species_Record;
using model::SpeciesTable;
using model::World;
using model::world;
using toolbox::CurrentResFile;
using toolbox::Get_Res_Error;
using toolbox::New_Res_Id;
using toolbox::Point16;
using toolbox::ResTransaction;
using toolbox::Touch_LMCh_Res;

namespace tank {

using presentation::Load_Stored_Egg_Picture;
using presentation::New_Egg_Scene_Object;
using presentation::Set_Egg_Stage_From_Age;

using genetics::Check_Egg_Genes;
using genetics::Species_Has_Genes;

namespace {

constexpr i16 kUnchosenDepth = -1;  // 65535: Choose_Egg_Place picks the depth

}  // namespace

// Gives the index of the named species, importing it from the item file if the tank lacks it.
// `added` tells the caller whether it must take the species out again should a later step fail.
i16 Species_For_Import(const u8* name, i16 item_file, i16& species, bool& added) {
    added = false;
    // A result of 0 means the species is already in the table, so nothing is copied and `added`
    // stays false.
    if (Find_Species_By_Name(species, name) == 0) return 0;
    if (i16 e = Import_Fish_Type_By_Name(name, item_file, species); e != 0) return e;
    added = true;
    if (!world().species[species].zone_flag) return 0;
    Choose_Species_Zone(species);
    const i16 e = Add_Zone_Process(species);
    // The species is removed here, so a caller that gets an error has nothing left to drop,
    // although `added` is already true. Add_Egg_From_File accordingly returns at once.
    if (e != 0) Remove_Species(species);
    return e;
}

void Drop_Imported_Species(i16 species, bool added) {
    // A species that was in the tank before the import stays, even if nothing uses it. One that
    // was added goes only while its index is still valid and nothing refers to it.
    if (added && world().species.get(species) != nullptr && Is_Species_Unused(species))
        Remove_Species(species);
}

namespace {

// Appends the clutch, sets the clock, starts its processes and places its scene object where
// its species lays; a failure leaves nothing of it in the tables.
i16 add_egg_entry(Egg_Record record, i16& index) {
    // A clutch with a laid time gets a new place in this tank; with a laid time of 0 it keeps the
    // position it came with.
    if (record.laid_time != 0) {
        Point16 point;
        i16 depth = kUnchosenDepth;
        Choose_Egg_Place(record.species, point, depth);
        record.horizontal = point.h;
        record.vertical = point.v;
        record.depth = depth;
    }
    if (i16 e = Add_Egg_Record(record, index); e != 0) return e;
    Set_Clock_To_Now();
    i16 e = Add_Egg_Processes(index);
    if (e == 0) e = New_Egg_Scene_Object(index);
    // One undo serves both failures, as it removes whatever was made of the processes and the
    // scene object. A failed Add_Egg_Record returns earlier because it has added no entry to take
    // back.
    if (e != 0) Take_Back_Added_Entry(world().eggs, index, kSceneEgg, kProcessEgg);
    return e;
}

}  // namespace

i16 Import_Fish_Type_By_Name(const u8* name, i16 item_file, i16& species) {
    // Checked before anything is read, so a full table costs no undoing.
    if (world().species.full()) return SpeciesTable::kFullCode;
    const CurrentResFile current(item_file);
    if (i16 e = Load_Fish_Type_Named(name, species); e != 0) return e;
    // Refers into the species table, so it must not be used after the Remove_Species below.
    const Species_Record& s = world().species[species];
    const i16 e =
        Copy_Fish_Type_Resources(static_cast<i16>(s.id), item_file, Aquarium_File(), s.egg_stages);
    if (e != 0) Remove_Species(species);
    return e;
}

// The checks that can refuse the clutch without changing the tables come first, then the species,
// then the clutch itself. `new_id` is set only on success, and `species_added` is untouched by the
// earliest returns, so callers should initialise both.
i16 Add_Egg_From_File(i16 egg_id, i16 item_file, i16& new_id, i16& index, bool& species_added) {
    World& w = world();
    if (w.eggs.full()) return EggTable::kFullCode;
    if (i16 e = Touch_LMCh_Res(item_file); e != 0) return e;
    const CurrentResFile current(item_file);
    const auto info = tank::read_by_id<disk::Egg_Info_Record>(egg_id);
    if (!info) return kCodeRecordMissing;

    Name255 species_name;
    tank::copy_name(species_name, info->species_name);
    Egg_Record egg;
    Init_Egg_Record(egg);
    Fill_Egg_Record(egg, *info);
    AnimalKey key{egg.name, egg.own_id, species_name.data()};
    i16 found = kNoIndex;
    // A clutch counts as the same when its name, own id and species name all match. It is refused
    // before its species is imported, so there is nothing to undo.
    if (Find_Egg(found, key) == 0) return kCodeClutchInTank;

    species_added = false;
    if (i16 e = Species_For_Import(species_name.data(), item_file, egg.species, species_added);
        e != 0)
        return e;
    const u16 species_id = w.species[egg.species].id;
    const i16 tank_file = Aquarium_File();
    // From here on a failure no longer returns directly: each step is skipped once `e` is set, so
    // that all paths reach the one place below that drops the imported species.
    i16 e = Species_Has_Genes(egg.species) ? Check_Egg_Genes(egg_id, item_file) : 0;
    if (e == 0) e = Check_Egg_Ledger(*info, species_id);
    if (e == 0) {
        // The picture is read where the clutch lies now.
        egg.id = static_cast<u16>(egg_id);
        Set_Egg_Stage_From_Age(egg);
        e = Load_Stored_Egg_Picture(egg);
    }
    const i16 id = New_Res_Id(disk::Egg_Info_Record::kType);
    // The id changes from the item file's to the tank's only after the picture has been read under
    // the old one. The resources are then copied from `egg_id` to `id`.
    egg.id = static_cast<u16>(id);
    if (e == 0) e = Copy_Egg_Resources(egg_id, id, item_file, tank_file);
    if (e == 0) e = add_egg_entry(egg, index);
    if (e == 0) {
        // Saves the table's entry, not the local `egg`, because only the entry has the place
        // chosen in add_egg_entry.
        e = Save_Egg_Record(w.eggs[index]);
        if (e != 0) Take_Back_Added_Entry(w.eggs, index, kSceneEgg, kProcessEgg);
    }
    if (e == 0) {
        new_id = id;
    } else {
        // The clutch must already be out of the table here, or its species would still count as
        // used and stay behind.
        Drop_Imported_Species(egg.species, species_added);
    }
    return e;
}

i16 Import_Egg(i16 egg_id, i16 item_file, i16& new_id) {
    // The clutch and the record of its move reach the aquarium file in one change before the
    // item file lets the clutch go.
    MoveIntoTank move(item_file);
    i16 index = kNoIndex;
    bool added = false;
    i16 e = Add_Egg_From_File(egg_id, item_file, new_id, index, added);
    if (e != 0) return e;
    std::optional<disk::Egg_Info_Record> info;
    {
        const CurrentResFile current(item_file);
        // Read again because Add_Egg_From_File does not hand its record back. The item file is
        // made current for this one read only.
        info = tank::read_by_id<disk::Egg_Info_Record>(egg_id);
    }
    // Kept now because the entry is gone once Remove_Egg has run, and the species still has to be
    // dropped after it.
    const i16 species = world().eggs[index].species;
    e = info ? 0 : kCodeRecordMissing;
    if (e == 0) {
        PendingMove pending;
        // The clutch has one id in the tank and another in the item file; the pending move records
        // both, together with the item file's path.
        pending.tank_clutch = static_cast<u16>(new_id);
        pending.item_clutch = static_cast<u16>(egg_id);
        pending.own_id = info->own_id;
        pending.name = info->name;
        pending.item_path = toolbox::Get_Res_File_Path(item_file);
        // Passes the species index only when this import added the species, otherwise -1.
        e = move.store(pending, added ? species : -1);
    }
    if (e == 0) {
        // Done only once the move is stored, so a clutch that has to be taken back is never
        // registered.
        Finish_Egg_Move(index);
        Store_Imported_In_Ledgers(false, true);
        return 0;
    }
    // Taken out of the tables again; as for a fish, nothing is left to store.
    ResTransaction take_back(Aquarium_File());
    // The clutch goes first, since a species still used by it would not be dropped.
    Remove_Egg(index);
    Drop_Imported_Species(species, added);
    return e;
}

// Expects the index of a clutch already in the table, with its species and processes in place.
void Finish_Egg_Move(i16 egg) {
    Register_Egg(egg);
    Update_Egg_Guard(egg);
}

}  // namespace tank
