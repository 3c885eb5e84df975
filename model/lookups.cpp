// Lookups of records by name, key and id.
#include "model/lookups.h"

#include <algorithm>
#include <cstring>

using toolbox::OsErr;

namespace model {

// Finds records in the world's tables by scanning upwards from index 0, changing nothing in them.
// Templates hold the scans by name, key and object id, and the public functions pick the table;
// they skip slots for which get() gives no record. Names are compared here: the length bytes must
// agree before that many characters are compared, so a four-letter name never equals a five-letter
// one that begins with it.
bool same_name(const u8* a, const u8* b) {
    return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

namespace {

template <class Table>
OsErr find_by_name(const Table& table, i16& out_index, const u8* name) {
    for (i16 i = 0; i < table.count(); ++i) {
        const auto* record = table.get(i);
        if (record && same_name(record->name.data(), name)) {
            out_index = i;
            return 0;
        }
    }
    return -1;
}

template <class Table>
OsErr find_by_key(const Table& table, i16& out_index, const AnimalKey& key) {
    const SpeciesTable& species = world().species;
    for (i16 i = 0; i < table.count(); ++i) {
        const auto* record = table.get(i);
        // The record's own id and name are checked first, so the species is looked up only for a
        // likely match.
        if (!record || record->own_id != key.own_id ||
            !same_name(record->name.data(), key.name.data())) {
            continue;
        }
        // The record holds its species as a table index. If that yields no species, the record
        // cannot match and the search moves on.
        const Species_Record* kind = species.get(record->species);
        if (kind && same_name(kind->name.data(), key.species_name)) {
            out_index = i;
            return 0;
        }
    }
    return -1;
}

template <class Table>
OsErr find_by_id(const Table& table, i16& out_index, u16 id) {
    for (i16 i = 0; i < table.count(); ++i) {
        const auto* record = table.get(i);
        if (record && record->id == id) {
            out_index = i;
            return 0;
        }
    }
    out_index = kNoIndex;
    return -1;
}

}  // namespace

OsErr Find_Species_By_Name(i16& out_index, const u8* name) {
    return find_by_name(world().species, out_index, name);
}

OsErr Find_Plant_Type_By_Name(i16& out_index, const u8* name) {
    return find_by_name(world().plant_types, out_index, name);
}

OsErr Find_Fish(i16& out_index, const AnimalKey& key) {
    return find_by_key(world().fish, out_index, key);
}

OsErr Find_Egg(i16& out_index, const AnimalKey& key) {
    return find_by_key(world().eggs, out_index, key);
}

OsErr Find_Fish_By_Id(i16& out_index, u16 id) {
    return find_by_id(world().fish, out_index, id);
}
OsErr Find_Egg_By_Id(i16& out_index, u16 id) {
    return find_by_id(world().eggs, out_index, id);
}

OsErr Find_Sickness_Index(i16& out_index, u16 sickness_id) {
    const World& w = world();
    // Limits the scan to the slots that exist, even if the count were larger.
    const i16 count = std::min<i16>(w.sickness_count, kSicknessSlots);
    for (i16 i = 0; i < count; ++i) {
        if (w.sicknesses[i].id == sickness_id) {
            out_index = i;
            return 0;
        }
    }
    out_index = kNoIndex;
    return -1;
}

// The index itself is the result, so kNoIndex is the only sign of failure; Find_Drug_By_Id works
// the same way.
i16 Find_Food_By_Id(i16 food_id) {
    const FoodTable& foods = world().foods;
    for (i16 i = 0; i < foods.count(); ++i) {
        if (foods[i].id == food_id) return i;
    }
    return kNoIndex;
}

i16 Find_Drug_By_Id(i16 drug_id) {
    const DrugTable& drugs = world().drugs;
    for (i16 i = 0; i < drugs.count(); ++i) {
        if (drugs[i].id == drug_id) return i;
    }
    return kNoIndex;
}

bool Is_Fish_Name_Unused(i16 first, i16 last, const u8* name) {
    const FishTable& fish = world().fish;
    // Both ends are clamped to the table: with three fish, a range of -1 to 10 checks 0 to 2. With
    // no fish, last becomes -1, the loop never runs and the name counts as unused.
    last = std::min<i16>(last, static_cast<i16>(fish.count() - 1));
    for (i16 i = std::max<i16>(first, 0); i <= last; ++i) {
        const Fish_Record* record = fish.get(i);
        if (record && same_name(record->name.data(), name)) return false;
    }
    return true;
}

}  // namespace model
