// Loading an aquarium in-process: what the load itself writes back into the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/disk/item_records.h"
#include "model/disk/tank_records.h"
#include "model/item_records.h"
#include "model/item_removal.h"
#include "model/process_list.h"
#include "model/world.h"
#include "platform/atomic_file.h"
#include "platform/file.h"
#include "tank/aquarium_file.h"
#include "tank/aquarium_state.h"
#include "tank/item_loaders.h"
#include "tank/res_records.h"
#include "tank/tank_res.h"
#include "tests/tank/open_tank_fixture.h"
#include "toolbox/bytes.h"
#include "toolbox/clock.h"
#include "toolbox/context.h"
#include "toolbox/memory.h"
#include "toolbox/random.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "toolbox/res/res_map.h"
#include "tools/fixtures/tank_items.h"
#include "tools/lumarind_host/tank_info.h"

using toolbox::Clock_Seconds;
using toolbox::CurrentResFile;
using toolbox::Four_CC;
using toolbox::Get_Current_Seconds;
using toolbox::Restart_Random;
using toolbox::Update_Res_File;

using namespace model;

using namespace tank;

namespace {

class LoadTest : public OpenTankTest {
  protected:
    // Into the current file: the plant type 3400 "Java Fern" with its picture, and plant 800 of it.
    static void add_fern_plant() {
        disk::PlantTypeDisk fern;
        fern.picture_count = 1;
        fern.type_code = 3400;
        add(disk::PlantTypeDisk::kType, 3400, "Java Fern", disk::pack(fern));
        ASSERT_TRUE(fixtures::add_picture(Four_CC("PLPC"), 3400, 120, 160));
        disk::PlantDisk plant;
        plant.type_name = *disk::Name256::from("Java Fern");
        plant.picture_rect = {0, 0, 80, 40};
        add(disk::PlantDisk::kType, 800, "", disk::pack(plant));
    }
};

TEST_F(LoadTest, Load_StoresTheOpeningTimeAsTheLightSwitchStamp) {
    World& w = world();
    w.light.switch_stamp = 1000;
    w.light.changed = 1;
    ASSERT_EQ(Save_Light(), 0);

    const Clock_Seconds opened_from = Get_Current_Seconds();
    reopen();
    const Clock_Seconds opened_by = Get_Current_Seconds();
    // Closed without a write-back: only what the load wrote is in the file.
    Close_Tank_File();
    const auto info = driver::read_tank_info(tank_);
    ASSERT_TRUE(info && info->light);
    EXPECT_GE(info->light->switch_stamp, opened_from);
    EXPECT_LE(info->light->switch_stamp, opened_by);
}

// Each opened aquarium draws a sequence of its own: the seed becomes the opening time.
TEST_F(LoadTest, Open_SeedsTheRandomSequenceWithTheOpeningTime) {
    Restart_Random(1);
    const Clock_Seconds opened_from = Get_Current_Seconds();
    reopen();
    const Clock_Seconds opened_by = Get_Current_Seconds();
    const u32 seed = toolbox::context().random.seed;
    EXPECT_GE(seed, opened_from);
    EXPECT_LE(seed, opened_by);
}

TEST_F(LoadTest, FilterAndFoodPictures_AreLoadedWithTheirRecords) {
    {
        CurrentResFile current(Aquarium_File());
        disk::FoodDisk food;
        food.picture_count = 2;
        add(disk::FoodDisk::kType, 900, "Flakes", disk::pack(food));
        for (i16 id : {900, 901}) ASSERT_TRUE(fixtures::add_picture(Four_CC("FDPC"), id, 4, 3));
        ASSERT_EQ(Update_Res_File(Aquarium_File()), 1);
    }
    reopen();
    const World& w = world();
    EXPECT_EQ(w.filter.pictures.count, 1);  // the engine file's one 'BAPC'
    ASSERT_EQ(w.foods.count(), 1);
    EXPECT_EQ(w.foods[0].id, 900);
    EXPECT_EQ(w.foods[0].pictures.count, 2);
    EXPECT_NE(w.foods[0].pictures.entries[1].picture, nullptr);
}

// A filter whose pictures are all missing is refused with its own code, and the load with it.
TEST_F(LoadTest, AFilterWithoutAnyPicture_IsRefused) {
    auto filter = tank::read_by_id<disk::FilterDisk>(disk::kTankRecordId);
    ASSERT_TRUE(filter);
    filter->first_picture = 9000;  // no 'BAPC' there
    remove_from_tank(disk::FilterDisk::kType);
    {
        CurrentResFile current(Aquarium_File());
        add(disk::FilterDisk::kType, disk::kTankRecordId, "", disk::pack(*filter));
        ASSERT_EQ(Update_Res_File(Aquarium_File()), 1);
    }
    Filter_Record read;
    EXPECT_EQ(Read_Filter_Res(read), kCodeNoFilterPicture);
}

// A food lying in the tank, a medicine with a dose left or a plant whose process does not fit
// into the full process list is not loaded, and says so: no entry without its process stays
// behind.
TEST_F(LoadTest, AnItemWhoseProcessDoesNotFit_LeavesNoEntry) {
    {
        CurrentResFile current(Aquarium_File());
        ASSERT_NO_FATAL_FAILURE(add_fern_plant());
        disk::FoodDisk food;
        food.amount_lying = 5;
        food.picture_count = 1;
        add(disk::FoodDisk::kType, 900, "Flakes", disk::pack(food));
        ASSERT_TRUE(fixtures::add_picture(Four_CC("FDPC"), 900, 4, 3));
        disk::DrugDisk drug;
        drug.kind = 1;
        drug.dose = 3;
        add(disk::DrugDisk::kType, 901, "Cure", disk::pack(drug));
        ASSERT_EQ(Update_Res_File(Aquarium_File()), 1);
    }
    ASSERT_EQ(Load_Plant_Type(3400, nullptr, 0), 0);
    World& w = world();
    Process_Entry filler;
    Clear_Process_Entry(filler);
    i16 at = -1;
    while (!w.processes.full()) ASSERT_EQ(Add_Process(filler, at), 0);
    const struct {
        const char* what;
        i16 (*load)();
        i16 (*count)();
    } cases[] = {
        {"food", [] { return Load_Food_Record(900, nullptr, 0); },
         [] { return world().foods.count(); }},
        {"medicine", [] { return Load_Drug_Record(901, nullptr, 0); },
         [] { return world().drugs.count(); }},
        {"plant", [] { return Load_Plant(800, nullptr, 0); },
         [] { return world().plants.count(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const i16 before = c.count();
        EXPECT_EQ(c.load(), ProcessList::kFullCode);
        EXPECT_EQ(c.count(), before);
    }
    // A food that does not fit into the full food table is refused with the table's code.
    Food_Record filler_food;
    while (!w.foods.full()) ASSERT_EQ(w.foods.append(filler_food, at), 0);
    EXPECT_EQ(Load_Food_Record(900, nullptr, 0), FoodTable::kFullCode);
}

// A food starts its process at the load only with some of it lying in the tank, a medicine only
// with some of its dose left.
TEST_F(LoadTest, AFoodOrMedicineStartsItsProcessOnlyWithSomethingUnderWay) {
    {
        CurrentResFile current(Aquarium_File());
        for (i16 left : {0, 1}) {
            disk::FoodDisk food;
            food.amount_lying = left;
            food.picture_count = 1;
            add(disk::FoodDisk::kType, static_cast<i16>(900 + left), "", disk::pack(food));
            ASSERT_TRUE(fixtures::add_picture(Four_CC("FDPC"), static_cast<i16>(900 + left), 4, 3));
            disk::DrugDisk drug;
            drug.kind = 1;
            drug.dose = left;
            add(disk::DrugDisk::kType, static_cast<i16>(910 + left), "", disk::pack(drug));
        }
        ASSERT_EQ(Update_Res_File(Aquarium_File()), 1);
    }
    const auto processes_of = [](i16 kind) {
        const ProcessList& list = world().processes;
        int n = 0;
        for (i16 i = 0; i < list.count(); ++i) n += list[i].kind == kind ? 1 : 0;
        return n;
    };
    for (i16 left : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "left " << left);
        const int foods = processes_of(kProcessFood);
        ASSERT_EQ(Load_Food_Record(static_cast<i16>(900 + left), nullptr, 0), 0);
        EXPECT_EQ(processes_of(kProcessFood), foods + left);
        const int drugs = processes_of(kProcessDrug);
        ASSERT_EQ(Load_Drug_Record(static_cast<i16>(910 + left), nullptr, 0), 0);
        EXPECT_EQ(processes_of(kProcessDrug), drugs + left);
    }
}

// A food sinks at the speed its 'Fd_2' word gives (20 without one); medicines 1100 and 1700 load
// with the oxygen effect their old records lack. A food the keeper changed is stored and clean
// after the write-back; one that cannot be stored (no memory) stays changed and says so.
TEST_F(LoadTest, FoodsAndMedicines_LoadWhatTheirRecordsSayAndStoreTheirChanges) {
    {
        CurrentResFile current(Aquarium_File());
        for (i16 id : {920, 921}) {
            disk::FoodDisk food;
            food.picture_count = 1;
            add(disk::FoodDisk::kType, id, "", disk::pack(food));
            ASSERT_TRUE(fixtures::add_picture(Four_CC("FDPC"), id, 4, 3));
        }
        add(disk::FoodSinkDisk::kType, 920, "", disk::pack(disk::FoodSinkDisk{7}));
        for (i16 id : {1600, 1700}) {
            disk::DrugDisk drug;
            drug.kind = 2;
            add(disk::DrugDisk::kType, id, "", disk::pack(drug));
        }
        ASSERT_EQ(Update_Res_File(Aquarium_File()), 1);
    }
    World& w = world();
    for (const auto& [id, sink] : {std::pair<i16, i16>{920, 7}, {921, 20}}) {
        ASSERT_EQ(Load_Food_Record(id, nullptr, 0), 0);
        EXPECT_EQ(w.foods[w.foods.count() - 1].sink_value, sink) << id;
    }
    for (const auto& [id, oxygen] : {std::pair<i16, double>{1600, 0.0}, {1700, -0.05}}) {
        ASSERT_EQ(Load_Drug_Record(id, nullptr, 0), 0);
        EXPECT_NEAR(w.drugs[w.drugs.count() - 1].effects[disk::kOxygen], oxygen, 1e-9) << id;
    }

    Food_Record& food = w.foods[w.foods.count() - 1];
    food.stock = 33;
    food.changed = 1;
    toolbox::pool().fail_after(0);
    EXPECT_NE(Save_Changed_Foods(), 0);
    toolbox::pool().fail_after(-1);
    EXPECT_EQ(food.changed, 1);
    ASSERT_EQ(Save_Changed_Foods(), 0);
    EXPECT_EQ(food.changed, 0);
    const auto stored = tank::read_by_id<disk::FoodDisk>(921);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->stock, 33);
}

// The opening loads the sicknesses the open files hold (the engine file's eight), each with its
// record; with every slot taken, one more is not loaded.
TEST_F(LoadTest, TheSicknessesOfTheFiles_AreLoadedWhileThereIsASlot) {
    World& w = world();
    ASSERT_EQ(w.sickness_count, kSicknessSlots);
    for (i16 k = 0; k < kSicknessSlots; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(w.sicknesses[k].id, 400 + k);
        EXPECT_EQ(w.sicknesses[k].rate, 10 + k);
        EXPECT_EQ(w.sicknesses[k].percent, 20);
        EXPECT_EQ(w.sicknesses[k].spread_chance, 50);
    }
    ASSERT_EQ(Load_Sickness(400), 0);
    EXPECT_EQ(w.sickness_count, kSicknessSlots);

    w.sickness_count = kSicknessSlots - 1;
    w.sicknesses[kSicknessSlots - 1] = {};
    ASSERT_EQ(Load_Sickness(402), 0);
    EXPECT_EQ(w.sickness_count, kSicknessSlots);
    EXPECT_EQ(w.sicknesses[kSicknessSlots - 1].id, 402);
    EXPECT_EQ(w.sicknesses[kSicknessSlots - 1].rate, 12);
}

// A record whose length word runs past the file's data would make every save fail: the opening
// refuses the tank, wherever among many records that record lies; a record ending exactly where
// the data ends is whole.
TEST_F(LoadTest, ARecordRunningPastTheData_IsRefusedWhereverItLies) {
    constexpr int kRecords = 120;  // 1,504 bytes each: the data reaches well past 64 KiB
    const auto tag = [](int i) { return "record " + std::to_string(1000 + i); };
    {
        CurrentResFile current(Aquarium_File());
        for (int i = 0; i < kRecords; ++i) {
            std::vector<u8> data(1500, static_cast<u8>(i));
            const std::string text = tag(i);
            std::copy(text.begin(), text.end(), data.begin());
            add(Four_CC("Junk"), static_cast<i16>(200 + i), "", data);
        }
        ASSERT_EQ(Update_Res_File(Aquarium_File()), 1);
    }
    Close_Tank_File();
    Dispose_World();
    Reset_Simulation();
    const std::vector<u8> made = *plat::read_file_bytes(tank_);
    const u64 data_end = toolbox::resmap::kDataOffset + bytes::load_u32_le(made.data() + 8);
    // Where each record's length word lies, in the order of the file.
    std::vector<u64> words;
    for (int i = 0; i < kRecords; ++i) {
        const std::string text = tag(i);
        const auto found = std::search(made.begin(), made.end(), text.begin(), text.end());
        ASSERT_NE(found, made.end());
        words.push_back(static_cast<u64>(found - made.begin()) - 4);
    }
    std::sort(words.begin(), words.end());
    ASSERT_GT(words.back() - words.front(), 64u * 1024);
    const struct {
        const char* what;
        u64 word;  // 0: the file as made
        u32 past_the_end;
        bool opens;
    } cases[] = {
        {"as made", 0, 0, true},
        {"the first record", words.front(), 1, false},
        {"a record far into the file", words[kRecords * 3 / 4], 1, false},
        {"the last record", words.back(), 1, false},
        {"a record ending where the data ends", words[kRecords * 3 / 4], 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<u8> bytes = made;
        if (c.word != 0) {
            bytes::store_u32_le(bytes.data() + c.word,
                                static_cast<u32>(data_end - c.word - 4 + c.past_the_end));
        }
        ASSERT_TRUE(plat::write_file_atomically(tank_, std::string(bytes.begin(), bytes.end())));
        const i16 file = toolbox::Open_Res_File(std::string_view(tank_));
        ASSERT_GT(file, 0);
        EXPECT_EQ(Open_Aquarium_File(record_of(file)) == 0, c.opens);
        Close_Tank_File();
        Dispose_World();
        Reset_Simulation();
    }
}

// A plant type's size variants come from its code, the old files' "BoiviniBIG" of code 3200 taking
// those of its own class, and are kept as its 'PTSN'; an animated type also loads its frames, its
// pictures from its code on.
TEST_F(LoadTest, APlantType_TakesTheVariantsOfItsCodeAndNameAndAnAnimatedOneItsFrames) {
    const struct {
        const char* name;
        u16 code;
        bool animated;
        u16 pictures;
        i16 variants;
    } cases[] = {
        {"BoiviniBIG", 3200, false, 1, 1},
        {"Boivinianus", 3200, false, 1, 2},
        {"Waving Weed", 1200, true, 3, 1},
    };
    const i16 file = Aquarium_File();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto id = static_cast<i16>(c.code);
        {
            CurrentResFile current(file);
            disk::PlantTypeDisk type;
            type.animated = disk::flag_to_bool_word(c.animated);
            type.picture_count = c.pictures;
            type.type_code = c.code;
            add(disk::PlantTypeDisk::kType, id, c.name, disk::pack(type));
            for (i16 k = 0; k < static_cast<i16>(c.pictures); ++k)
                ASSERT_TRUE(fixtures::add_picture(Four_CC("PLPC"), static_cast<i16>(id + k), 60, 80));
            ASSERT_EQ(Update_Res_File(file), 1);
        }
        ASSERT_EQ(Load_Plant_Type(id, nullptr, 0), 0);
        World& w = world();
        ASSERT_EQ(w.plant_types.count(), 1);
        const Plant_Type_Record& loaded = w.plant_types[0];
        EXPECT_EQ(loaded.pictures.count, c.variants);
        const auto kept = tank::read_by_id<disk::PlantClassDisk>(id);
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->picture_class, c.variants);
        if (c.animated) {
            ASSERT_NE(loaded.animation_pictures, nullptr);
            EXPECT_EQ(loaded.animation_pictures->count, c.pictures);
            EXPECT_NE(loaded.animation_pictures->entries[c.pictures - 1].picture, nullptr);
        } else {
            EXPECT_EQ(loaded.animation_pictures, nullptr);
        }
        // The next case may share the code: the type and what its load kept go.
        w.plant_types.remove(0);
        ASSERT_EQ(Remove_Plant_Type_Resources(id, file), 0);
    }
    // A type whose picture is missing is refused with the missing resource's code.
    {
        CurrentResFile current(file);
        disk::PlantTypeDisk type;
        type.picture_count = 1;
        type.type_code = 1300;
        add(disk::PlantTypeDisk::kType, 1300, "Bare", disk::pack(type));
        ASSERT_EQ(Update_Res_File(file), 1);
    }
    EXPECT_EQ(Load_Plant_Type(1300, nullptr, 0), toolbox::kMsgResMissing);
    EXPECT_EQ(world().plant_types.count(), 0);
}

// A plant type that does not fit into its full table, or a plant whose scene object does not fit
// into the full scene list, is refused with the list's code: no type, plant or process is left.
TEST_F(LoadTest, APlantTypeOrPlantThatDoesNotFitItsList_IsRefusedAndLeavesNothing) {
    {
        CurrentResFile current(Aquarium_File());
        ASSERT_NO_FATAL_FAILURE(add_fern_plant());
        ASSERT_EQ(Update_Res_File(Aquarium_File()), 1);
    }
    World& w = world();
    ASSERT_EQ(Load_Plant_Type(3400, nullptr, 0), 0);
    i16 at = -1;
    Scene_Object filler;
    while (!w.scene.full()) ASSERT_EQ(w.scene.append(filler, at), 0);
    EXPECT_EQ(Load_Plant(800, nullptr, 0), SceneList::kFullCode);
    EXPECT_EQ(w.plants.count(), 0);
    EXPECT_FALSE(Process_Exists(kProcessPlant, 0));

    Plant_Type_Record type;
    Init_Plant_Type_Record(type);
    while (!w.plant_types.full()) ASSERT_EQ(w.plant_types.append(type, at), 0);
    const i16 types = w.plant_types.count();
    EXPECT_EQ(Load_Plant_Type(3400, nullptr, 0), PlantTypeTable::kFullCode);
    EXPECT_EQ(w.plant_types.count(), types);
}

}  // namespace
