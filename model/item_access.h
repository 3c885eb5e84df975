// Read-only access to species, plant, accessory, food, medicine and sickness records. Indexes
// are ones the caller knows to be in use.
#pragma once

#include "model/world.h"

namespace model {

void Get_Species_Name(i16 species, Name255& out);
u16 Get_Species_Id(i16 species);
void Get_Species_Live_Rates(i16 species, LiveRateTable& out);
void Get_Species_Breed_Info(i16 species, BreedInfo& out);
void Get_Species_Grow_Info(i16 species, GrowInfo& out);
i16 Get_Species_Unhealthy_Value(i16 species);
void Get_Species_Adult_Swim_Area(i16 species, SwimArea& out);
// Clutch picture sizes held to 0..256.
i16 Get_Species_Floor_Egg_Width(i16 species);
i16 Get_Species_Floor_Egg_Height(i16 species);
i16 Get_Species_Spawn_Egg_Width(i16 species);
i16 Get_Species_Spawn_Egg_Height(i16 species);
// The clutch-size bounds of the fish's species, at least 1.
i16 Get_Species_Min_Clutch(i16 fish);
i16 Get_Species_Max_Clutch(i16 fish);
bool Species_Has_Zone_Data(i16 species);
// The zone when the zone flag is set and there is one, else null.
Group_Area* Get_Species_Zone_Handle(i16 species);

void Get_Plant_Record(i16 plant, Plant_Record& out);
u16 Get_Plant_Id(i16 plant);
i16 Get_Plant_Type_Index(i16 plant);
void Get_Plant_Type_Of_Plant(i16 plant, Plant_Type_Record& out);
void Get_Plant_Type_Name(i16 plant_type, Name255& out);
void Get_Plant_Type_Name_Of(i16 plant, Name255& out);
bool Is_Plant_Type_Unused(i16 plant_type);

void Get_Accessory_Record(i16 accessory, Accessory_Record& out);
i16 Get_Accessory_Id(i16 accessory);
void Get_Food_Record(i16 food, Food_Record& out);
i16 Get_Food_Id(i16 food);
i16 Get_Food_Sink_Value(i16 food);
void Get_Drug_Record(i16 drug, Drug_Record& out);
i16 Get_Drug_Id(i16 drug);
// The medicine's colour.
void Get_Drug_Amounts(i16 drug, toolbox::Rgb48& out);
u16 Get_Sickness_Id(i16 slot);

// The middle of the number of steps a new food piece drifts: 200 - value up to 200, else 0.
i16 Food_Drift_Steps(i16 sink_value);

}  // namespace model
