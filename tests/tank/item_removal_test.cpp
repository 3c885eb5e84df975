// Removing items: after any sequence of removals every index held anywhere still names the same
// entry it named before (or went with the removed one), refused removals change nothing, and the
// removed item's resources leave the aquarium file.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "model/fish_links.h"
#include "model/item_removal.h"
#include "model/lifecycle.h"
#include "model/scene_list.h"
#include "model/world.h"
#include "simulation/staged/stage_frames.h"
#include "tank/aquarium_state.h"
#include "tank/fish_removal.h"
#include "tests/common/stored_resources.h"
#include "tests/common/write_faults.h"
#include "tests/tank/answering_host.h"
#include "tests/tank/open_tank_fixture.h"
#include "toolbox/memory.h"
#include "toolbox/res/picture.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "tools/fixtures/tank_items.h"

using toolbox::CurrentResFile;
using toolbox::Is_Picture_Res_Type;
using toolbox::kCodeStopped;
using toolbox::Load_Cur_File_Res_By_Id;
using toolbox::Mem_Handle;
using toolbox::pool;
using toolbox::Release_Res;
using toolbox::Res_Exists_In_Cur_File;
using toolbox::Res_Type;
using toolbox::Update_Res_File;

using namespace sim;

using namespace model;

using namespace tank;

namespace {

// Ids identify entries across renumbering: fish 1000+, eggs 2000+, species 3000+, plants 4000+,
// plant types by a name digit, accessories 200+, foods 300+, medicines 400+.
class RemovalWorld : public ::testing::Test {
  protected:
    // The staged fish's relations are renumbered as the engine binds them.
    void SetUp() override {
        clean();
        Bind_Staged_Fish("");
    }
    void TearDown() override {
        Unbind_Staged_Fish();
        clean();
    }
    static void clean() {
        Dispose_World();
        Reset_Simulation();
    }

    static void fill() {
        World& w = world();
        i16 at = 0;
        for (int s = 0; s < 3; ++s) {
            Species_Record species;
            Init_Species_Record(species);
            species.id = static_cast<u16>(3000 + s);
            species.zone_flag = 1;
            species.zone = Group_Area{};
            ASSERT_EQ(w.species.append(species, at), 0);
            add_process(kProcessZoneGroup, at);
        }
        for (int t = 0; t < 3; ++t) {
            Plant_Type_Record type;
            Init_Plant_Type_Record(type);
            type.name[0] = 1;
            type.name[1] = static_cast<u8>('A' + t);
            ASSERT_EQ(w.plant_types.append(type, at), 0);
        }
        for (int p = 0; p < 6; ++p) {
            Plant_Record plant;
            Init_Plant_Record(plant);
            plant.id = static_cast<u16>(4000 + p);
            plant.type = static_cast<i16>(p % 3);
            ASSERT_EQ(w.plants.append(plant, at), 0);
            add_object(kScenePlant, at);
            add_process(kProcessPlant, at);
        }
        for (int a = 0; a < 4; ++a) {
            Accessory_Record accessory = Init_Accessory_Record();
            accessory.id = static_cast<i16>(200 + 10 * a);
            ASSERT_EQ(w.accessories.append(accessory, at), 0);
            add_object(kSceneAccessory, at);
            add_process(kProcessAccessory, at);
        }
        for (int k = 0; k < 4; ++k) {
            Food_Record food;
            Init_Food_Record(food);
            food.id = static_cast<i16>(300 + k);
            ASSERT_EQ(w.foods.append(food, at), 0);
            Drug_Record drug;
            Init_Drug_Record(drug);
            drug.id = static_cast<i16>(400 + k);
            ASSERT_EQ(w.drugs.append(drug, at), 0);
        }
        // Food 1 and medicine 2 are in use; the others can go and their followers move down.
        Food_Piece piece;
        piece.food = 1;
        ASSERT_EQ(w.food_pieces.append(piece, at), 0);
        piece.food = 3;
        ASSERT_EQ(w.food_pieces.append(piece, at), 0);
        add_process(kProcessDrug, 2);
        Drug_Tablet tablet;
        tablet.medicine = 3;
        ASSERT_EQ(w.tablets.append(tablet, at), 0);

        for (int f = 0; f < 8; ++f) {
            Fish_Record fish;
            Init_Fish_Record(fish);
            fish.id = static_cast<u16>(1000 + f);
            fish.species = static_cast<i16>(f % 3);
            fish.sex = f % 2 ? 'M' : 'F';
            ASSERT_EQ(w.fish.append(fish, at), 0);
            add_object(kSceneFish, at);
            add_process(kProcessFish, at);
        }
        // Mates kept after their link ended (state 0) and a young carried by a father.
        w.fish[2].mate = 5;
        w.fish[5].mate = 2;
        w.fish[6].mate = 7;
        w.fish[4].carrier_fish = 7;
        for (int e = 0; e < 5; ++e) {
            Egg_Record egg;
            Init_Egg_Record(egg);
            egg.id = static_cast<u16>(2000 + e);
            // Clutch 4 is carried inside fish 0 and of her species.
            egg.species = static_cast<i16>(e == 4 ? 0 : e % 3);
            egg.laid_time = e == 4 ? 0 : 100;
            ASSERT_EQ(w.eggs.append(egg, at), 0);
            if (e != 4) add_object(kSceneEgg, at);
            add_process(kProcessEgg, at);
        }
        w.fish[0].pregnancy.pregnant = 1;
        w.fish[0].pregnancy.carried_egg = 4;
        w.fish[7].mouth_clutch = 3;
    }

    static void add_process(i16 kind, i16 index) {
        Process_Entry entry;
        entry.kind = kind;
        entry.index = index;
        i16 at = 0;
        ASSERT_EQ(world().processes.append(entry, at), 0);
    }
    static void add_object(i16 type, i16 index) {
        Scene_Object object;
        object.type = type;
        object.index = index;
        i16 at = 0;
        ASSERT_EQ(world().scene.append(object, at), 0);
    }

    // Every held index with the id of the entry it names ("-" for none, "?" for an index outside
    // its table), keyed by the holder's address and role.
    using Snapshot = std::map<std::pair<const void*, int>, std::string>;

    static std::string fish_id(i16 i) { return named(world().fish, i, "f"); }
    static std::string egg_id(i16 i) { return named(world().eggs, i, "e"); }
    template <class Table>
    static std::string named(const Table& table, i16 index, const char* prefix) {
        if (index == kNoIndex) return "-";
        const auto* record = table.get(index);
        return record ? prefix + std::to_string(record->id) : "?";
    }
    static std::string type_id(i16 i) {
        const Plant_Type_Record* t = world().plant_types.get(i);
        return t ? std::string(1, static_cast<char>(t->name[1])) : "?";
    }
    static std::string target(i16 kind, i16 index) {
        const World& w = world();
        switch (kind) {
            case kSceneFish:
                return fish_id(index);
            case kSceneEgg:
                return egg_id(index);
            case kScenePlant:
                return named(w.plants, index, "p");
            case kSceneAccessory:
                return named(w.accessories, index, "a");
            case kProcessFood:
                return named(w.foods, index, "d");
            case kProcessDrug:
                return named(w.drugs, index, "m");
            case kProcessZoneGroup:
                return named(w.species, index, "s");
            default:
                return "";
        }
    }

    static Snapshot snapshot() {
        World& w = world();
        Snapshot s;
        for (i16 i = 0; i < w.scene.count(); ++i)
            s[{&w.scene[i], 0}] = target(w.scene[i].type, w.scene[i].index);
        for (i16 i = 0; i < w.processes.count(); ++i)
            s[{&w.processes[i], 0}] = target(w.processes[i].kind, w.processes[i].index);
        for (i16 i = 0; i < w.food_pieces.count(); ++i)
            s[{&w.food_pieces[i], 0}] = named(w.foods, w.food_pieces[i].food, "d");
        for (i16 i = 0; i < w.tablets.count(); ++i)
            s[{&w.tablets[i], 0}] = named(w.drugs, w.tablets[i].medicine, "m");
        for (i16 i = 0; i < w.fish.count(); ++i) {
            const Fish_Record& f = w.fish[i];
            s[{&f, 0}] = named(w.species, f.species, "s");
            s[{&f, 1}] = fish_id(f.mate);
            s[{&f, 2}] = fish_id(f.carrier_fish);
            s[{&f, 3}] = egg_id(f.pregnancy.carried_egg);
            s[{&f, 4}] = egg_id(f.mouth_clutch);
        }
        for (i16 i = 0; i < w.eggs.count(); ++i)
            s[{&w.eggs[i], 0}] = named(w.species, w.eggs[i].species, "s");
        for (i16 i = 0; i < w.plants.count(); ++i) s[{&w.plants[i], 0}] = type_id(w.plants[i].type);
        return s;
    }

    // Holders that survive name the same entry, or none when theirs was removed; nothing names
    // an index outside its table.
    static void expect_same_targets(const Snapshot& before, const Snapshot& after,
                                    const std::string& gone, const std::string& step) {
        for (const auto& [holder, now] : after) {
            EXPECT_NE(now, "?") << step;
            const auto was = before.find(holder);
            // Accessory and food/medicine records live inside their table and move, so their
            // holders are matched by what they name only.
            if (was == before.end()) continue;
            if (was->second == gone && !gone.empty()) {
                EXPECT_EQ(now, "-") << step << ": still names the removed " << gone;
            } else {
                EXPECT_EQ(now, was->second) << step;
            }
        }
    }
};

TEST_F(RemovalWorld, AnySequenceOfRemovals_KeepsEveryHeldIndexOnItsEntry) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        clean();
        fill();
        std::mt19937 random(seed);
        for (int step = 0; step < 30; ++step) {
            World& w = world();
            const Snapshot before = snapshot();
            const int kind = static_cast<int>(random() % 6);
            std::string gone;
            const std::string where = "seed " + std::to_string(seed) + " step " +
                                      std::to_string(step) + " kind " + std::to_string(kind);
            auto pick = [&](i16 count) { return static_cast<i16>(random() % count); };
            switch (kind) {
                case 0:
                    if (w.fish.count() == 0) continue;
                    {
                        const i16 f = pick(w.fish.count());
                        gone = fish_id(f);
                        Remove_Fish(f);
                    }
                    break;
                case 1:
                    if (w.eggs.count() == 0) continue;
                    {
                        const i16 e = pick(w.eggs.count());
                        gone = egg_id(e);
                        Remove_Egg(e);
                    }
                    break;
                case 2:
                    if (w.plants.count() == 0) continue;
                    Remove_Plant(pick(w.plants.count()));
                    break;
                case 3:
                    if (w.accessories.count() == 0) continue;
                    Remove_Accessory(pick(w.accessories.count()));
                    break;
                case 4:
                    if (w.foods.count() == 0) continue;
                    Remove_Food(pick(w.foods.count()));
                    break;
                default:
                    if (w.drugs.count() == 0) continue;
                    Remove_Drug(pick(w.drugs.count()));
                    break;
            }
            expect_same_targets(before, snapshot(), gone, where);
            // A species or plant type stays exactly while something uses it.
            for (i16 s = 0; s < w.species.count(); ++s) {
                bool used = false;
                for (i16 f = 0; f < w.fish.count(); ++f) used |= w.fish[f].species == s;
                for (i16 e = 0; e < w.eggs.count(); ++e)
                    used |= w.eggs[e].species == s && w.eggs[e].laid_time != 0;
                EXPECT_TRUE(used) << where << ": species " << w.species[s].id << " left unused";
            }
            for (i16 t = 0; t < w.plant_types.count(); ++t) {
                bool used = false;
                for (i16 p = 0; p < w.plants.count(); ++p) used |= w.plants[p].type == t;
                EXPECT_TRUE(used) << where << ": plant type " << type_id(t) << " left unused";
            }
            if (HasFailure()) return;
        }
    }
}

TEST_F(RemovalWorld, FoodOrMedicineInUse_IsRefusedAndNothingChanges) {
    fill();
    World& w = world();
    const Snapshot before = snapshot();
    EXPECT_EQ(Remove_Food(1), kCodeStopped);  // a piece of it lies in the tank
    EXPECT_EQ(Remove_Drug(2), kCodeStopped);  // it is being dosed
    EXPECT_EQ(Remove_Drug(3), kCodeStopped);  // its tablet dissolves
    EXPECT_EQ(w.foods.count(), 4);
    EXPECT_EQ(w.drugs.count(), 4);
    EXPECT_EQ(snapshot(), before);

    EXPECT_EQ(Remove_Food(0), 0);
    EXPECT_EQ(w.foods.count(), 3);
    EXPECT_EQ(w.foods[0].id, 301);
    EXPECT_EQ(w.food_pieces[0].food, 0);  // the piece of food 301 follows it
    EXPECT_EQ(w.foods[3].id, 0);          // the freed slot is a fresh record
}

TEST_F(RemovalWorld, RemovingAFish_RenumbersLaterFishAndMarksTheirMatesChanged) {
    fill();
    World& w = world();
    for (i16 i = 0; i < w.fish.count(); ++i) w.fish[i].changed = 0;
    Remove_Fish(3);
    ASSERT_EQ(w.fish.count(), 7);
    EXPECT_EQ(w.fish[3].id, 1004);
    EXPECT_EQ(w.fish[2].mate, 4);  // its mate moved down from 5
    EXPECT_TRUE(w.fish[2].changed);
    EXPECT_EQ(w.fish[4].mate, 2);  // a mate below the removed fish stays
    EXPECT_FALSE(w.fish[4].changed);
    EXPECT_EQ(w.fish[3].carrier_fish, 6);
    EXPECT_FALSE(w.fish[0].changed);
    EXPECT_EQ(Find_Fish_Sprite(7), kNoIndex);
    EXPECT_EQ(w.scene[Find_Fish_Sprite(6)].index, 6);

    // The fish that still named the removed one as its mate names none.
    Remove_Fish(4);
    EXPECT_EQ(w.fish[2].mate, kNoIndex);
}

// Each removal takes out exactly the resources its item brought into the aquarium file.
class RemovalFile : public OpenTankTest {
  protected:
    void store_a_food(i16 file, i16& at);
};

struct Res {
    const char* type;
    int id;
};

struct ResourceCase {
    const char* item;
    std::function<i16(i16 file)> remove;
    std::vector<Res> removed;
    std::vector<Res> kept;
};

Res_Type type_of(const char* code) {
    return static_cast<Res_Type>(static_cast<u8>(code[0]) << 24 | static_cast<u8>(code[1]) << 16 |
                                 static_cast<u8>(code[2]) << 8 | static_cast<u8>(code[3]));
}

TEST_F(RemovalFile, EachKindOfItem_TakesOutItsOwnResourcesAndNoOthers) {
    const std::vector<ResourceCase> cases = {
        {"fish",
         [](i16 f) { return Remove_Fish_Resources(500, f); },
         {{"FshH", 500}, {"FshI", 500}, {"M6Wk", 500}, {"FsI2", 500}, {"FsI3", 500}},
         {{"FshI", 501}}},
        {"clutch",
         [](i16 f) { return Remove_Egg_Resources(600, f); },
         {{"EggH", 600}, {"EggI", 600}, {"EGPP", 600}, {"EgI2", 600}},
         {{"EggI", 601}}},
        {"plant",
         [](i16 f) { return Remove_Plant_Resources(700, f); },
         {{"PlPI", 700}, {"PlPH", 700}, {"PlPO", 700}},
         {{"PlPI", 701}}},
        // The picture run stops at the first gap; 'PTSN' counts the size variants.
        {"plant type",
         [](i16 f) { return Remove_Plant_Type_Resources(800, f); },
         {{"PlTI", 800},
          {"PlTH", 800},
          {"PLPC", 800},
          {"PLPC", 801},
          {"PLDP", 800},
          {"PLDP", 801},
          {"PlFV", 800},
          {"PlPS", 800},
          {"PlPS", 801},
          {"PTSN", 800}},
         {{"PLPC", 803}, {"PlPS", 802}}},
        {"accessory",
         [](i16 f) { return Remove_Accessory_Resources(210, f); },
         {{"AccI", 210}, {"AccH", 210}, {"ACPC", 210}, {"ACPC", 211}, {"ACDP", 210}, {"ACDP", 211}},
         {{"AccI", 200}}},
        // A changed look has ten pictures; the next accessory's begin right after them.
        {"accessory with ten pictures",
         [](i16 f) { return Remove_Accessory_Resources(230, f); },
         {{"AccI", 230},
          {"ACPC", 230},
          {"ACPC", 231},
          {"ACPC", 232},
          {"ACPC", 233},
          {"ACPC", 234},
          {"ACPC", 235},
          {"ACPC", 236},
          {"ACPC", 237},
          {"ACPC", 238},
          {"ACPC", 239},
          {"ACDP", 231}},
         {{"AccI", 240}, {"ACPC", 240}, {"ACPC", 241}, {"ACDP", 240}}},
        {"food",
         [](i16 f) { return Remove_Food_Resources(300, f); },
         {{"Fd_I", 300}, {"Fd_H", 300}, {"FDPC", 300}, {"FDDP", 300}, {"Fd_2", 300}, {"FoFV", 300}},
         {{"Fd_I", 301}}},
        {"medicine",
         [](i16 f) { return Remove_Drug_Resources(400, f); },
         {{"DrgH", 400}, {"DrgI", 400}, {"DRDP", 400}, {"DrFV", 400}},
         {{"DrgI", 401}}},
        // The lowest id an item can have, and the highest, where a picture run must stop.
        {"medicine of the lowest id",
         [](i16 f) { return Remove_Drug_Resources(128, f); },
         {{"DrgH", 128}, {"DrgI", 128}, {"DRDP", 128}, {"DrFV", 128}},
         {{"DrgI", 129}}},
        {"food of the highest id",
         [](i16 f) { return Remove_Food_Resources(32767, f); },
         {{"Fd_I", 32767}, {"FDPC", 32767}, {"FDDP", 32767}},
         {{"FDPC", 32766}}},
        // A run takes at most 32 pictures, however many follow.
        {"plant type with 33 pictures",
         [](i16 f) { return Remove_Plant_Type_Resources(900, f); },
         [] {
             std::vector<Res> run = {{"PlTI", 900}};
             for (int id = 900; id < 932; ++id) run.push_back({"PLPC", id});
             return run;
         }(),
         {{"PLPC", 932}}},
        {"species with egg stages",
         [](i16 f) { return Remove_Fish_Type_Resources(1400, f, 2); },
         {{"FsTI", 1400},
          {"FsTH", 1400},
          {"PrF#", 1400},
          {"AMV#", 1401},
          {"ELRB", 1403},
          {"FsT3", 1400},
          {"EgTI", 1400},
          {"EGPC", 1400},
          {"EGPC", 1401},
          {"EGPC", 1402}},
         {{"EGPC", 1403}, {"FsTI", 1600}}},
        // The object of species 10600 has its nine pictures at nine consecutive ids.
        {"species 10600",
         [](i16 f) { return Remove_Fish_Type_Resources(10600, f, 0); },
         {{"FsTI", 10600},
          {"FO_H", 10600},
          {"FO_I", 10600},
          {"FOPC", 10600},
          {"FOPC", 10604},
          {"FOPC", 10608},
          {"FODP", 10601}},
         {{"FOPC", 10609}}},
        {"species 10800",
         [](i16 f) { return Remove_Fish_Type_Resources(10800, f, 0); },
         {{"FO_H", 10850},
          {"FOPC", 10840},
          {"FOPC", 10841},
          {"FOPC", 10859},
          {"FODP", 10851},
          {"FODP", 10811},
          {"FODP", 10850}},
         {{"FOPC", 10815}}},
    };
    const i16 file = Aquarium_File();
    for (const ResourceCase& c : cases) {
        {
            CurrentResFile current(file);
            for (const auto& list : {c.removed, c.kept}) {
                for (const Res& r : list) {
                    // The size-variant count of the plant type: two variants.
                    const Res_Type type = type_of(r.type);
                    const u8 first = std::string(r.type) == "PTSN" ? 2 : 1;
                    if (Is_Picture_Res_Type(type)) {
                        ASSERT_TRUE(fixtures::add_picture(type, static_cast<i16>(r.id), 4, 4));
                    } else {
                        add(type, static_cast<i16>(r.id), "", {first, 0});
                    }
                }
            }
            ASSERT_EQ(Update_Res_File(file), 1);
        }
        EXPECT_EQ(c.remove(file), 0) << c.item;
        CurrentResFile current(file);
        for (const Res& r : c.removed)
            EXPECT_FALSE(Res_Exists_In_Cur_File(static_cast<i16>(r.id), type_of(r.type)))
                << c.item << ": " << r.type << " " << r.id << " is still there";
        for (const Res& r : c.kept)
            EXPECT_TRUE(Res_Exists_In_Cur_File(static_cast<i16>(r.id), type_of(r.type)))
                << c.item << ": " << r.type << " " << r.id << " was taken out";
    }
}

// A fish taken out of the tank after her resources already left the aquarium file (an export moved
// them) leaves the file as it is: nothing is written, nothing synced. One whose resources are
// there has them taken out.
TEST_F(RemovalFile, AFishWhoseResourcesAreGone_IsTakenOutWithoutWritingTheFile) {
    const i16 file = Aquarium_File();
    {
        CurrentResFile current(file);
        add(type_of("FshI"), 501, "", {1, 0});
        ASSERT_EQ(Update_Res_File(file), 1);
    }
    World& w = world();
    for (u16 id : {500, 501}) {
        Fish_Record fish;
        Init_Fish_Record(fish);
        fish.id = id;
        fish.death_time = 1;  // no species zone to leave
        i16 at = 0;
        ASSERT_EQ(w.fish.append(fish, at), 0);
    }
    const auto before = plat::read_file_bytes(tank_);
    ASSERT_TRUE(before);
    EXPECT_EQ(test_support::count_writes([] { Remove_Fish(0); }), 0);
    EXPECT_EQ(plat::read_file_bytes(tank_), before);
    ASSERT_EQ(w.fish.count(), 1);

    EXPECT_GT(test_support::count_writes([] { Remove_Fish(0); }), 0);
    const auto stored = stored_resources(tank_);
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->contains({type_of("FshI"), 501}));
}

// A write failing anywhere while a clutch's resources are taken out: the file on disk holds all
// of them or none, never a clutch without its header or an orphaned picture.
TEST_F(RemovalFile, AWriteFailingAnywhere_TakesOutAllOfTheResourcesOrNone) {
    const i16 file = Aquarium_File();
    const std::vector<Res> family = {{"EggI", 600}, {"EggH", 600}, {"EGPP", 600}, {"EgI2", 600}};
    const auto put_back = [&] {
        CurrentResFile current(file);
        for (const Res& r : family) {
            const Res_Type type = type_of(r.type);
            if (Res_Exists_In_Cur_File(static_cast<i16>(r.id), type)) continue;
            if (Is_Picture_Res_Type(type)) {
                ASSERT_TRUE(fixtures::add_picture(type, static_cast<i16>(r.id), 4, 4));
            } else {
                add(type, static_cast<i16>(r.id), "", {1, 0});
            }
        }
        ASSERT_EQ(Update_Res_File(file), 1);
    };
    put_back();
    const i64 writes = test_support::count_writes([&] { Remove_Egg_Resources(600, file); });
    ASSERT_GT(writes, 0);
    test_support::for_each_failing_write(writes, [&](const plat::FileFaults& faults) {
        put_back();
        plat::set_file_faults(faults);
        const i16 e = Remove_Egg_Resources(600, file);
        plat::clear_file_faults();
        const auto stored = stored_resources(tank_);
        ASSERT_TRUE(stored);
        size_t held = 0;
        for (const Res& r : family)
            held += stored->count({type_of(r.type), static_cast<u16>(r.id)});
        EXPECT_EQ(held, e == 0 ? 0u : family.size());
    });
}

// A resource that is in the file but cannot be loaded (memory runs out, the disk cannot be read)
// is no missing one: the removal fails with that code and the file keeps every resource of the
// item, on disk and in its map, so that a later removal takes them all out.
TEST_F(RemovalFile, AResourceThatCannotBeLoaded_FailsTheRemovalAndKeepsEveryResource) {
    struct Fault {
        const char* what;
        bool no_memory;
        i16 code;
    };
    const Fault faults[] = {{"memory runs out", true, 18}, {"the disk cannot be read", false, 53}};
    struct Item {
        const char* what;
        std::function<i16(i16 file)> remove;
        std::vector<Res> resources;
    };
    // The food holds only its run of pictures, which ends at the first id that is missing.
    const Item items[] = {
        {"clutch",
         [](i16 f) { return Remove_Egg_Resources(600, f); },
         {{"EggI", 600}, {"EggH", 600}, {"EGPP", 600}, {"EgI2", 600}}},
        {"food pictures",
         [](i16 f) { return Remove_Food_Resources(300, f); },
         {{"FDPC", 300}, {"FDPC", 301}}},
    };
    const i16 file = Aquarium_File();
    const auto held = [&](const Item& item) {
        const auto stored = stored_resources(tank_);
        EXPECT_TRUE(stored);
        size_t n = 0;
        for (const Res& r : item.resources)
            n += stored ? stored->count({type_of(r.type), static_cast<u16>(r.id)}) : 0;
        return n;
    };
    for (const Item& item : items) {
        for (const Fault& fault : faults) {
            {
                // Stored on disk, and not in memory: the removal has to read each one.
                CurrentResFile current(file);
                for (const Res& r : item.resources) {
                    const Res_Type type = type_of(r.type);
                    if (Is_Picture_Res_Type(type)) {
                        ASSERT_TRUE(fixtures::add_picture(type, static_cast<i16>(r.id), 4, 4));
                    } else {
                        add(type, static_cast<i16>(r.id), "", {1, 0});
                    }
                }
                ASSERT_EQ(Update_Res_File(file), 1);
                for (const Res& r : item.resources) {
                    Mem_Handle h = nullptr;
                    ASSERT_EQ(Load_Cur_File_Res_By_Id(&h, type_of(r.type), static_cast<i16>(r.id)),
                              0);
                    Release_Res(h);
                }
            }
            if (fault.no_memory) {
                pool().fail_after(0);
            } else {
                plat::FileFaults reads;
                reads.fail_reads = true;
                plat::set_file_faults(reads);
            }
            const i16 e = item.remove(file);
            pool().fail_after(-1);
            plat::clear_file_faults();
            EXPECT_EQ(e, fault.code) << item.what << ", " << fault.what;
            EXPECT_EQ(held(item), item.resources.size()) << item.what << ", " << fault.what;

            ASSERT_EQ(item.remove(file), 0) << item.what << ", " << fault.what;
            EXPECT_EQ(held(item), 0u) << item.what << ", " << fault.what;
        }
    }
}

// A food (id 300) in the world, its two resources stored in the open tank's file; `at` its index.
void RemovalFile::store_a_food(i16 file, i16& at) {
    {
        CurrentResFile current(file);
        add(type_of("Fd_I"), 300, "", {1, 0});
        add(type_of("Fd_H"), 300, "", {1, 0});
        ASSERT_EQ(Update_Res_File(file), 1);
    }
    Food_Record food;
    Init_Food_Record(food);
    food.id = 300;
    ASSERT_EQ(world().foods.append(food, at), 0);
}

// A removal that takes every resource out of the open tank's file passes silently: no note.
TEST_F(RemovalFile, ASuccessfulRemoval_PostsNoNote) {
    AnsweringHost host;
    const i16 file = Aquarium_File();
    i16 at = 0;
    ASSERT_NO_FATAL_FAILURE(store_a_food(file, at));
    Remove_Food(at);
    EXPECT_TRUE(host.shown.empty());
    const auto stored = stored_resources(tank_);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->count({type_of("Fd_I"), 300}), 0u);
}

// A removal whose resources could not all be taken out of the file is noted (3021) with what went
// wrong in words: the manager's own number never reaches the keeper.
TEST_F(RemovalFile, AFailedRemoval_IsNotedInWords_NotByTheSystemsNumber) {
    AnsweringHost host;
    const i16 file = Aquarium_File();
    const struct {
        const char* what;
        plat::FileError error;
        i16 code;
    } cases[] = {
        {"a full disk", plat::FileError::NoSpace, 47},
        {"no permission", plat::FileError::Access, 77},
        {"a locked file", plat::FileError::Locked, 75},
        {"a read-only volume", plat::FileError::ReadOnlyVolume, 74},
        {"no permission for the folder", plat::FileError::FolderAccess, 42},
        {"a file of several names", plat::FileError::Linked, 41},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        i16 at = 0;
        ASSERT_NO_FATAL_FAILURE(store_a_food(file, at));
        plat::FileFaults faults;
        faults.fail_writes_from = 0;
        faults.write_error = c.error;
        plat::set_file_faults(faults);
        Remove_Food(at);
        plat::clear_file_faults();
        ASSERT_FALSE(host.shown.empty());
        EXPECT_EQ(host.shown.back(), (ShownAlert{3021, c.code}));
        // The code's own text, then the note's: "[6100.code]  [6002.21]".
        EXPECT_EQ(std::string(host.alert_text()),
                  "[6100." + std::to_string(c.code) + "]  [6002.21]\n");
    }
}

}  // namespace
