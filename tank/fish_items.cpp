// Loading the fish types, clutches and fish of the aquarium file, and writing the changed fish
// and clutches back.
#include "tank/fish_items.h"

#include <optional>
#include <span>
#include <string_view>

#include "genetics/apply_genes.h"
#include "genetics/genes_records.h"
#include "model/disk/corrections.h"
#include "model/disk/item_records.h"
#include "model/fish_access.h"
#include "model/fish_setters.h"
#include "model/item_access.h"
#include "model/lifecycle.h"
#include "model/lookups.h"
#include "model/process_list.h"
#include "model/world.h"
#include "presentation/egg_pictures.h"
#include "presentation/picture_lists.h"
#include "presentation/scene_objects.h"
#include "presentation/sprite_sets.h"
#include "simulation/breeding/egg_stages.h"
#include "simulation/fish_life.h"
#include "simulation/groups/group_membership.h"
#include "simulation/process_tick.h"
#include "simulation/staged/guard_records.h"
#include "simulation/swim_zones.h"
#include "tank/aquarium_file.h"
#include "tank/aquarium_state.h"
#include "tank/item_loaders.h"
#include "tank/relation_records.h"
#include "tank/res_records.h"
#include "tank/tank_res.h"
#include "toolbox/host_services.h"
#include "toolbox/memory.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "tank/special_loading.h"

using toolbox::Set_Progress_Stage;

using sim::Add_Egg_Processes;
using sim::Add_Fish_Processes;
using sim::Age_Fish;
using sim::Join_Loaded_Fish;
using sim::Join_Loaded_Fish_Groups;
using sim::Load_Egg_Picture;
using sim::Load_Egg_Types;
using sim::Read_EgI3;
using sim::Read_Fish_Type_Zones;
using sim::Update_EgI3;

using model::Add_Egg_Record;
using model::Add_Fish_Record;
using model::Add_Species_Record;
using model::Dispose_Fish_Type_Sprites;
using model::Dispose_Picture_Entry;
using model::Egg_Record;
using model::EggTable;
using model::Find_Egg_By_Id;
using model::Find_Fish_By_Id;
using model::Find_Sickness_Index;
using model::Find_Species_By_Name;
using model::Fish_Condition;
using model::Fish_Record;
using model::FishTable;
using model::Get_Egg_Id;
using model::Get_Fish_Id;
using model::Get_Sickness_Id;
using model::InheritBlock;
using model::Init_Egg_Record;
using model::Init_Fish_Record;
using model::Init_Species_Record;
using model::kNoIndex;
using model::kProcessEgg;
using model::kProcessFish;
using model::LiveRateTable;
using model::Name255;
using model::NamedId;
using model::PreferredFoods;
using model::Remove_Processes_Of;
using model::Set_Fish_Mate;
using model::Species_Record;
using model::world;

namespace tank {

using presentation::Load_Stored_Egg_Picture;
using presentation::Load_Fish_Type_Sprites;
using presentation::New_Egg_Scene_Object;
using presentation::New_Fish_Scene_Object;
using presentation::Set_Egg_Stage_From_Age;

using genetics::Apply_Fish_Genes;
using genetics::Check_Egg_Genes;
using genetics::Species_Has_Genes;

namespace {

// Load_Fish_Record sets this progress stage while it applies a fish's genes and returns to 0
// afterwards.
constexpr i16 kStageFish = 4;
constexpr i16 kCarriedInMouth = 3;  // an egg guard state: carried in its father's mouth

// The first byte is the length and the text follows: the bytes 3, 'C', 'o', 'd' give "Cod". The
// view borrows the caller's bytes and must not outlive them.
std::string_view view_of(const u8* pstring) {
    return {reinterpret_cast<const char*>(pstring + 1), pstring[0]};
}

// A name longer than the field is cut to its capacity before the conversion, so a long name is
// stored shortened instead of being refused. If the conversion still gives nothing, a default
// field is used.
template <std::size_t F, std::size_t N>
disk::PStringField<F> field_of(const std::array<u8, N>& name) {
    const std::string_view text = view_of(name.data());
    return disk::PStringField<F>::from(text.substr(0, disk::PStringField<F>::kCapacity))
        .value_or(disk::PStringField<F>{});
}

// The eight values are matched by position here and by member name in inherited_of. The two orders
// have to agree, or loading and saving an animal would shuffle its inherited values without any
// error.
InheritBlock inherit_of(const disk::InheritedBlock& d) {
    return {d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7]};
}

disk::InheritedBlock inherited_of(const InheritBlock& b) {
    return {b.health,     b.death_limit, b.sick_threshold, b.health_max,
            b.power_base, b.inertia,     b.vigour,         b.courage};
}

// Parents are kept by name and own_id instead of a table index, so the link still means something
// after a parent has left the tank.
NamedId parent_of(const disk::ParentDisk& d) {
    NamedId p;
    tank::copy_name(p.name, d.name);
    p.own_id = d.own_id;
    return p;
}

disk::ParentDisk parent_disk_of(const NamedId& p) {
    return {field_of<34>(p.name), p.own_id};
}

// The index-th record of type `D` over the open files, its resource id and the index of the
// species its leading name names. 3 when the record is short or no loaded fish type has the name.
template <class D>
i16 read_animal(i16 index, std::optional<D>& out, i16& id, i16& species) {
    tank::FoundRecord<D> found;
    // With a null name the index picks the record; Load_Fish_Type_Named does the reverse and
    // passes a name with index 0.
    if (i16 e = tank::load_record(0, nullptr, index, found); e != 0) return e;
    id = found.id;
    // The id and the record are handed out before the checks below, so a caller must not use them
    // when the code is not 0.
    out = found.record;
    if (!out) return kCodeRecordMissing;
    Name255 name{};
    tank::copy_name(name, out->species_name);
    // A fish or clutch whose type was not loaded cannot live in the tank: refused, so that the
    // table asks whether to go on without it.
    if (Find_Species_By_Name(species, name.data()) != 0) return kCodeRecordMissing;
    return 0;
}

// Covers only what the type's main record holds. The name, sicknesses, zones, egg types, foods and
// sprites are added by add_fish_type.
void fill_species(Species_Record& s, const disk::FishTypeDisk& d) {
    s.id = static_cast<u16>(d.startId);
    s.breed = {d.breedAge, d.babyType, d.eggType, d.birthrate, d.livingChance, d.eggOutTime};
    const disk::LiveRateTable rates = disk::live_rate_table(d);
    for (std::size_t i = 0; i < rates.size(); ++i) {
        // The maximum comes before the minimum in both pairs. The list is filled by position, so a
        // swap would compile and turn the ranges round.
        s.LIVE_RATE[i] = {rates[i].ideal_max, rates[i].ideal_min, rates[i].live_max,
                          rates[i].live_min, rates[i].rateOfChange};
    }
    s.unhealthyValRes = d.unhealthyValRes;
    s.sprites.baby_swim_area = d.baby_swim_area;
    s.sprites.adult_swim_area = d.adult_swim_area;
    s.sprites.babySwimPerc = d.babySwimPerc;
    s.sprites.adultSwimPerc = d.adultSwimPerc;
    s.grow = d.grow;
    s.speed = {d.angle, disk::milli_to_real(d.speed_factor_max),
               disk::milli_to_real(d.speed_factor_min)};
}

void fill_extra(Species_Record& s, const disk::FishTypeExtra& x) {
    s.move_percent = static_cast<u16>(x.move_percent);
    s.floor_clutch = {x.floor_egg_width, x.floor_egg_height};
    s.spawning_clutch = {x.spawn_egg_width, x.spawn_egg_height};
    s.min_clutch = x.min_clutch;
    s.max_clutch = x.max_clutch;
    s.live_water_effect = x.live_effect;
    s.dead_water_effect = x.dead_effect;
}

}  // namespace

// The id and species are left to the caller, and fields not set here, such as carrier_fish and
// mouth_clutch, keep what Init_Fish_Record gave them. An import calls this twice, the second time
// after it has changed the clutch id and cleared the mate in the disk record.
void Fill_Fish_Record(Fish_Record& f, const disk::Fish_Info_Record& d) {
    f.size_v = d.size_v;
    f.size_h = d.size_h;
    f.sex = d.sex;
    f.birth_time = d.birth_time;
    f.death_time = d.death_time;
    f.death_cause = d.death_cause;
    f.age = d.age;
    const disk::ConditionDisk& c = d.condition;
    // The list is matched by position. The sickness entry starts as kNoIndex because the file
    // holds an id, which is turned into a table index further down.
    f.condition = {c.health, c.death_limit, c.sick_threshold, c.health_max, c.stomach_capacity,
                   c.eaten,  c.inertia,     c.vigour,         c.power,      c.courage,
                   kNoIndex, c.sick_level,  c.sick_since};
    f.inherited = inherit_of(d.inherited);
    f.pregnancy.pregnant = disk::bool_word_to_flag(d.pregnant);
    f.pregnancy.pregnancy_time = d.conception_time;
    tank::copy_name(f.name, d.name);
    f.own_id = d.own_id;
    f.mating_state = disk::bool_word_to_flag(d.mating_state);
    f.mating_time = d.mating_time;
    f.speed = {d.lowest_speed, d.highest_speed, disk::milli_to_real(d.acceleration),
               disk::milli_to_real(d.deceleration)};
    f.mother = parent_of(d.mother);
    f.father = parent_of(d.father);
    // The file links by resource id and the tables by index, so each id is looked up here. The
    // finders' codes are ignored and each look-up starts from kNoIndex. A carried clutch can be
    // found only if the clutches are loaded before the fish that carries them.
    const disk::FishLinks links =
        disk::resolve_fish_links(d, {[](i16 id) {
                                         i16 i = kNoIndex;
                                         Find_Egg_By_Id(i, static_cast<u16>(id));
                                         return i;
                                     },
                                     [](i16 id) {
                                         i16 i = kNoIndex;
                                         Find_Fish_By_Id(i, static_cast<u16>(id));
                                         return i;
                                     },
                                     [](i16 id) {
                                         i16 i = kNoIndex;
                                         Find_Sickness_Index(i, static_cast<u16>(id));
                                         return i;
                                     }});
    f.pregnancy.carried_egg = links.carried_egg;
    f.mate = links.mate;
    f.condition.sickness = links.sickness;
    // The record now matches what was read, so Save_All_Fish does not write its main record again
    // until something sets this byte.
    f.changed = 0;
}

namespace {}  // namespace

// The id, species, growth stage, picture and guard state are not set here; Load_Egg_Record
// supplies them in separate steps around this call.
void Fill_Egg_Record(Egg_Record& e, const disk::Egg_Info_Record& d) {
    e.count = d.count;
    e.laid_time = d.laid_time;
    e.age = d.age;
    e.father_block = inherit_of(d.father_block);
    e.mother_block = inherit_of(d.mother_block);
    tank::copy_name(e.name, d.name);
    e.own_id = d.own_id;
    e.horizontal = d.position_h;
    e.vertical = d.position_v;
    e.depth = d.depth;
    e.mother = parent_of(d.mother);
    e.father = parent_of(d.father);
    e.changed = 0;
    // Kept apart from `changed` so that Save_Egg_Record can write the record without rewriting the
    // picture.
    e.picture_changed = 0;
}

namespace {

// Puts a loaded fish into the tank: its entry, its mate's link back, its stage and size, its
// processes and its scene object; a failure leaves nothing of it behind.
i16 Add_Loaded_Fish(const Fish_Record& record, i16& index) {
    // Nothing has been added yet when this fails, so there is nothing to undo.
    if (i16 e = Add_Fish_Record(record, index); e != 0) return e;
    // Of a pair, the fish loaded first cannot find its mate, which is not in the table yet. When
    // the second one loads, its own link resolves, and this call gives the first one the missing
    // link back.
    if (record.mate != kNoIndex) Set_Fish_Mate(record.mate, index);
    Age_Fish(index, 0);
    i16 e = Add_Fish_Processes(index);
    if (e == 0) e = New_Fish_Scene_Object(index);
    if (e != 0) {
        // The undo works by index, so the entry itself goes last. The mate's link has to be
        // cleared too, or it would point to an empty slot or to whichever fish is put there later.
        Remove_Processes_Of(kProcessFish, index);
        if (record.mate != kNoIndex) world().fish[record.mate].mate = kNoIndex;
        world().fish.remove(index);
    }
    return e;
}

// Puts a loaded clutch into the tank: its entry, its processes and, unless it is carried in a
// mouth, its scene object; a failure leaves nothing of it behind.
i16 Add_Loaded_Egg(const Egg_Record& record) {
    i16 index = kNoIndex;
    if (i16 e = Add_Egg_Record(record, index); e != 0) return e;
    i16 e = Add_Egg_Processes(index);
    // A carried clutch is not shown as an object of its own; spit_out_clutch makes one when the
    // clutch leaves the mouth.
    if (e == 0 && record.guard_state != kCarriedInMouth) e = New_Egg_Scene_Object(index);
    // The picture is not released here. It still belongs to the caller, which disposes of it when
    // this function fails.
    if (e != 0) {
        Remove_Processes_Of(kProcessEgg, index);
        world().eggs.remove(index);
    }
    return e;
}

}  // namespace

namespace {

// Reads the rest of a fish type whose 'FsTI' was found (its other records through the open-file
// chain) and appends it: 0 and its index, or the first code.
i16 add_fish_type(const tank::FoundRecord<disk::FishTypeDisk>& found, const u8* name, i16& slot) {
    // The type is built in a local record and enters the table only at the end, so a failure on
    // the way leaves no half-filled species behind.
    Species_Record s;
    Init_Species_Record(s);
    s.name = found.name;
    // Copies the length byte and the text, so a name of length 5 takes 6 bytes. The caller's name
    // replaces the one found with the resource, so the type is listed under the name it was asked
    // for.
    if (name != nullptr) std::copy(name, name + name[0] + 1, s.name.begin());
    const auto& d = found.record;
    if (!d) return kCodeRecordMissing;
    fill_species(s, *d);
    const i16 id = d->startId;

    const std::vector<i16> sicknesses = disk::susceptible_sicknesses(
        tank::read_by_id<disk::WordListDisk>(disk::WordListDisk::kSusceptibilitiesType, id));
    // The count and the ids are set together, since readers of the fixed array need the count to
    // know where the valid ids end.
    s.susceptibilities.count = static_cast<u16>(sicknesses.size());
    std::copy(sicknesses.begin(), sicknesses.end(), s.susceptibilities.sickness_ids.begin());
    fill_extra(s, disk::fish_type_extra(id, tank::read_by_id<disk::FishTypeExtraDisk>(
                                                disk::FishTypeExtraDisk::kType, id)));
    Read_Fish_Type_Zones(s);
    Load_Egg_Types(s);

    const disk::PreferredFoods foods = disk::preferred_foods(
        id, tank::read_by_id<disk::WordListDisk>(disk::WordListDisk::kPreferredFoodsType, id));
    // Unlike the sickness list above, the food list carries a status, and a bad one refuses the
    // whole fish type.
    if (foods.status != 0) return foods.status;
    s.preferred_foods.count = static_cast<u16>(foods.codes.size());
    std::copy(foods.codes.begin(), foods.codes.end(), s.preferred_foods.codes.begin());

    const u8 extra = id == 10400 || id == 11000 ? 1 : 0;
    // The sprites are loaded after all the other reads because they have to be disposed of on
    // failure. From here only the adding to the table can still fail, and that path releases them.
    if (i16 e = Load_Fish_Type_Sprites(id, s.sprites, extra); e != 0) return e;
    const i16 e = Add_Species_Record(s, slot);
    if (e != 0) Dispose_Fish_Type_Sprites(s.sprites);
    return e;
}

}  // namespace

i16 Load_Fish_Type_Record(i16 index) {
    tank::FoundRecord<disk::FishTypeDisk> found;
    if (i16 e = tank::load_record(0, nullptr, index, found); e != 0) return e;
    // The upgrade has to run before add_fish_type, which reads the type's other records from the
    // open files.
    if (found.record && found.record->startId == 2800) Upgrade_Fish_File_Data(Aquarium_File());
    // The caller loads by position and has no use for the new table index, so it is dropped.
    i16 slot = kNoIndex;
    return add_fish_type(found, nullptr, slot);
}

// On success `species` holds the table index of the new type, which the caller can store in its
// fish or clutch record.
i16 Load_Fish_Type_Named(const u8* name, i16& species) {
    tank::FoundRecord<disk::FishTypeDisk> found;
    if (i16 e = tank::load_record(0, name, 0, found); e != 0) return e;
    return add_fish_type(found, name, species);
}

// The steps build on each other: the record gives the age, the age gives the stage, and the
// picture and guard record are attached before the clutch enters the table. Until then the clutch
// exists only in the local record.
i16 Load_Egg_Record(i16 index) {
    Egg_Record egg;
    Init_Egg_Record(egg);
    std::optional<disk::Egg_Info_Record> d;
    i16 id = 0;
    if (i16 e = read_animal(index, d, id, egg.species); e != 0) return e;
    egg.id = static_cast<u16>(id);
    Fill_Egg_Record(egg, *d);
    // Needs the age that Fill_Egg_Record has just set.
    Set_Egg_Stage_From_Age(egg);
    if (i16 e = Load_Stored_Egg_Picture(egg); e != 0) return e;
    if (Species_Has_Genes(egg.species)) {
        if (i16 e = Check_Egg_Genes(id, Aquarium_File()); e != 0) return e;
    }
    // Read before the clutch is added, because Add_Loaded_Egg looks at guard_state to decide
    // whether the clutch gets a scene object.
    if (i16 e = Read_EgI3(egg); e != 0) {
        Dispose_Picture_Entry(egg.picture);
        return e;
    }
    const i16 e = Add_Loaded_Egg(egg);
    // Once the clutch is in the table, its entry holds the picture. If the adding failed, nothing
    // else refers to it and it has to be disposed of here.
    if (e != 0) Dispose_Picture_Entry(egg.picture);
    return e;
}

// The genes and the relation record are applied to the local record first, so the table receives a
// complete fish. The index in the file and the slot in the table are separate numbers and need not
// be equal.
i16 Load_Fish_Record(i16 index) {
    Fish_Record fish;
    Init_Fish_Record(fish);
    std::optional<disk::Fish_Info_Record> d;
    i16 id = 0;
    if (i16 e = read_animal(index, d, id, fish.species); e != 0) return e;
    fish.id = static_cast<u16>(id);
    Fill_Fish_Record(fish, *d);
    if (Species_Has_Genes(fish.species)) {
        Set_Progress_Stage(kStageFish);
        const i16 e = Apply_Fish_Genes(fish);
        // The stage is reset before the code is tested, so a failure does not leave the progress
        // display in the fish stage.
        Set_Progress_Stage(0);
        if (e != 0) return e;
    }
    if (i16 e = Read_FsI3(fish); e != 0) return e;
    i16 slot = kNoIndex;
    if (i16 e = Add_Loaded_Fish(fish, slot); e != 0) return e;
    // Both joins take the table slot, so they can run only after the fish has been added.
    Join_Loaded_Fish(slot);
    Join_Loaded_Fish_Groups(slot);
    return 0;
}

// The reverse of Fill_Fish_Record: a field added to one has to be added to the other, or its value
// is lost between saving and loading. The resource id is not part of the record and is passed
// separately by Save_Fish_Record.
disk::Fish_Info_Record Fish_Info_Of(const Fish_Record& f) {
    disk::Fish_Info_Record d;
    // The species is stored by name because its table index holds only while the aquarium is open.
    // If the index leads to no species, the name field keeps its default.
    if (world().species.get(f.species) != nullptr) {
        d.species_name = field_of<256>(world().species[f.species].name);
    }
    d.size_v = f.size_v;
    d.size_h = f.size_h;
    d.sex = f.sex;
    d.birth_time = f.birth_time;
    d.death_time = f.death_time;
    d.death_cause = f.death_cause;
    d.age = f.age;
    const Fish_Condition& c = f.condition;
    // The -1 only fills the sickness position in the list; store_fish_links below is given the
    // real sickness link.
    d.condition = {c.health, c.death_limit, c.sick_threshold, c.health_max, c.stomach_capacity,
                   c.eaten,  c.inertia,     c.vigour,         c.power,      c.courage,
                   -1,       c.sick_level,  c.sick_since};
    d.inherited = inherited_of(f.inherited);
    d.pregnant = disk::flag_to_bool_word(f.pregnancy.pregnant);
    d.conception_time = f.pregnancy.pregnancy_time;
    d.name = field_of<34>(f.name);
    d.own_id = f.own_id;
    d.mating_state = disk::flag_to_bool_word(f.mating_state);
    d.mating_time = f.mating_time;
    d.lowest_speed = f.speed.lowest_speed;
    d.highest_speed = f.speed.highest_speed;
    d.acceleration = disk::real_to_milli(f.speed.acceleration);
    d.deceleration = disk::real_to_milli(f.speed.deceleration);
    d.mother = parent_disk_of(f.mother);
    d.father = parent_disk_of(f.father);
    // Table indices are turned back into resource ids, since a slot number may belong to another
    // animal after the next load.
    disk::store_fish_links(d, {f.pregnancy.carried_egg, f.mate, f.condition.sickness},
                           {[](i16 i) { return static_cast<i16>(Get_Egg_Id(i)); },
                            [](i16 i) { return static_cast<i16>(Get_Fish_Id(i)); },
                            [](i16 i) { return static_cast<i16>(Get_Sickness_Id(i)); }});
    return d;
}

// Guard state and picture are not part of this record. Update_EgI3 and Rewrite_Egg_Picture store
// them, so writing this record alone does not save a clutch completely.
disk::Egg_Info_Record Egg_Info_Of(const Egg_Record& e) {
    disk::Egg_Info_Record d;
    if (world().species.get(e.species) != nullptr) {
        d.species_name = field_of<256>(world().species[e.species].name);
    }
    d.count = e.count;
    d.laid_time = e.laid_time;
    d.age = e.age;
    d.father_block = inherited_of(e.father_block);
    d.mother_block = inherited_of(e.mother_block);
    d.name = field_of<34>(e.name);
    d.own_id = e.own_id;
    d.position_h = e.horizontal;
    d.position_v = e.vertical;
    d.depth = e.depth;
    d.mother = parent_disk_of(e.mother);
    d.father = parent_disk_of(e.father);
    return d;
}

// Leaves the changed byte alone, so the caller has to clear it after a success. The relation
// record is not written here either; Save_All_Fish does that with Save_Fish_Record_3.
i16 Save_Fish_Record(const Fish_Record& fish) {
    return tank::write_record(static_cast<i16>(fish.id), Fish_Info_Of(fish));
}

i16 Save_Egg_Record(const Egg_Record& egg) {
    if (i16 e = tank::write_record(static_cast<i16>(egg.id), Egg_Info_Of(egg)); e != 0) return e;
    // The picture is rewritten only after the record was stored and only if it changed. Both flags
    // stay set, because the caller still has the guard record to write.
    return egg.picture_changed == 1 ? Rewrite_Egg_Picture(egg) : 0;
}

// Stops at the first failure; the fish whose write failed keeps its changed byte for the next
// write-back.
i16 Save_All_Fish() {
    FishTable& table = world().fish;
    for (i16 i = 0; i < table.count(); ++i) {
        Fish_Record* fish = table.get(i);
        if (fish == nullptr) continue;
        if (fish->changed == 1) {
            if (i16 e = Save_Fish_Record(*fish); e != 0) return e;
            // Cleared before the next write, so if Save_Fish_Record_3 fails, the main record,
            // which is already stored, is not written again next time.
            fish->changed = 0;
        }
        // Runs for unchanged fish as well, because it stands outside the test of the changed byte.
        if (i16 e = Save_Fish_Record_3(*fish); e != 0) return e;
    }
    return 0;
}

i16 Save_All_Eggs() {
    EggTable& table = world().eggs;
    for (i16 i = 0; i < table.count(); ++i) {
        Egg_Record* egg = table.get(i);
        // Either flag is enough, so a clutch with only a new picture has its record written too.
        if (egg == nullptr || (egg->changed != 1 && egg->picture_changed != 1)) continue;
        if (i16 e = Save_Egg_Record(*egg); e != 0) return e;
        // Its guard record goes with it: one that cannot be stored fails the write-back, and
        // the clutch keeps its changed byte for the next.
        if (i16 e = Update_EgI3(i); e != 0) return e;
        // Both flags are cleared only after the record, picture and guard record are stored. If
        // clutches 0, 1 and 2 have changed and 1 fails, 0 is done, while 1 and 2 keep their flags
        // and are written by the next call.
        egg->changed = 0;
        egg->picture_changed = 0;
    }
    return 0;
}

}  // namespace tank
