// The generation driver and the fields of each generated fish.
#include "fishgen/fish_individuals.h"

#include "fishgen/generator_files.h"
#include "fishgen/genes.h"
#include "model/disk/layout_io.h"
#include "toolbox/memory.h"
#include "toolbox/pstring.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

using toolbox::Add_Res_To_File;
using toolbox::Clock_Seconds;
using toolbox::Get_Res_String;
using toolbox::kPStringBufferSize;
using toolbox::Mem_Handle;
using toolbox::New_Handle;
using toolbox::New_Res_Id;
using toolbox::Release_Res;
using toolbox::Res_Type;
using toolbox::Use_Res_File;

namespace fishgen {

namespace {

// Runs a generation and fills the records of each fish. Generate_Fish loads the species into a
// Generate_State, copies its resources and then makes the fish one by one; the first nonzero code
// ends the run. Each fish gets its records under one id: genes for the two patterned species, then
// the individual record, then the history. The state is passed along from fish to fish because it
// holds the trait ranges and the marks of names already given.
constexpr i16 kMostFish = 20;
constexpr i16 kCountWithEggs = 21;
constexpr i16 kPatternedA = 3200;
constexpr i16 kPatternedB = 3600;
constexpr i16 kShortLivedA = 10800;
constexpr i16 kShortLivedB = 11000;
constexpr i16 kSpecies3400 = 3400;
constexpr std::size_t kNameKeyMax = 32;
constexpr std::size_t kHistoryNameMax = 32;

Clock_Seconds now() {
    Clock_Seconds s = 0;
    shim::Get_Now_Seconds(&s);
    return s;
}

// The range stores its maximum first, as the file does, so the bounds are passed by field name
// with the low one first.
i16 trait(const Generate_State& state, std::size_t pair) {
    return Random_Range(state.traits[pair].minimum, state.traits[pair].maximum);
}

// The age in whole days, and whether the fish counts as young (condition word 5).
i16 draw_age_days(const Generate_State& state, bool& young_3400) {
    // Both times are in minutes and 1440 minutes make a day; the division drops part days.
    const auto adult = static_cast<i16>(state.adult_start / 1440);
    const auto life = static_cast<i16>(state.life_span / 1440);
    const i16 s = state.species_id;
    young_3400 = false;
    // These two species skip the roll below: with adulthood at 12 days the bounds are 3.6 and 9.6,
    // cut to 3 and 9.
    if (s == kShortLivedA || s == kShortLivedB)
        return Random_Range(static_cast<i16>(adult * 0.3), static_cast<i16>(adult * 0.8));
    // A roll of 1 to 29 gives a young fish, 30 to 100 an adult one; species 3400 has fixed day
    // ranges for both cases.
    const i16 roll = Random_Range(1, 100);
    if (roll < 30) {
        young_3400 = s == kSpecies3400;
        return s == kSpecies3400 ? Random_Range(33, 37) : Random_Range(1, adult);
    }
    if (s == kSpecies3400) return Random_Range(145, 180);
    // Adults are kept to the first 80% of life: adult at 30 of 100 days gives 30 to 80. When
    // adulthood starts later than that, at 90 of 100 say, this range would be upside down, so the
    // last line draws 1 to 90.
    if (adult < life * 0.8) return Random_Range(adult, static_cast<i16>(life * 0.8));
    return Random_Range(1, adult);
}

template <class R>
i16 add_record(const R& record, Res_Type type, i16 id, i16 fish_file) {
    Mem_Handle h = New_Handle(static_cast<i32>(R::kSize));
    if (h == nullptr) return kNoMemory;
    disk::pack_into(record, std::span<u8>(*h, R::kSize));
    // A Pascal string starts with its length byte, so a single zero is an empty name.
    const u8 no_name[1] = {0};
    const i16 code = Add_Res_To_File(h, type, id, no_name, fish_file);
    if (code == 0) Release_Res(h);
    return code;
}

// The genes come first because they may settle the sex, and the sex must be final before the
// history is filled, since it selects the name list. The shared id is what ties the records of one
// fish together.
i16 Generate_One_Personal(Generate_State& state, i16 fish_file, i16 id, i16 number, i16 count) {
    u8 genes_sex = 0;
    const i16 s = state.species_id;
    if (s == kPatternedA || s == kPatternedB) {
        if (const i16 code = Write_Genes(fish_file, id, genes_sex); code != 0) return code;
    }
    disk::Fish_Info_Record fish = Fill_Fish_Individual(state, number, count);
    // The genes decide the sex of species 3200; species 3600 keeps the count's split.
    if (s == kPatternedA) fish.sex = genes_sex;
    if (const i16 code = add_record(fish, disk::Fish_Info_Record::kType, id, fish_file); code != 0)
        return code;
    return add_record(Fill_Fish_History(state, fish.sex), disk::Fish_Header_Record::kFishType, id,
                      fish_file);
}

}  // namespace

i16 Generate_Fish(i16 type_file, i16 fish_file, i16 count) {
    // Init_Generate_Globals takes no file argument and reads through the current resource file, so
    // the fish-type file must be made current before it.
    Use_Res_File(type_file);
    Generate_State state;
    i16 code = Init_Generate_Globals(state);
    if (code == 0) code = Copy_Fish_Type_Resources(state.species_id, type_file, fish_file, count);
    if (code == 0) code = Generate_All_Personal(state, fish_file, count);
    return code;
}

i16 Generate_All_Personal(Generate_State& state, i16 fish_file, i16 count) {
    if (count < 2 || count > kCountWithEggs) return kBadFishCount;
    // Only the loop limit drops to 20 for count 21. The count itself is passed on unchanged, and
    // 21 / 2 still gives 10 males and 10 females.
    const i16 fish = count == kCountWithEggs ? kMostFish : count;
    for (i16 i = 1; i <= fish; ++i) {
        const i16 id = New_Res_Id(disk::Fish_Info_Record::kType);
        if (const i16 code = Generate_One_Personal(state, fish_file, id, i, count); code != 0)
            return code;
    }
    return 0;
}

disk::Fish_Info_Record Fill_Fish_Individual(const Generate_State& state, i16 number, i16 count) {
    disk::Fish_Info_Record r;
    r.species_name = *disk::Name256::from(state.species_name.substr(0, disk::Name256::kCapacity));
    r.size_v = 0;
    r.size_h = 0;
    // The first half are males, and an odd count gives the extra fish to the females: of 5 fish, 1
    // and 2 are male and 3 to 5 female.
    r.sex = number <= count / 2 ? 'M' : 'F';
    bool young_3400 = false;
    const i16 days = draw_age_days(state, young_3400);
    // Widened before use, as 180 days are already 259200 minutes, far beyond an i16. The age stays
    // in minutes, while the birth time is set back from now in seconds.
    const i32 minutes = static_cast<i32>(days) * 1440;
    r.age = static_cast<u32>(minutes);
    r.birth_time = now() - static_cast<u32>(minutes) * 60u;
    r.death_time = 0;
    r.death_cause = 0;

    auto& c = r.condition;
    c.health = trait(state, 0);
    c.death_limit = 0;
    c.sick_threshold = state.unhealthy_value;
    c.health_max = 100;
    c.stomach_capacity = 0;
    c.eaten = young_3400 ? 30000 : 1;
    c.inertia = trait(state, 1);
    c.vigour = trait(state, 2);
    c.power = 0;
    c.courage = trait(state, 3);
    c.sickness_id = -1;
    c.sick_level = 0;
    c.sick_since = 0;
    // Inertia, vigour and courage repeat the values drawn above, but the first entry is a new draw
    // from pair 0 and can differ from health. Braces evaluate from left to right, so pair 0 is
    // drawn before pair 4.
    r.inherited = {
        trait(state, 0), 0,        state.unhealthy_value, 100, trait(state, 4), c.inertia,
        c.vigour,        c.courage};

    r.pregnant = disk::Bool_Word{0};
    r.conception_time = 0;
    r.carried_egg_id = -1;
    // The key has 1 to 32 characters with codes 65 to 122: letters of both cases and the six signs
    // between "Z" and "a".
    std::string key(static_cast<std::size_t>(Random_Range(1, kNameKeyMax)), ' ');
    for (char& ch : key) ch = static_cast<char>(Random_Range(65, 122));
    r.name = *disk::Name34::from(key);
    r.own_id = now();
    r.mate_id = -1;
    r.mother.name = *disk::Name34::from("none");
    r.father.name = *disk::Name34::from("none");
    return r;
}

disk::Fish_Header_Record Fill_Fish_History(Generate_State& state, u8 sex) {
    const bool male = sex == 'M';
    const i16 number = male ? Pick_Unique_Name(state.male_count, state.male_used)
                            : Pick_Unique_Name(state.female_count, state.female_used);
    // The female names are in the list after the male ones, so species 3200 uses lists 3200 and
    // 3201.
    const i16 list = male ? state.species_id : static_cast<i16>(state.species_id + 1);
    u8 name[kPStringBufferSize] = {};
    Get_Res_String(name, list, number);
    disk::Fish_Header_Record h;
    const std::string_view text(reinterpret_cast<const char*>(name + 1), name[0]);
    h.name = *disk::Name34::from(text.substr(0, kHistoryNameMax));
    h.birthPlace = *disk::Name256::from(state.birth_place);
    return h;
}

i16 Pick_Unique_Name(i16 count, std::span<u8> used) {
    i16 k = 1;
    // The limit of five draws ends the search even when every name is taken: with a list of one
    // name, the second fish draws 1 five times and gets it again.
    for (int draw = 0; draw < 5; ++draw) {
        k = Random_Range(1, count);
        const auto slot = static_cast<std::size_t>(k - 1);
        if (slot < used.size() && used[slot] == 0) {
            used[slot] = 1;
            return k;
        }
    }
    return k;
}

}  // namespace fishgen
