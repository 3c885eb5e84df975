// Removing species, plants, plant types, accessories, foods and medicines from the tank: their
// resources leave the open aquarium file, their table is compacted and every index above the
// removed entry is lowered wherever it is held.
#pragma once

#include "toolbox/types.h"

namespace model {

// Whole removals; each returns 0 (foods and medicines: 4001 when refused). An index outside its
// table does nothing. A resource that cannot be taken out of the file is reported as a note; the
// table is compacted all the same.
toolbox::OsErr Remove_Species(i16 species);
// Also removes the plant's type when no plant of it is left.
toolbox::OsErr Remove_Plant(i16 plant);
toolbox::OsErr Remove_Plant_Type(i16 plant_type);
toolbox::OsErr Remove_Accessory(i16 accessory);
// Refused (alert 1062, code 61) while a food piece or a feeding process names the food.
toolbox::OsErr Remove_Food(i16 food);
// Refused (alert 1061, code 60) while a tablet or a dosing process names the medicine.
toolbox::OsErr Remove_Drug(i16 drug);

// Renumbering after the entry `removed` left its table: every index strictly above it is
// lowered by one; an index equal to it is not touched (the removal cleared those first).
void Renumber_Scene_Objects(i16 type, i16 removed);
void Renumber_Processes(i16 kind, i16 removed);
// Scene objects of type 4, processes of kind 4 and every fish's mate (such a fish is marked
// changed).
void Renumber_After_Fish(i16 removed);
void Renumber_After_Plant(i16 removed);
void Renumber_After_Accessory(i16 removed);
// The species of every fish (marked changed) and every clutch (its changed flag set).
void Renumber_After_Species(i16 removed);
// The type of every plant.
void Renumber_After_Plant_Type(i16 removed);
// Food pieces and processes of kind 5; tablets and processes of kind 7.
void Renumber_After_Food(i16 removed);
void Renumber_After_Drug(i16 removed);

// Resources of one item in `file`, by the item's id; the file is written back once. 0, or the
// first failure to take out a resource that is there or to write the file (a resource that is
// not there is not a failure).
i16 Remove_Fish_Resources(u16 id, i16 file);
i16 Remove_Egg_Resources(u16 id, i16 file);
i16 Remove_Plant_Resources(u16 id, i16 file);
i16 Remove_Plant_Type_Resources(i16 id, i16 file);
i16 Remove_Accessory_Resources(i16 id, i16 file);
i16 Remove_Food_Resources(i16 id, i16 file);
i16 Remove_Drug_Resources(i16 id, i16 file);
// Everything a species brings, by its species id (also the id of its 'FsTI'), with the extra
// sets of the special species and, for `egg_stages` > 0, its egg-stage pictures.
i16 Remove_Fish_Type_Resources(u16 species_id, i16 file, i16 egg_stages);

// The same with the open aquarium file, finding the id from the table entry; 0 when no aquarium
// file is open. The plant type's and the species' ids come from their 'PlTI' / 'FsTI' named
// like the type in the open resource files (-192 when there is none).
i16 Remove_Fish_Resources_By_Index(i16 fish);
i16 Remove_Egg_Resources_By_Index(i16 egg);
i16 Remove_Plant_Resources_By_Index(i16 plant);
i16 Remove_Plant_Type_Resources_By_Index(i16 plant_type);
i16 Remove_Accessory_Resources_By_Index(i16 accessory);
i16 Remove_Food_Resources_By_Index(i16 food);
i16 Remove_Drug_Resources_By_Index(i16 drug);
i16 Remove_Fish_Type_Resources_By_Index(i16 species);

// Shows the note that an item's resources could not all be taken out of the aquarium file
// (for a non-zero code, raw from the manager or already a message code); the removal itself
// goes on.
void Report_Resource_Removal(i16 code);

}  // namespace model
