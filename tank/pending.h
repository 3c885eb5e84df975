// Operations of the tank presentation, the sound binding, the ledgers and the later simulation
// stages that loading, closing and writing back an aquarium call. Until their owners build them
// each does nothing (pending.cpp); the owners replace the definitions.
#pragma once

#include "model/fish_records.h"
#include "model/item_records.h"
#include "toolbox/types.h"

// Tank presentation.
i16 Open_Tank_World();          // the tank's world and its work regions
i16 New_Filter_Scene_Object();  // the filter's scene object
i16 Compose_Tank_Picture();     // old backdrop conversion and the composed tank picture
void Invalidate_Tank();         // repaint the whole tank window
// A species' frame sets into its sprite block (extra: the additional sets of 10400 and 11000).
i16 Load_Fish_Type_Sprites(i16 species_id, SpriteBlock& block, u8 extra);
// The clutch's picture 'EGPP' of its id into the record.
i16 Load_Egg_Picture(Egg_Record& egg);
// The scene objects of a loaded fish or clutch.
i16 New_Fish_Scene_Object(i16 fish);
i16 New_Egg_Scene_Object(i16 egg);
// The class a plant type's pictures are built with, derived from its type code (0: none), and
// the type's pictures built with it ('PLPC' from the code on; an animated type's segments too).
u16 Plant_Class_For_Type(u16 type_code);
i16 Build_Plant(u16 type_code, u16 picture_class, u16 picture_count, Plant_Type_Record& type);
// The entry of its type's pictures that suits a plant's picture rectangle, and its scene object.
u16 Plant_Shape_For_Size(const Rect16& picture_rect, i16 plant_type);
i16 New_Plant_Scene_Object(i16 plant);
// An accessory's 'ACPC' pictures from its id on, and its scene object.
i16 Load_Accessory_Pictures(Accessory_Record& accessory, u16 count);
i16 New_Accessory_Scene_Object(i16 accessory);
// Sound binding.
void Start_Ambient_Sound();
void Stop_Ambient_Sound();
// Item records of the aquarium file: fish types, clutches, fish, plant types, plants and
// accessories. Each loads the index-th record of its kind into its table:
// 0, or the item's error code.
i16 Load_Fish_Type_Record(i16 index);
i16 Load_Egg_Record(i16 index);
i16 Load_Fish_Record(i16 index);
i16 Load_Plant_Type(i16 id, const u8* name, i16 index);
i16 Load_Plant(i16 id, const u8* name, i16 index);
i16 Load_Accessory_Record(i16 id, const u8* name, i16 index);
// Writers of the changed fish, clutches and special objects: 0 or the first error; a record whose
// write failed keeps its changed flag.
i16 Save_All_Fish();
i16 Save_All_Eggs();
i16 Save_Special_Objects_A();
i16 Save_Special_Objects_B();
// What the fish loading rebuilds after the fish, and the ledgers' registration of the tank's
// fish and clutches.
i16 Init_Female_Fish_Events();
void Update_Fish_Stages();
void Register_All_Fish();
void Register_All_Eggs();
// Outdated egg pictures of a file replaced by the engine's before it is loaded.
void Copy_Egg_Pictures(i16 file, i16 engine_file);
// Later simulation stages of a fish type's load: its swimming zones ('FsT3'), its egg-stage days
// ('EgTI') and the data upgrade of species 2800's files; results not used.
void Read_Fish_Type_Zones(Species_Record& species);
void Load_Egg_Types(Species_Record& species);
void Upgrade_Fish_File_Data(i16 file);
// Later stages of a clutch's and a fish's load: the clutch's picture stage, the genes check of a
// clutch and the genes of a fish of species 3200 / 3600 (0 or 1096), the relation records.
void Set_Egg_Stage_From_Age(Egg_Record& egg);
i16 Check_Egg_Genes(i16 egg_id, i16 file);
i16 Apply_Fish_Genes(Fish_Record& fish);
i16 Read_FsI3(Fish_Record& fish);
void Read_EgI3(Egg_Record& egg);
// What a newly loaded fish joins: its zone's member count, the elder group, its brood and the
// count of class-2800 fish.
void Join_Loaded_Fish(i16 fish);
// The relation records written back with every fish and every changed clutch, and the rewrite
// of a clutch's changed picture.
i16 Save_Fish_Record_3(const Fish_Record& fish);
void Update_EgI3(i16 egg);
i16 Rewrite_Egg_Picture(const Egg_Record& egg);
// A special accessory (gift, contact, healing or changing object) found by its header among the
// engine's reference headers joins its special-object table or gets its kind: 0 or the error.
i16 Classify_Special_Accessory(i16 accessory);
