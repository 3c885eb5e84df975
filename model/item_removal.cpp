// Removing species, plants, plant types, accessories, foods and medicines, with the removal of
// their resources and the renumbering of every index held above them.
#include "model/item_removal.h"

#include "model/aquarium_file_source.h"
#include "model/family_removal.h"
#include "model/food_lists.h"
#include "model/item_families.h"
#include "model/lifecycle.h"
#include "model/process_list.h"
#include "model/scene_list.h"
#include "model/special_objects.h"
#include "model/world.h"
#include "toolbox/errors.h"
#include "toolbox/os_error.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

using toolbox::CurrentResFile;
using toolbox::Four_CC;
using toolbox::Get_Handle_Size;
using toolbox::Get_Res_Error;
using toolbox::Get_Res_Home_File;
using toolbox::Get_Res_Info;
using toolbox::Load_Cur_File_Res_By_Id;
using toolbox::Load_Res_By_Name;
using toolbox::Mem_Handle;
using toolbox::OsErr;
using toolbox::Release_Res;
using toolbox::Report_Error;
using toolbox::Res_Type;

namespace model {

namespace {

// The note of a removal whose resources could not be taken out of the aquarium file.
constexpr i16 kNoteResourcesLeft = 3021;
// Each alert goes with the code below it; Remove_Food and Remove_Drug report the pair when they
// refuse.
constexpr i16 kAlertFoodInUse = 1062;
constexpr i16 kCodeFoodInUse = 61;
constexpr i16 kAlertDrugInUse = 1061;
constexpr i16 kCodeDrugInUse = 60;

// With entry 3 removed, 5 becomes 4 while 3 and 2 stay. An index equal to the removed one is left
// alone, so whatever refers to the removed entry has to be dealt with before renumbering;
// otherwise it would point at the entry that moved into the gap.
void lower_above(i16& value, i16 removed) {
    if (value > removed) --value;
}

// The id of the resource of `type` named `name` in the open resource files.
i16 id_by_name(Res_Type type, const u8* name, i16& id) {
    Mem_Handle h = nullptr;
    // On failure id is left unwritten, so callers must test the code before using it.
    if (i16 e = Load_Res_By_Name(&h, type, name); e != 0) return e;
    u16 found = 0;
    // The id has to be read while the handle is still held, before the release below.
    Get_Res_Info(h, &found, nullptr, nullptr);
    Release_Res(h);
    Get_Res_Error();
    id = static_cast<i16>(found);
    return 0;
}

// The resource removal of an item when an aquarium file is open; failures become a note.
template <class Remove>
void remove_from_open_file(Remove remove) {
    // With no aquarium file open there are no resources to take out, so the removal goes on in
    // memory alone and no note appears.
    if (Open_Aquarium_File() < 0) return;
    Report_Resource_Removal(remove());
}

}  // namespace

void Report_Resource_Removal(i16 code) {
    // The removals give the manager's raw codes; the note tells them in words.
    if (code != 0) Report_Error(kNoteResourcesLeft, toolbox::Map_Os_Error(code), 0);
}

// ---- renumbering ----

void Renumber_Scene_Objects(i16 type, i16 removed) {
    World& w = world();
    for (i16 i = 0; i < w.scene.count(); ++i) {
        // The type must match because each kind of thing counts its indexes in its own table: fish
        // 4 and plant 4 are unrelated.
        if (Scene_Object* object = w.scene.get(i); object && object->type == type)
            lower_above(object->index, removed);
    }
}

void Renumber_Processes(i16 kind, i16 removed) {
    World& w = world();
    for (i16 i = 0; i < w.processes.count(); ++i) {
        if (Process_Entry* entry = w.processes.get(i); entry && entry->kind == kind)
            lower_above(entry->index, removed);
    }
}

// Three places hold fish indexes: scene objects, processes and the mate field of other fish. A new
// holder of fish indexes would have to be lowered here as well.
void Renumber_After_Fish(i16 removed) {
    Renumber_Scene_Objects(kSceneFish, removed);
    Renumber_Processes(kProcessFish, removed);
    World& w = world();
    for (i16 i = 0; i < w.fish.count(); ++i) {
        Fish_Record* f = w.fish.get(i);
        // With fish 2 removed, a mate of 5 becomes 4 and a mate of 1 stays. Fish whose mate does
        // not move are not marked as changed.
        if (f == nullptr || f->mate <= removed) continue;
        --f->mate;
        f->changed = 1;
    }
}

void Renumber_After_Plant(i16 removed) {
    Renumber_Scene_Objects(kScenePlant, removed);
    Renumber_Processes(kProcessPlant, removed);
}

void Renumber_After_Accessory(i16 removed) {
    Renumber_Scene_Objects(kSceneAccessory, removed);
    Renumber_Processes(kProcessAccessory, removed);
}

// Lowers the species index in fish and in clutches. Zone processes also hold species indexes, but
// Remove_Species has moved those by the time it calls this.
void Renumber_After_Species(i16 removed) {
    World& w = world();
    for (i16 i = 0; i < w.fish.count(); ++i) {
        Fish_Record* f = w.fish.get(i);
        if (f == nullptr || f->species <= removed) continue;
        --f->species;
        f->changed = 1;
    }
    for (i16 i = 0; i < w.eggs.count(); ++i) {
        Egg_Record* e = w.eggs.get(i);
        if (e == nullptr || e->species <= removed) continue;
        --e->species;
        e->changed = 1;
    }
}

void Renumber_After_Plant_Type(i16 removed) {
    World& w = world();
    for (i16 i = 0; i < w.plants.count(); ++i) {
        if (Plant_Record* p = w.plants.get(i)) lower_above(p->type, removed);
    }
}

// Pieces and processes of the removed food itself need no care here, because Remove_Food refuses
// while either exists.
void Renumber_After_Food(i16 removed) {
    World& w = world();
    for (i16 i = 0; i < w.food_pieces.count(); ++i) {
        if (Food_Piece* piece = w.food_pieces.get(i)) lower_above(piece->food, removed);
    }
    Renumber_Processes(kProcessFood, removed);
}

void Renumber_After_Drug(i16 removed) {
    World& w = world();
    for (i16 i = 0; i < w.tablets.count(); ++i) {
        if (Drug_Tablet* tablet = w.tablets.get(i)) lower_above(tablet->medicine, removed);
    }
    Renumber_Processes(kProcessDrug, removed);
}

// ---- resources ----

i16 Remove_Fish_Resources(u16 id, i16 file) {
    // The family functions take signed ids, so an id above 32767 turns negative with the same
    // bits: 40000 becomes -25536.
    return Remove_Item_Family(Fish_Family(), static_cast<i16>(id), file);
}

i16 Remove_Egg_Resources(u16 id, i16 file) {
    return Remove_Item_Family(Egg_Family(), static_cast<i16>(id), file);
}

i16 Remove_Plant_Resources(u16 id, i16 file) {
    // One removal object takes both the family and the extra 'PlPO', so finish() gives a single
    // code for the two. The picture entry has to be named here because Plant_Family leaves it out.
    FileRemoval r(file);
    const auto i = static_cast<i16>(id);
    Remove_Family_Members(r, Plant_Family(), i);
    r.one(i, Four_CC("PlPO"));
    return r.finish();
}

i16 Remove_Plant_Type_Resources(i16 id, i16 file) {
    FileRemoval r(file);
    Remove_Family_Members(r, Plant_Type_Family(kUnknownPictureCount), id);
    // The size variants: 'PTSN' counts the 'PlPS' that follow from the type's id.
    constexpr Res_Type kSizeCount = Four_CC("PTSN");
    // The load below takes no file argument and works on the current resource file, so the right
    // one is made current first.
    const CurrentResFile current(file);
    Mem_Handle h = nullptr;
    // A type without a size count simply has no variants to remove; the failed load is not passed
    // on as an error.
    if (Load_Cur_File_Res_By_Id(&h, kSizeCount, id) == 0) {
        // The count is used only if its home is this file. A count from another file must not
        // decide which ids are deleted here.
        const bool here = Get_Res_Home_File(h) == file;
        i16 n = 0;
        if (here && Get_Handle_Size(h) >= 2) {
            const u8* p = static_cast<const u8*>(*h);
            // The count is stored low byte first: bytes 44 and 1 give 44 + 256 = 300. The size
            // test above guarantees that both bytes exist. A count that comes out negative makes
            // the loop below do nothing.
            n = static_cast<i16>(p[0] | p[1] << 8);
        }
        // Both the count and the home test were taken from the handle before this point, since it
        // must not be used after the release.
        Release_Res(h);
        Get_Res_Error();
        // The sum is computed as int, so the bound stops it before the cast could wrap: id 32760
        // with a count of 20 ends after k = 7.
        for (i16 k = 0; k < n && id + k <= 32767; ++k)
            r.one(static_cast<i16>(id + k), Four_CC("PlPS"));
        if (here) r.one(id, kSizeCount);
    }
    return r.finish();
}

i16 Remove_Accessory_Resources(i16 id, i16 file) {
    // Every id up to the next accessory's may hold one of its pictures; a run of up to 32 would
    // reach the next accessory's.
    return Remove_Item_Family(Accessory_Family(kAccessoryIdStep), id, file);
}

i16 Remove_Food_Resources(i16 id, i16 file) {
    return Remove_Item_Family(Food_Family(kUnknownPictureCount), id, file);
}

i16 Remove_Drug_Resources(i16 id, i16 file) {
    return Remove_Item_Family(Drug_Family(), id, file);
}

// Without the stage count the family would leave out 'EgTI' and the stage pictures, and they would
// stay in the file.
i16 Remove_Fish_Type_Resources(u16 species_id, i16 file, i16 egg_stages) {
    return Remove_Item_Family(Fish_Type_Family(species_id, egg_stages),
                              static_cast<i16>(species_id), file);
}

namespace {

// Serves the tables whose records carry their resource id. No open file or an empty slot gives 0,
// as having nothing to remove is not a failure.
template <class Table, class Remove>
i16 by_index(const Table& table, i16 index, Remove remove) {
    const i16 file = Open_Aquarium_File();
    const auto* record = table.get(index);
    if (file < 0 || record == nullptr) return 0;
    return remove(record->id, file);
}

}  // namespace

i16 Remove_Fish_Resources_By_Index(i16 fish) {
    return by_index(world().fish, fish, Remove_Fish_Resources);
}
i16 Remove_Egg_Resources_By_Index(i16 egg) {
    return by_index(world().eggs, egg, Remove_Egg_Resources);
}
i16 Remove_Plant_Resources_By_Index(i16 plant) {
    return by_index(world().plants, plant, Remove_Plant_Resources);
}
i16 Remove_Accessory_Resources_By_Index(i16 accessory) {
    return by_index(world().accessories, accessory, Remove_Accessory_Resources);
}
i16 Remove_Food_Resources_By_Index(i16 food) {
    return by_index(world().foods, food, Remove_Food_Resources);
}
i16 Remove_Drug_Resources_By_Index(i16 drug) {
    return by_index(world().drugs, drug, Remove_Drug_Resources);
}

i16 Remove_Plant_Type_Resources_By_Index(i16 plant_type) {
    const i16 file = Open_Aquarium_File();
    const Plant_Type_Record* type = world().plant_types.get(plant_type);
    if (file < 0 || type == nullptr) return 0;
    i16 id = 0;
    // A plant type's record holds no id, so the id is found through the resource that bears the
    // type's name.
    if (i16 e = id_by_name(Four_CC("PlTI"), type->name.data(), id); e != 0) return e;
    return Remove_Plant_Type_Resources(id, file);
}

i16 Remove_Fish_Type_Resources_By_Index(i16 species) {
    const i16 file = Open_Aquarium_File();
    const Species_Record* s = world().species.get(species);
    if (file < 0 || s == nullptr) return 0;
    i16 id = 0;
    // The id is taken from the 'FsTI' of the same name, not from the record's own id field, while
    // the stage count does come from the record.
    if (i16 e = id_by_name(Four_CC("FsTI"), s->name.data(), id); e != 0) return e;
    return Remove_Fish_Type_Resources(static_cast<u16>(id), file, s->egg_stages);
}

// ---- whole removals ----

OsErr Remove_Species(i16 species) {
    World& w = world();
    if (w.species.get(species) == nullptr) return 0;
    // The species' own zone process must go first: the loop below gives the next species' process
    // this index, and two processes would then share it.
    Remove_Processes_Of(kProcessZoneGroup, species);
    // Has to run while the record is still in the table, because the removal looks up the name and
    // the number of egg stages by index.
    remove_from_open_file([&] { return Remove_Fish_Type_Resources_By_Index(species); });
    // Each later species with a zone takes its zone process along to its new index.
    for (i16 i = species + 1; i < w.species.count(); ++i) {
        // The flag is read by old index, so this loop must come before the table closes the gap.
        // Going upwards keeps indexes distinct: with species 2 removed, the process of 3 moves to
        // 2 before that of 4 moves to 3, and none moves twice.
        if (!w.species[i].zone_flag) continue;
        for (i16 p = 0; p < w.processes.count(); ++p) {
            Process_Entry& entry = w.processes[p];
            if (entry.kind == kProcessZoneGroup && entry.index == i) {
                entry.index = static_cast<i16>(i - 1);
                // Only the first matching process is moved for each species.
                break;
            }
        }
    }
    w.species.remove(species);
    Renumber_After_Species(species);
    return 0;
}

OsErr Remove_Plant(i16 plant) {
    World& w = world();
    const Plant_Record* record = w.plants.get(plant);
    if (record == nullptr) return 0;
    // Copied out now because the record is gone by the time the type is checked.
    const i16 type = record->type;
    // Sprite and processes are found by the plant's index, so they must go before the table closes
    // the gap. Afterwards the same index names the next plant.
    Remove_Sprite_At(Find_Sprite(kScenePlant, plant));
    Remove_Processes_Of(kProcessPlant, plant);
    remove_from_open_file([&] { return Remove_Plant_Resources_By_Index(plant); });
    w.plants.remove(plant);
    Renumber_After_Plant(plant);
    bool type_left = false;
    // The index in type is still good here, since removing a plant does not shift the plant types.
    // The scan stops at the first plant that shares it.
    for (i16 i = 0; i < w.plants.count() && !type_left; ++i) type_left = w.plants[i].type == type;
    // The last plant of a type takes the type with it; this call also lowers the type index of the
    // plants that remain.
    if (!type_left) Remove_Plant_Type(type);
    return 0;
}

// Does not look for plants still using the type, and the renumbering leaves their index alone.
// Call it only when none is left, as Remove_Plant does.
OsErr Remove_Plant_Type(i16 plant_type) {
    World& w = world();
    if (w.plant_types.get(plant_type) == nullptr) return 0;
    remove_from_open_file([&] { return Remove_Plant_Type_Resources_By_Index(plant_type); });
    w.plant_types.remove(plant_type);
    Renumber_After_Plant_Type(plant_type);
    return 0;
}

OsErr Remove_Accessory(i16 accessory) {
    World& w = world();
    if (w.accessories.get(accessory) == nullptr) return 0;
    // Special objects, sprite and processes are all looked up by the accessory's index, so they go
    // while it still names this accessory.
    Remove_Special_Object_A(accessory);
    Remove_Special_Object_B(accessory);
    Remove_Sprite_At(Find_Accessory_Sprite(accessory));
    Remove_Processes_Of(kProcessAccessory, accessory);
    remove_from_open_file([&] { return Remove_Accessory_Resources_By_Index(accessory); });
    w.accessories.remove(accessory);
    // Special objects hold accessory indexes of their own, which the renumbering of scene objects
    // and processes does not cover.
    Lower_Special_Objects_Above(accessory);
    Renumber_After_Accessory(accessory);
    return 0;
}

OsErr Remove_Food(i16 food) {
    World& w = world();
    if (w.foods.get(food) == nullptr) return 0;
    // Checked before anything is touched, so a refusal leaves resources, record and indexes as
    // they were. The caller gets the result of the report instead of 0.
    if (Food_Piece_Of_Food_Exists(food) || Process_Exists(kProcessFood, food))
        return Report_Error(kAlertFoodInUse, kCodeFoodInUse, 0);
    remove_from_open_file([&] { return Remove_Food_Resources_By_Index(food); });
    w.foods.remove(food);
    Renumber_After_Food(food);
    return 0;
}

OsErr Remove_Drug(i16 drug) {
    World& w = world();
    if (w.drugs.get(drug) == nullptr) return 0;
    // Tablets and processes refer to the medicine by index, so it stays until both are gone; this
    // also spares the renumbering from meeting an index equal to the removed one.
    if (Drug_Tablet_Of_Drug_Exists(drug) || Process_Exists(kProcessDrug, drug))
        return Report_Error(kAlertDrugInUse, kCodeDrugInUse, 0);
    // A failure here only produces a note; the medicine still leaves the table and the later ones
    // move down.
    remove_from_open_file([&] { return Remove_Drug_Resources_By_Index(drug); });
    w.drugs.remove(drug);
    Renumber_After_Drug(drug);
    return 0;
}

}  // namespace model
