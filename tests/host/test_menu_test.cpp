// TestMenu's commands on a tank held in the engine's own process: each picks its fish or clutch
// by the fixed rule and causes the simulation's event.
#include "list_files.h"
#include "model/aquarium_file_source.h"
#include "model/disk/item_records.h"
#include "model/fish_access.h"
#include "model/lifecycle.h"
#include "model/process_list.h"
#include "model/scene_list.h"
#include "model/special_objects.h"
#include "model/world.h"
#include "simulation/breeding/breeding_services.h"
#include "simulation/breeding/mating.h"
#include "simulation/breeding/pair_links.h"
#include "simulation/process_tick.h"
#include "simulation/special/tank_objects.h"
#include "tank/aquarium_state.h"
#include "toolbox/draw/offscreen.h"
#include "toolbox/res/res_access.h"
#include "tools/fixtures/tank_items.h"

#include <functional>

using toolbox::kCodeOutOfMemory;

using namespace sim;

using namespace model;
using namespace toolbox;

using namespace tank;

namespace {

using namespace lumarind_api;
using host_test::ListFiles;

class TestMenuCommands : public ListFiles {
  protected:
    void SetUp() override {
        ListFiles::SetUp();
        open_tank();
        World& w = world();
        Species_Record species;
        species.susceptibilities.count = 1;
        species.susceptibilities.sickness_ids[0] = 400;
        i16 index = 0;
        ASSERT_EQ(w.species.append(species, index), 0);
        w.sicknesses[0].id = 400;
        w.sicknesses[0].percent = 20;
        w.sickness_count = 1;
        // Three adult fish; the first is dead.
        for (int i = 0; i < 3; ++i) {
            Fish_Record fish;
            fish.id = static_cast<u16>(500 + i);
            fish.species = 0;
            fish.condition.health = 90;
            fish.condition.health_max = 100;
            fish.condition.sick_threshold = 40;
            fish.condition.death_limit = 0;
            fish.condition.vigour = 50;
            fish.condition.power = 50;
            fish.death_time = i == 0 ? 1000 : 0;
            ASSERT_EQ(w.fish.append(fish, index), 0);
        }
    }
    void TearDown() override {
        World& w = world();
        while (w.processes.count() > 0) Remove_Process_At(0);
        while (w.fish.count() > 0) w.fish.remove(0);
        ListFiles::TearDown();
    }

    // The notification codes of the events shown since the last call.
    std::vector<uintptr_t> take_events() {
        std::vector<uintptr_t> codes;
        for (const auto& r : received_copy()) {
            if (r.message == HOST_MSG_EVENT) codes.push_back(r.wparam);
        }
        std::lock_guard guard(received_mutex);
        received.clear();
        return codes;
    }
};

TEST_F(TestMenuCommands, KillSicknessAndCure_TakeTheFirstFishThatQualifies) {
    const World& w = world();
    EXPECT_EQ(TestMenu(0, kTestMakeFishSick), 1);
    EXPECT_FALSE(Is_Fish_Sick(0));
    EXPECT_TRUE(Is_Fish_Sick(1));
    EXPECT_EQ(w.fish.get(1)->condition.health, 39);
    EXPECT_GE(Find_Process(kProcessFish, 7, 1), 0);
    EXPECT_EQ(take_events(), std::vector<uintptr_t>{2408});

    EXPECT_EQ(TestMenu(0, kTestCureSick), 1);
    EXPECT_FALSE(Is_Fish_Sick(1));
    EXPECT_EQ(Find_Process(kProcessFish, 7, 1), -1);
    EXPECT_EQ(take_events(), std::vector<uintptr_t>{2414});
    // Nobody sick: nothing to cure.
    EXPECT_EQ(TestMenu(0, kTestCureSick), 1);
    EXPECT_TRUE(take_events().empty());

    EXPECT_EQ(TestMenu(0, kTestKillFish), 1);
    EXPECT_EQ(w.fish.get(0)->death_time, 1000u);
    EXPECT_NE(w.fish.get(1)->death_time, 0u);
    EXPECT_EQ(w.fish.get(1)->death_cause, 3);
    EXPECT_EQ(w.fish.get(2)->death_time, 0u);
    EXPECT_EQ(take_events(), std::vector<uintptr_t>{2405});
    EXPECT_EQ(TestMenu(0, kTestKillFish), 1);
    EXPECT_EQ(TestMenu(0, kTestKillFish), 1);
    EXPECT_EQ(take_events(), std::vector<uintptr_t>{2405});
    // Only living fish fall ill.
    EXPECT_EQ(TestMenu(0, kTestMakeFishSick), 1);
    EXPECT_TRUE(take_events().empty());
}

TEST_F(TestMenuCommands, EggDead_OnlyALaidClutchWithItsProcess) {
    World& w = world();
    i16 index = 0;
    Egg_Record egg;
    egg.id = 600;
    egg.count = 30;
    egg.laid_time = 0;
    ASSERT_EQ(w.eggs.append(egg, index), 0);
    EXPECT_EQ(TestMenu(0, kTestEggDead), 1);
    EXPECT_EQ(w.eggs.get(0)->count, 30);
    w.eggs[0].laid_time = 5;
    EXPECT_EQ(TestMenu(0, kTestEggDead), 1);
    EXPECT_EQ(w.eggs.get(0)->count, 30);
    Process_Entry entry;
    Clear_Process_Entry(entry);
    entry.kind = kProcessEgg;
    entry.sub_kind = 4;
    entry.index = 0;
    ASSERT_EQ(Add_Process(entry, index), 0);
    EXPECT_EQ(TestMenu(0, kTestEggDead), 1);
    ASSERT_GT(w.eggs.count(), 0);
    EXPECT_EQ(w.eggs.get(0)->count, 0);
    EXPECT_EQ(w.Process_Cursor, index);
}

// Egg Change moves the first clutch below its species' last picture stage on a stage (a clutch
// without a scene object keeps its picture) and answers 0.
TEST_F(TestMenuCommands, EggChange_MovesTheFirstClutchBelowTheLastStage) {
    World& w = world();
    w.species[0].egg_stages = 2;
    w.species[0].egg_stage_days = {2, 5};
    for (const i16 stage : {2, 0}) {
        Egg_Record egg;
        egg.species = 0;
        egg.count = 10;
        egg.picture_stage = stage;
        i16 index = 0;
        ASSERT_EQ(w.eggs.append(egg, index), 0);
    }
    EXPECT_EQ(TestMenu(0, kTestEggChange), 0);
    EXPECT_EQ(w.eggs[0].picture_stage, 2);
    EXPECT_EQ(w.eggs[1].picture_stage, 1);
    EXPECT_EQ(w.eggs[1].changed, 1);
    while (w.eggs.count() > 0) w.eggs.remove(0);
}

TEST_F(TestMenuCommands, WithoutACandidate_BreedingCommandsDoNothing_OthersRefused) {
    // No adult pair, no process entry and no clutch: carried out, nothing happens.
    for (const int32_t command :
         {kTestStartCoupling, kTestStartPregnant, kTestStartEggOut, kTestStartLayEgg,
          kTestGiveBirth, kTestGiveBirthFromPregnant, kTestMiscarriage}) {
        EXPECT_EQ(TestMenu(0, command), 1) << command;
    }
    // The special objects' commands, 2413 and values outside the menu.
    for (const int32_t command : {2411, 2412, 2413, 2414, 2419, 2399, 2420, 0}) {
        EXPECT_EQ(TestMenu(0, command), 0) << command;
    }
    EXPECT_TRUE(take_events().empty());
    EXPECT_EQ(world().processes.count(), 0);
    EXPECT_EQ(world().eggs.count(), 0);
}

// Stands for the presentation and the aquarium file while clutches are made: every clutch gets
// a picture and is written under the next id.
struct FakeClutchLayers {
    static inline u16 next_id = 700;
    static i16 make_picture(i16, bool, Offscreen_Port*, Egg_Record& egg, i16) {
        const Rect16 rect{0, 0, 15, 40};
        Offscreen_Port* picture = nullptr;
        const CurrentPortScope keep;
        if (New_Offscreen(&picture, 8, &rect) != 0) return kCodeOutOfMemory;
        egg.picture = OffscreenRef(picture, &Dispose_Offscreen);
        return 0;
    }
    static i16 export_egg(Egg_Record& egg, i16, i16) {
        egg.id = next_id++;
        return 0;
    }
    struct Services : BreedingServices {
        i16 make_egg_picture(i16 count, bool on_plant, Offscreen_Port* egg_sprite, Egg_Record& egg,
                             i16 species) override {
            return make_picture(count, on_plant, egg_sprite, egg, species);
        }
        i16 export_egg_records(Egg_Record& egg, i16 mother, i16 father) override {
            return export_egg(egg, mother, father);
        }
    };
    static inline Services services;
};

// A dead adult female (fish 0), a living adult female (1) and male (2) of the first species,
// all in the tank, and the living female's mating search.
class TestMenuBreeding : public TestMenuCommands {
  protected:
    void SetUp() override {
        TestMenuCommands::SetUp();
        real_services_ = &breeding_services();
        Set_Breeding_Services(&FakeClutchLayers::services);
        World& w = world();
        w.species[0].min_clutch = w.species[0].max_clutch = 12;
        w.aquarium.clock = 100000;  // a clutch laid at time 0 would count as not laid
        const u8 sexes[] = {'F', 'F', 'M'};
        Scene_Object background;
        background.type = kSceneBackground;
        i16 index = 0;
        ASSERT_EQ(Insert_Sprite(background, index), 0);
        for (i16 f = 0; f < 3; ++f) {
            w.fish[f].sex = sexes[f];
            w.fish[f].life_stage = 3;
            Scene_Object object;
            object.type = kSceneFish;
            object.index = f;
            object.depth = 10;
            object.point = {100, static_cast<i16>(100 + 20 * f)};
            ASSERT_EQ(Insert_Sprite(object, index), 0);
        }
        add_search(0);
        search_ = add_search(kFemale);
    }
    void TearDown() override {
        Set_Breeding_Services(real_services_);
        while (world().scene.count() > 0) Remove_Sprite_At(0);
        world().aquarium.clock = 0;
        TestMenuCommands::TearDown();
    }
    i16 add_search(i16 fish) {
        Process_Entry entry;
        Clear_Process_Entry(entry);
        entry.kind = kProcessFish;
        entry.sub_kind = kFishMating;
        entry.index = fish;
        i16 at = -1;
        EXPECT_EQ(Add_Process(entry, at), 0);
        return at;
    }
    Process_Entry& search() { return world().processes[search_]; }
    void couple() {
        ASSERT_EQ(TestMenu(0, kTestStartCoupling), 1);
        ASSERT_EQ(take_events(), std::vector<uintptr_t>{kNoticePaired});
    }

    static constexpr i16 kFemale = 1, kMale = 2;
    static constexpr uintptr_t kNoticeLaid = 2406, kNoticeClutchLost = 2411,
                               kNoticeConceived = 2409, kNoticePaired = 2410,
                               kNoticeBroodLost = 2413;
    BreedingServices* real_services_ = nullptr;
    i16 search_ = -1;
};

TEST_F(TestMenuBreeding, Coupling_PairsTheFirstLivingAdultFemaleAndMale) {
    couple();
    EXPECT_EQ(Get_Fish_Mate(kFemale), kMale);
    EXPECT_EQ(Get_Fish_Link_State(kFemale), 14);
    EXPECT_TRUE(search().link);
    // Not free any more: nothing happens.
    EXPECT_EQ(TestMenu(0, kTestStartCoupling), 1);
    EXPECT_TRUE(take_events().empty());
}

TEST_F(TestMenuBreeding, Coupling_NeedsAnAdultOfEachSexAndTheFemalesSearch) {
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const std::vector<Case> cases{
        {"male young", [] { world().fish[kMale].life_stage = 2; }},
        {"male dead", [] { world().fish[kMale].death_time = 1000; }},
        {"male of another species", [] { world().fish[kMale].species = 1; }},
        {"no search", [] { Remove_Process_At(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        c.change();
        EXPECT_EQ(TestMenu(0, kTestStartCoupling), 1);
        EXPECT_TRUE(take_events().empty());
        EXPECT_EQ(Get_Fish_Mate(kFemale), kNoIndex);
    }
}

TEST_F(TestMenuBreeding, CarriedBrood_ConceivedThenLostOrBorn) {
    couple();
    EXPECT_EQ(TestMenu(0, kTestStartPregnant), 1);
    EXPECT_EQ(take_events(), std::vector<uintptr_t>{kNoticeConceived});
    ASSERT_EQ(world().eggs.count(), 1);
    EXPECT_EQ(Get_Fish_Carried_Egg(kFemale), 0);
    EXPECT_EQ(search().sub_kind, kFishCarriedBrood);
    EXPECT_FALSE(search().link);

    EXPECT_EQ(TestMenu(0, kTestMiscarriage), 1);
    EXPECT_EQ(take_events(), std::vector<uintptr_t>{kNoticeBroodLost});
    EXPECT_EQ(world().eggs.count(), 0);
    EXPECT_EQ(Get_Fish_Carried_Egg(kFemale), kNoIndex);
    EXPECT_EQ(search().sub_kind, kFishMating);

    // Born: none of the brood survives (the species' living chance is 0), so it is lost too,
    // but through the birth.
    couple();
    ASSERT_EQ(TestMenu(0, kTestStartPregnant), 1);
    take_events();
    EXPECT_EQ(TestMenu(0, kTestGiveBirthFromPregnant), 1);
    EXPECT_EQ(take_events(), std::vector<uintptr_t>{kNoticeBroodLost});
    EXPECT_EQ(world().eggs.count(), 0);
    EXPECT_EQ(Get_Fish_Carried_Egg(kFemale), kNoIndex);
    EXPECT_EQ(search().sub_kind, kFishMating);
    EXPECT_EQ(world().processes.count(), 2);
}

TEST_F(TestMenuBreeding, LoadedMotherWithHerOwnSearch_LosesOnlyTheBroodEntry) {
    couple();
    ASSERT_EQ(TestMenu(0, kTestStartPregnant), 1);
    const i16 own = add_search(kFemale);
    EXPECT_EQ(TestMenu(0, kTestMiscarriage), 1);
    ASSERT_EQ(world().processes.count(), 2);
    EXPECT_EQ(Find_Process(kProcessFish, kFishMating, kFemale), own - 1);
    EXPECT_EQ(Find_Process(kProcessFish, kFishCarriedBrood, kFemale), -1);
}

TEST_F(TestMenuBreeding, EggLayer_LaysOncePerCoupling_GiveBirthHatchesAndEndsThePregnancy) {
    couple();
    EXPECT_EQ(TestMenu(0, kTestStartEggOut), 1);
    EXPECT_TRUE(take_events().empty());
    ASSERT_EQ(search().sub_kind, kFishPregnancy);
    ASSERT_TRUE(search().link);
    // Not yet at the egg place.
    EXPECT_EQ(TestMenu(0, kTestStartLayEgg), 1);
    EXPECT_EQ(world().eggs.count(), 0);

    search().link->arrivals = 2;
    EXPECT_EQ(TestMenu(0, kTestStartLayEgg), 1);
    EXPECT_EQ(take_events(), std::vector<uintptr_t>{kNoticeLaid});
    ASSERT_EQ(world().eggs.count(), 1);
    EXPECT_GE(Find_Egg_Sprite(0), 0);
    EXPECT_TRUE(search().value & kEggsLaid);
    EXPECT_EQ(TestMenu(0, kTestStartLayEgg), 1);
    EXPECT_EQ(world().eggs.count(), 1);

    // The clutch hatches (into nothing: living chance 0) and the pregnancy ends with its entry.
    EXPECT_EQ(TestMenu(0, kTestGiveBirth), 1);
    EXPECT_EQ(take_events(), std::vector<uintptr_t>{kNoticeClutchLost});
    EXPECT_EQ(world().eggs.count(), 0);
    EXPECT_EQ(Find_Process(kProcessFish, kFishPregnancy, kFemale), -1);
    EXPECT_EQ(Find_Process(kProcessFish, kFishMating, kFemale), -1);
    EXPECT_EQ(Get_Fish_Mate(kFemale), kNoIndex);

    // A new search and a new coupling: she lays again.
    search_ = add_search(kFemale);
    couple();
    ASSERT_EQ(TestMenu(0, kTestStartEggOut), 1);
    search().link->arrivals = 2;
    EXPECT_EQ(TestMenu(0, kTestStartLayEgg), 1);
    EXPECT_EQ(take_events(), std::vector<uintptr_t>{kNoticeLaid});
    EXPECT_EQ(world().eggs.count(), 1);

    // Without a pregnancy, only the clutch hatches.
    End_Pregnancy(search());
    Remove_Process_At(search_);
    const i16 entries = world().processes.count();
    EXPECT_EQ(TestMenu(0, kTestGiveBirth), 1);
    EXPECT_EQ(take_events(), std::vector<uintptr_t>{kNoticeClutchLost});
    EXPECT_EQ(world().eggs.count(), 0);
    EXPECT_EQ(world().processes.count(), entries - 2);  // the clutch's own two processes
}

TEST_F(TestMenuBreeding, SpecialLayers_MarkTheirNestOrPostTheirLetter) {
    // Species 11000: both parents are marked and go to rest; with no contact object known, the
    // clutch's young do not survive (reported with the nest builders' detail), however well the
    // species' living chance lets a clutch hatch.
    Set_Open_Aquarium_File_Source(&Tank_Aquarium_File_Source());
    world().species[0].id = 11000;
    world().species[0].breed.livingChance = 100;
    // Own ids apart from the object ids (501, 502): the marks are keyed by the object ids.
    world().fish[kFemale].own_id = 7501;
    world().fish[kMale].own_id = 7502;
    couple();
    ASSERT_EQ(TestMenu(0, kTestStartEggOut), 1);
    search().link->arrivals = 2;
    ASSERT_EQ(TestMenu(0, kTestStartLayEgg), 1);
    EXPECT_EQ(take_events(), std::vector<uintptr_t>{kNoticeLaid});
    for (i16 parent : {kFemale, kMale}) {
        EXPECT_EQ(world().fish[parent].special_state, 1u) << parent;
        EXPECT_NE(Res_Exists(static_cast<i16>(world().fish[parent].id), Four_CC("M6Wk")), 0)
            << parent;
    }
    take_events();
    ASSERT_EQ(TestMenu(0, kTestGiveBirth), 1);
    std::vector<std::string> lost;
    for (const auto& r : received_copy())
        if (r.message == HOST_MSG_EVENT && r.wparam == kNoticeClutchLost) lost.push_back(r.text);
    take_events();
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_NE(lost[0].find("7100.22"), std::string::npos) << lost[0];

    // Species 11200: the clutch posts the letter of its species.
    world().fish[kFemale].special_state = 0;
    world().fish[kMale].special_state = 0;
    world().species[0].id = 11200;
    EXPECT_EQ(Res_Exists(11200, Four_CC("Mail")), 0);
    search_ = add_search(kFemale);
    couple();
    ASSERT_EQ(TestMenu(0, kTestStartEggOut), 1);
    search().link->arrivals = 2;
    ASSERT_EQ(TestMenu(0, kTestStartLayEgg), 1);
    EXPECT_NE(Res_Exists(11200, Four_CC("Mail")), 0);
    Set_Open_Aquarium_File_Source(nullptr);
}

}  // namespace

namespace {

using namespace lumarind_api;
using host_test::ListFiles;

// The special creatures' commands on a tank whose file holds the floating objects they use.
class TestMenuSpecial : public ListFiles {
  protected:
    void SetUp() override {
        ListFiles::SetUp();
        open_tank();
        Set_Open_Aquarium_File_Source(&Tank_Aquarium_File_Source());
        world().aquarium.tank_rect = {0, 0, 480, 640};
        for (const auto& [id, pictures] : {std::pair{10600, 1}, {10800, 1}, {10840, 10}}) {
            disk::AccessoryDisk record;
            record.picture_count = static_cast<u16>(pictures);
            std::vector<u8> head(512, 0);
            ASSERT_TRUE(fixtures::add_record(Four_CC("FO_H"), static_cast<i16>(id), "", head));
            ASSERT_TRUE(fixtures::add_record(Four_CC("FO_I"), static_cast<i16>(id), "",
                                             disk::pack(record)));
            for (int i = 0; i < pictures; ++i)
                ASSERT_TRUE(fixtures::add_picture(Four_CC("FOPC"), static_cast<i16>(id + i), 30, 20));
            for (int i = 0; i < 2; ++i)
                ASSERT_TRUE(fixtures::add_picture(Four_CC("FODP"), static_cast<i16>(id + i), 8, 8));
        }
        Species_Record keeper;
        keeper.id = 10400;
        i16 index = 0;
        ASSERT_EQ(w().species.append(keeper, index), 0);
        for (int i = 0; i < 3; ++i) {
            Fish_Record fish;
            fish.species = 0;
            fish.life_stage = i == 0 ? 2 : 3;  // the first is young
            ASSERT_EQ(w().fish.append(fish, index), 0);
        }
    }
    void TearDown() override {
        Dispose_World();
        Reset_Simulation();
        Set_Open_Aquarium_File_Source(nullptr);
        ListFiles::TearDown();
    }
    static World& w() { return world(); }
};

TEST_F(TestMenuSpecial, ThrowUpObject_MarksTheFirstAdultOf10400ThatIsNotGrown) {
    EXPECT_EQ(TestMenu(0, kTestMarkSpecialFish), 0);
    EXPECT_EQ(w().fish[0].grown, 0);  // young
    EXPECT_EQ(w().fish[1].grown, 1);
    EXPECT_EQ(TestMenu(0, kTestMarkSpecialFish), 0);
    EXPECT_EQ(w().fish[2].grown, 1);
    // With every adult marked, the command changes nothing.
    EXPECT_EQ(TestMenu(0, kTestMarkSpecialFish), 0);
    EXPECT_EQ(w().fish[0].grown, 0);
    EXPECT_EQ(w().fish.count(), 3);
}

TEST_F(TestMenuSpecial, Changes_ReplaceTheFirstObjectOfTableBByTheirReward) {
    // Without an object of table B nothing changes.
    EXPECT_EQ(TestMenu(0, kTestFirstSpecialObjectCommand), 0);
    EXPECT_EQ(w().accessories.count(), 0);
    Add_Tank_Object(10600, Point16{300, 200}, 150);
    ASSERT_EQ(w().accessories.count(), 1);
    EXPECT_EQ(special_table(SpecialTable::kB).count, 1);
    // "Change5" gives reward 40, the contact object, and posts the letters of species 10800.
    EXPECT_EQ(TestMenu(0, kTestFirstSpecialObjectCommand + 4), 0);
    ASSERT_EQ(w().accessories.count(), 1);
    EXPECT_EQ(w().accessories[0].special_kind, 1);
    EXPECT_EQ(w().accessories[0].pictures.count, 10);
    const Scene_Object& reward = w().scene[Find_Accessory_Sprite(0)];
    EXPECT_EQ(reward.rect.top, 300);
    EXPECT_EQ(reward.rect.left, 200);
    for (i16 letter : {10800, 10801, 10802}) EXPECT_NE(Res_Exists(letter, Four_CC("Mail")), 0);
    // The reward is no object of table B: "Change1" finds none.
    EXPECT_EQ(special_table(SpecialTable::kB).count, 0);
    EXPECT_EQ(TestMenu(0, kTestFirstSpecialObjectCommand), 0);
    EXPECT_EQ(w().accessories[0].special_kind, 1);
}

}  // namespace
