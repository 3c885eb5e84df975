// Event names from the open aquarium: headers by object id, species headers by name, sickness
// headers by the id in the sickness table.
#include "tank/event_names.h"

#include <span>

#include "model/disk/fish_records.h"
#include "model/disk/header_records.h"
#include "model/world.h"
#include "tank/aquarium_state.h"
#include "toolbox/memory.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

using model::Egg_Record;
using model::Fish_Record;
using model::kNoIndex;
using model::Species_Record;
using model::World;
using model::world;

using toolbox::CurrentResFile;
using toolbox::Get_Handle_Size;
using toolbox::Load_Res_By_Id;
using toolbox::Load_Res_By_Name;
using toolbox::Mem_Handle;
using toolbox::Release_Res;
using toolbox::Res_Type;

namespace tank {

namespace {

// What a look-up of a record that is not in the tables gives: the resource is missing.
constexpr i16 kMissing = 3;

// Loads the resource through the open-file chain from the aquarium file and unpacks it: 0, the
// load's code, or 3 when it does not hold its record.
template <class Record, class Load>
i16 load_record(Record& out, Load&& load) {
    CurrentResFile current(Aquarium_File());
    Mem_Handle h = nullptr;
    // A failed load passes its own code through and leaves `out` untouched, so callers may use the
    // record only after 0.
    if (const i16 e = load(&h); e != 0) return e;
    // The span points into the handle's memory, so the unpacking has to come before the release on
    // the next line.
    auto record = disk::unpack<Record>(std::span<const u8>(*h, Get_Handle_Size(h)));
    Release_Res(h);
    // A resource that loads but cannot be unpacked gives the same code as an absent animal, so
    // callers cannot tell the two apart.
    if (!record) return kMissing;
    out = *record;
    return 0;
}

// The index is a table position, while the header is stored under the animal's resource id, so the
// id is fetched from the record first. Any type other than the fish type is looked up among the
// eggs.
i16 item_header(i16 index, Res_Type header, disk::Fish_Header_Record& out) {
    const World& w = world();
    i16 id = 0;
    if (header == disk::Fish_Header_Record::kFishType) {
        const Fish_Record* fish = w.fish.get(index);
        if (fish == nullptr) return kMissing;
        id = static_cast<i16>(fish->id);
    } else {
        const Egg_Record* egg = w.eggs.get(index);
        if (egg == nullptr) return kMissing;
        id = static_cast<i16>(egg->id);
    }
    return load_record(out, [&](Mem_Handle* h) { return Load_Res_By_Id(h, header, id); });
}

// When the animal is not in its table, `species` stays kNoIndex and the look-up is still made with
// it; the caller tests the pointer for null.
const Species_Record* species_of(i16 index, Res_Type header) {
    const World& w = world();
    i16 species = kNoIndex;
    if (header == disk::Fish_Header_Record::kFishType) {
        if (const Fish_Record* fish = w.fish.get(index)) species = fish->species;
    } else if (const Egg_Record* egg = w.eggs.get(index)) {
        species = egg->species;
    }
    return w.species.get(species);
}

// The methods that return a code write their strings only when that code is 0. The last three have
// no code to return and give kNoIndex or 0 for a fish that is not there.
class TankEventRecords : public toolbox::EventRecords {
  public:
    i16 item_name(i16 index, Res_Type header, std::string& name) override {
        disk::Fish_Header_Record record;
        const i16 e = item_header(index, header, record);
        if (e == 0) name = record.name.view();
        return e;
    }
    i16 species_name(i16 index, Res_Type header, std::string& name) override {
        const Species_Record* species = species_of(index, header);
        if (species == nullptr) return kMissing;
        disk::SpeciesHeaderDisk record;
        const i16 e = load_record(record, [&](Mem_Handle* h) {
            return Load_Res_By_Name(h, disk::SpeciesHeaderDisk::kType, species->name.data());
        });
        if (e == 0) name = record.name.view();
        return e;
    }
    i16 sickness_name(i16 slot, std::string& name) override {
        const World& w = world();
        // The slot is a position in the sickness table, not an id: with sickness_count 5, slots 0
        // to 4 are accepted, while -1 and 5 give 3.
        if (slot < 0 || slot >= w.sickness_count) return kMissing;
        const i16 id = static_cast<i16>(w.sicknesses[slot].id);
        disk::PagedHeaderDisk record;
        const i16 e = load_record(record, [&](Mem_Handle* h) {
            return Load_Res_By_Id(h, disk::PagedHeaderDisk::kSicknessType, id);
        });
        if (e == 0) name = record.name.view();
        return e;
    }
    // Both names come from the clutch's own header, so the parents need not be in the tank any
    // more.
    i16 clutch_parents(i16 egg, std::string& mother, std::string& father) override {
        disk::Fish_Header_Record record;
        const i16 e = item_header(egg, disk::Fish_Header_Record::kEggType, record);
        if (e != 0) return e;
        mother = record.momName.view();
        father = record.dadName.view();
        return 0;
    }
    i16 fish_sickness_slot(i16 fish) override {
        const Fish_Record* f = world().fish.get(fish);
        return f ? f->condition.sickness : kNoIndex;
    }
    i16 fish_mate(i16 fish) override {
        const Fish_Record* f = world().fish.get(fish);
        return f ? f->mate : kNoIndex;
    }
    // A missing fish gives 0, which looks the same as a fish of age 0.
    u32 fish_age_minutes(i16 fish) override {
        const Fish_Record* f = world().fish.get(fish);
        return f ? f->age : 0;
    }
};

}  // namespace

toolbox::EventRecords& Tank_Event_Records() {
    // Built on the first call and kept until the program ends, so the host can hold on to the
    // reference.
    static TankEventRecords records;
    return records;
}

}  // namespace tank
