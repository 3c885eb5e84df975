// Getters of the records of kinds of things and of the items that are not fish.
#include "model/item_access.h"

#include <algorithm>

using toolbox::Rgb48;

namespace model {

namespace {

// The reference is to the record in the table itself, not a copy, so a getter has to copy out
// whatever its caller keeps.
const Species_Record& species_at(i16 species) {
    return world().species[species];
}
// Two lookups: the argument picks a fish, and that fish's species field picks the species. Fish
// and species indexes are both plain i16, so the compiler will not catch one passed for the other.
const Species_Record& species_of_fish(i16 fish) {
    return world().species[world().fish[fish].species];
}
// Clutch pictures are at most 256 pixels either way; a size read from a file may be anything.
i16 picture_size(i16 size) {
    // A stored 300 gives 256 and a stored -5 gives 0, while 40 passes unchanged.
    return std::clamp<i16>(size, 0, 256);
}

}  // namespace

void Get_Species_Name(i16 species, Name255& out) {
    out = species_at(species).name;
}
u16 Get_Species_Id(i16 species) {
    return species_at(species).id;
}

void Get_Species_Live_Rates(i16 species, LiveRateTable& out) {
    out = species_at(species).LIVE_RATE;
}

void Get_Species_Breed_Info(i16 species, BreedInfo& out) {
    out = species_at(species).breed;
}
void Get_Species_Grow_Info(i16 species, GrowInfo& out) {
    out = species_at(species).grow;
}
i16 Get_Species_Unhealthy_Value(i16 species) {
    return species_at(species).unhealthyValRes;
}

void Get_Species_Adult_Swim_Area(i16 species, SwimArea& out) {
    out = species_at(species).sprites.adult_swim_area;
}

i16 Get_Species_Floor_Egg_Width(i16 species) {
    return picture_size(species_at(species).floor_clutch.width);
}
i16 Get_Species_Floor_Egg_Height(i16 species) {
    return picture_size(species_at(species).floor_clutch.height);
}
i16 Get_Species_Spawn_Egg_Width(i16 species) {
    return picture_size(species_at(species).spawning_clutch.width);
}
i16 Get_Species_Spawn_Egg_Height(i16 species) {
    return picture_size(species_at(species).spawning_clutch.height);
}

// The argument is a fish index in spite of the species in the name. A minimum of 0, the initial
// value of a record, comes back as 1.
i16 Get_Species_Min_Clutch(i16 fish) {
    return std::max<i16>(species_of_fish(fish).min_clutch, 1);
}
i16 Get_Species_Max_Clutch(i16 fish) {
    return std::max<i16>(species_of_fish(fish).max_clutch, 1);
}

// Tells only whether the flag is set. The zone itself is a separate optional that may still be
// empty, so use Get_Species_Zone_Handle before reading it.
bool Species_Has_Zone_Data(i16 species) {
    return species_at(species).zone_flag != 0;
}

Group_Area* Get_Species_Zone_Handle(i16 species) {
    Species_Record& record = world().species[species];
    // The pointer leads into the species record, so writing through it changes the species. Do not
    // keep it across a change to the species table or a reset of the zone.
    return record.zone_flag && record.zone ? &*record.zone : nullptr;
}

void Get_Plant_Record(i16 plant, Plant_Record& out) {
    out = world().plants[plant];
}
u16 Get_Plant_Id(i16 plant) {
    return world().plants[plant].id;
}
i16 Get_Plant_Type_Index(i16 plant) {
    return world().plants[plant].type;
}

void Get_Plant_Type_Of_Plant(i16 plant, Plant_Type_Record& out) {
    out = world().plant_types[world().plants[plant].type];
}

void Get_Plant_Type_Name(i16 plant_type, Name255& out) {
    out = world().plant_types[plant_type].name;
}

void Get_Plant_Type_Name_Of(i16 plant, Name255& out) {
    Get_Plant_Type_Name(world().plants[plant].type, out);
}

bool Is_Plant_Type_Unused(i16 plant_type) {
    const PlantTable& plants = world().plants;
    // An empty plant table gives true, since the scan finds no user of the type.
    for (i16 i = 0; i < plants.count(); ++i) {
        if (plants[i].type == plant_type) return false;
    }
    return true;
}

void Get_Accessory_Record(i16 accessory, Accessory_Record& out) {
    out = world().accessories[accessory];
}
i16 Get_Accessory_Id(i16 accessory) {
    return world().accessories[accessory].id;
}
void Get_Food_Record(i16 food, Food_Record& out) {
    out = world().foods[food];
}
i16 Get_Food_Id(i16 food) {
    return world().foods[food].id;
}
i16 Get_Food_Sink_Value(i16 food) {
    return world().foods[food].sink_value;
}
void Get_Drug_Record(i16 drug, Drug_Record& out) {
    out = world().drugs[drug];
}
i16 Get_Drug_Id(i16 drug) {
    return world().drugs[drug].id;
}
// Only the colour is copied; the water effects and the dose of the same record are not part of the
// result.
void Get_Drug_Amounts(i16 drug, Rgb48& out) {
    out = world().drugs[drug].colour;
}
u16 Get_Sickness_Id(i16 slot) {
    return world().sicknesses[slot].id;
}

i16 Food_Drift_Steps(i16 sink_value) {
    // A value of 150 gives 50 steps, 200 gives 0, and 201 or more also gives 0 instead of a
    // negative count.
    return sink_value <= 200 ? static_cast<i16>(200 - sink_value) : 0;
}

}  // namespace model
