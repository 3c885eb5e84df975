// Appending records, resetting the world and freeing what its tables own.
#pragma once

#include "model/world.h"

namespace model {

// Appends a copy of the record as the last entry: 0 and the new index, the table's full code
// (fish 34, eggs 35, species 33, plant types 36, plants 37, accessories 32, foods 20,
// medicines 31) or 18 when memory runs out; the table is unchanged on failure.
toolbox::OsErr Add_Fish_Record(const Fish_Record& record, i16& out_index);
toolbox::OsErr Add_Egg_Record(const Egg_Record& record, i16& out_index);
toolbox::OsErr Add_Species_Record(const Species_Record& record, i16& out_index);
toolbox::OsErr Add_Plant_Type_Record(const Plant_Type_Record& record, i16& out_index);
toolbox::OsErr Add_Plant_Record(const Plant_Record& record, i16& out_index);
toolbox::OsErr Add_Accessory_Record(const Accessory_Record& record, i16& out_index);
// The first of 200, 210, 220, ... below 32000 that no accessory of the tank has; 32000 when all
// are taken. An accessory's pictures lie at the ids from its own up to the next accessory's.
constexpr i16 kFirstAccessoryId = 200;
constexpr i16 kAccessoryIdStep = 10;
constexpr i16 kMaxAccessoryId = 32000;
i16 New_Object_Id();
toolbox::OsErr Add_Food_Record(const Food_Record& record, i16& out_index);
toolbox::OsErr Add_Drug_Record(const Drug_Record& record, i16& out_index);

// Empties every table and list and puts every single record into its initial state; the
// speed becomes 1.0, the clock 0. Process_Cursor is left alone. Returns 0.
toolbox::OsErr Reset_Simulation();

// Frees everything the tables and the other world state own, in the order the engine relies
// on; counts stay until the Reset_Simulation that always follows. Returns 0.
toolbox::OsErr Dispose_World();

// The first step after a successful load: reports progress stage 11 (its non-zero answer, -1
// when the user cancelled, is returned at once), makes the update region, rebuilds the whole
// tank picture and restarts the animation pacing. Returns 0.
toolbox::OsErr Start_Tank_Display();

// Stamps the periodic-run stamp with the current tick count.
void Reset_Run_State();

// Per-entry disposers; each does nothing for an empty slot.
void Dispose_Fish(i16 fish_index);
void Dispose_Egg(i16 egg_index);
void Dispose_Species(i16 species_index);
void Dispose_Plant_Type(i16 plant_type_index);
void Dispose_Process(i16 list_index);
void Dispose_Scene_Object(i16 list_index);
void Dispose_Food_Piece(i16 list_index);
// Frees the pictures of the list's first count entries.
void Free_Picture_List(Picture_List& list);
// Frees the picture when there is one.
void Dispose_Picture_Entry(OffscreenRef& picture);
// Frees the frame sets of both groups of a species' sprite block (young and adult, with the
// adult group's extra sets).
void Dispose_Fish_Type_Sprites(SpriteBlock& block);

}  // namespace model
