// Finding records by name, key or id: linear over a table's count, first match wins. Names are
// length-prefixed and compare byte for byte, length byte included.
#pragma once

#include "model/world.h"

namespace model {

// What identifies a fish or clutch across files: its name, own id and species name.
struct AnimalKey {
    Name33 name{};
    u32 own_id = 0;
    const u8* species_name = nullptr;  // length-prefixed
};

// 0 and the index of the species / plant type named `name`; -1 (out unchanged) when none.
toolbox::OsErr Find_Species_By_Name(i16& out_index, const u8* name);
toolbox::OsErr Find_Plant_Type_By_Name(i16& out_index, const u8* name);
// 0 and the index of the fish / clutch whose own id, name and species name equal the key's;
// -1 (out unchanged) when none.
toolbox::OsErr Find_Fish(i16& out_index, const AnimalKey& key);
toolbox::OsErr Find_Egg(i16& out_index, const AnimalKey& key);
// 0 and the index of the fish / clutch with that object id; -1 with out -1 (65535) when none.
toolbox::OsErr Find_Fish_By_Id(i16& out_index, u16 id);
toolbox::OsErr Find_Egg_By_Id(i16& out_index, u16 id);
// 0 and the sickness slot holding the id; -1 with out -1 (65535) when none.
toolbox::OsErr Find_Sickness_Index(i16& out_index, u16 sickness_id);
i16 Find_Food_By_Id(i16 food_id);
i16 Find_Drug_By_Id(i16 drug_id);
// False when a fish from `first` to `last` (both included) bears the name.
bool Is_Fish_Name_Unused(i16 first, i16 last, const u8* name);

// Whether two length-prefixed strings are equal.
bool same_name(const u8* a, const u8* b);

}  // namespace model
