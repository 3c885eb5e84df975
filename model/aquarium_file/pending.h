// Operations of the tank presentation, the sound binding, the ledgers and the later simulation
// stages that loading, closing and writing back an aquarium call. Until their owners build them
// each does nothing (pending.cpp); the owners replace the definitions.
#pragma once

#include "toolbox/types.h"

// Tank presentation.
i16 Open_Tank_World();          // the tank's world and its work regions
i16 New_Filter_Scene_Object();  // the filter's scene object
i16 Compose_Tank_Picture();     // old backdrop conversion and the composed tank picture
void Invalidate_Tank();         // repaint the whole tank window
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
