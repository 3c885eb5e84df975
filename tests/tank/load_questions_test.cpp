// What the load asks when one item of a table fails: the table's question, whose "go on" skips
// the item and whose "stop" ends the load; and the failures that stop it without asking.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "model/disk/fish_records.h"
#include "model/disk/item_records.h"
#include "model/world.h"
#include "presentation/scene_objects.h"
#include "tank/aquarium_file.h"
#include "tank/aquarium_state.h"
#include "tank/presentation_binding.h"
#include "tests/common/stored_resources.h"
#include "tests/tank/answering_host.h"
#include "tests/tank/open_tank_fixture.h"
#include "tests/tank/tank_contents.h"
#include "toolbox/memory.h"
#include "toolbox/res/res_file.h"
#include "tools/fixtures/tank_items.h"

using toolbox::CurrentResFile;
using toolbox::Four_CC;
using toolbox::Open_Res_File;
using toolbox::Update_Res_File;

using namespace model;

using namespace tank;

namespace {

constexpr i16 kStopped = 4001;
constexpr i16 kNoteLoadFailed = 3011;
constexpr i16 kStageTank = 1;
constexpr i16 kStageEggs = 3;
constexpr i16 kStageFish = 4;
constexpr i16 kStageFoods = 9;

void put(toolbox::Res_Type type, i16 id, const std::string& name, const std::vector<u8>& data) {
    ASSERT_TRUE(fixtures::add_record(type, id, name, data));
}

void add_species(i16 code, const std::string& name) {
    put(Four_CC("FsTI"), code, name, disk::pack(fixtures::hardy_fish_type(code)));
    put(Four_CC("PrF#"), code, "", *disk::pack_word_list({{1}}));
    ASSERT_TRUE(fixtures::add_species_pictures(code, 40, 20));
}

void add_fish(i16 id, const disk::Fish_Info_Record& info) {
    put(Four_CC("FshI"), id, "", disk::pack(info));
    disk::Fish_Header_Record header;
    header.name = info.name;
    put(Four_CC("FshH"), id, "", disk::pack(header));
    const auto relation = disk::new_fish_relation_bytes();
    put(Four_CC("FsI3"), id, "", {relation.begin(), relation.end()});
}

disk::Egg_Info_Record clutch_of(const std::string& species) {
    disk::Egg_Info_Record egg;
    egg.species_name = *disk::Name256::from(species);
    egg.count = 20;
    egg.laid_time = 3'000'000'000u;
    egg.name = *disk::Name34::from("Roe");
    egg.position_h = 200;
    egg.position_v = 300;
    egg.depth = 100;
    return egg;
}

// Each adds one item to the aquarium file that its table's loader refuses.
struct TableFailure {
    const char* what;
    i16 question;
    void (*add_item)();
};

const TableFailure kTableFailures[] = {
    {"fish type without preferred foods", 2003,
     [] {
         put(Four_CC("FsTI"), 1400, "Neon Tetra", disk::pack(fixtures::hardy_fish_type(1400)));
         ASSERT_TRUE(fixtures::add_species_pictures(1400, 40, 20));
     }},
    {"clutch of no species in the tank", 2007,
     [] {
         put(Four_CC("EggI"), 600, "", disk::pack(clutch_of("Nobody")));
         ASSERT_TRUE(fixtures::add_picture(Four_CC("EGPP"), 600, 40, 15));
     }},
    {"fish of no species in the tank", 2004, [] { add_fish(500, fish_info("Ann", 1, -1)); }},
    {"plant type without its picture", 2005,
     [] {
         disk::PlantTypeDisk fern;
         fern.picture_count = 1;
         fern.type_code = 3400;
         put(Four_CC("PlTI"), 3400, "Java Fern", disk::pack(fern));
     }},
    {"plant of no type in the tank", 2006,
     [] {
         disk::PlantDisk plant;
         plant.type_name = *disk::Name256::from("Java Fern");
         plant.picture_rect = {0, 0, 80, 40};
         put(Four_CC("PlPI"), 800, "", disk::pack(plant));
     }},
    {"accessory without its pictures", 2009,
     [] {
         disk::AccessoryDisk rock;
         rock.picture_count = 1;
         put(Four_CC("AccI"), 700, "", disk::pack(rock));
     }},
    {"medicine record cut short", 2008,
     [] {
         put(Four_CC("DrgI"), 901, "Cure", {1, 0});
     }},
    {"food without its pictures", 2010,
     [] {
         disk::FoodDisk food;
         food.picture_count = 1;
         put(Four_CC("Fd_I"), 900, "Flakes", disk::pack(food));
     }},
};

class LoadQuestions : public OpenTankTest {
  protected:
    // Closes the tank and opens its file again: the load's result.
    i16 open_again() {
        Close_Tank_File();
        Dispose_World();
        Reset_Simulation();
        const i16 file = Open_Res_File(std::string_view(tank_));
        EXPECT_GT(file, 0);
        return Open_Aquarium_File(record_of(file));
    }
    // Writes what `fill` adds into the aquarium file.
    template <class Fill>
    void fill_tank(Fill fill) {
        CurrentResFile current(Aquarium_File());
        fill();
        ASSERT_EQ(Update_Res_File(Aquarium_File()), 1);
    }
    static i16 items_in_tables() {
        const World& w = world();
        return static_cast<i16>(w.species.count() + w.eggs.count() + w.fish.count() +
                                w.plant_types.count() + w.plants.count() + w.accessories.count() +
                                w.foods.count() + w.drugs.count());
    }
    static std::vector<i16> numbers(const std::vector<ShownAlert>& shown) {
        std::vector<i16> out;
        for (const ShownAlert& a : shown) out.push_back(a.alert);
        return out;
    }
};

class TableQuestions : public LoadQuestions, public ::testing::WithParamInterface<TableFailure> {};

TEST_P(TableQuestions, GoOnSkipsTheItem_StopEndsTheLoad) {
    const TableFailure& c = GetParam();
    fill_tank(c.add_item);
    {
        AnsweringHost host;
        ASSERT_EQ(open_again(), 0);
        EXPECT_EQ(numbers(host.shown), std::vector<i16>{c.question});
        EXPECT_NE(host.shown.at(0).code, 0);
        EXPECT_EQ(items_in_tables(), 0);
    }
    AnsweringHost host;
    host.stop_at.insert(c.question);
    EXPECT_EQ(open_again(), kStopped);
    EXPECT_EQ(numbers(host.shown), (std::vector<i16>{c.question, kNoteLoadFailed}));
    EXPECT_EQ(items_in_tables(), 0);
}

INSTANTIATE_TEST_SUITE_P(EachTable, TableQuestions, ::testing::ValuesIn(kTableFailures),
                         [](const ::testing::TestParamInfo<TableFailure>& info) {
                             return "Question" + std::to_string(info.param.question);
                         });

// A clutch of a patterned species whose genes record fails its check stops the load at once.
TEST_F(LoadQuestions, AClutchWhoseGenesFailTheirCheck_StopsTheLoad) {
    fill_tank([] {
        add_species(3200, "Guppy");
        put(Four_CC("EggI"), 600, "", disk::pack(clutch_of("Guppy")));
        ASSERT_TRUE(fixtures::add_picture(Four_CC("EGPP"), 600, 40, 15));
        put(Four_CC("EgI2"), 600, "", std::vector<u8>(64, 0));
    });
    AnsweringHost host;
    EXPECT_EQ(open_again(), kStopped);
    EXPECT_EQ(host.shown, (std::vector<ShownAlert>{{1096, 2}, {kNoteLoadFailed, 2}}));
}

// The program, and memory that runs out once the load reports reaching `stage`: the allocation
// after `after` more successful ones fails.
struct FailingFromStage : AnsweringHost {
    FailingFromStage(i16 stage, long after) : stage(stage), after(after) {}
    // Whether the load came to the allocation set to fail.
    bool failed() const { return armed && !toolbox::pool().failure_pending(); }
    i16 report_progress(i16 reached) override {
        if (reached == stage && !armed) {
            armed = true;
            toolbox::pool().fail_after(after);
        }
        return 0;
    }
    i16 stage;
    long after;
    bool armed = false;
};

// Memory that runs out while a food loads: an allocation of the record's read asks the food
// question; the first that the loader itself finds out of memory (its picture) stops the load
// with its own alert.
TEST_F(LoadQuestions, MemoryRunningOutInATable_StopsTheLoad) {
    fill_tank([] {
        disk::FoodDisk food;
        food.picture_count = 1;
        put(Four_CC("Fd_I"), 900, "Flakes", disk::pack(food));
        ASSERT_TRUE(fixtures::add_picture(Four_CC("FDPC"), 900, 4, 3));
    });
    // The search runs in a child process of its own, so that whatever a failed allocation
    // might leave in the process cannot reach later tests.
    const auto out_of_memory_stops = [this] {
        for (long after = 0; after < 40; ++after) {
            FailingFromStage host(kStageFoods, after);
            host.stop_at.insert(2010);
            const i16 r = open_again();
            toolbox::pool().fail_after(-1);
            if (host.shown.empty() || host.shown.front().alert != 2010) {
                return r == kStopped &&
                       host.shown == std::vector<ShownAlert>{{1091, 18}, {kNoteLoadFailed, 2}};
            }
        }
        return false;
    };
    EXPECT_EXIT(std::_Exit(out_of_memory_stops() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

// One allocation failing anywhere in a load, however that load ends (stopped with an alert, or
// open with the failure absorbed), leaves nothing behind that troubles the next load. A load
// that opens without a word has every pathogen: Ann, sick with the last, stays sick.
TEST_F(LoadQuestions, AnAllocationFailingAnywhereInALoad_LeavesTheNextLoadWhole) {
    fill_tank([] {
        add_species(kSpeciesId, kSpeciesName);
        disk::Fish_Info_Record ann = fish_info("Ann", 1, -1);
        ann.condition.sickness_id = 407;
        add_fish(500, ann);
        disk::PlantTypeDisk fern;
        fern.picture_count = 1;
        fern.type_code = 3400;
        put(Four_CC("PlTI"), 3400, "Java Fern", disk::pack(fern));
        ASSERT_TRUE(fixtures::add_picture(Four_CC("PLPC"), 3400, 120, 160));
        disk::PlantDisk plant;
        plant.type_name = *disk::Name256::from("Java Fern");
        plant.picture_rect = {0, 0, 80, 40};
        put(Four_CC("PlPI"), 800, "", disk::pack(plant));
        disk::FoodDisk food;
        food.picture_count = 1;
        put(Four_CC("Fd_I"), 900, "Flakes", disk::pack(food));
        ASSERT_TRUE(fixtures::add_picture(Four_CC("FDPC"), 900, 4, 3));
    });
    // The 'SicI' id of Ann's sickness in the open tank, -1 for none.
    const auto anns_sickness = [] {
        if (world().fish.count() != 1) return -1;
        const i16 slot = world().fish[0].condition.sickness;
        return slot == kNoIndex ? -1 : int{world().sicknesses[slot].id};
    };
    // Each run fails one allocation later than the run before, until a load comes to its end
    // with no allocation failing.
    for (long after = 0;; ++after) {
        SCOPED_TRACE(testing::Message() << "allocation " << after);
        ASSERT_LT(after, 20000);
        bool failed = false;
        {
            FailingFromStage host(kStageTank, after);
            const i16 r = open_again();
            failed = host.failed();
            toolbox::pool().fail_after(-1);
            if (!failed) {
                EXPECT_EQ(r, 0);
                EXPECT_TRUE(host.shown.empty());
            }
            if (r == 0 && host.shown.empty()) {
                EXPECT_EQ(anns_sickness(), 407);
            }
        }
        AnsweringHost next;
        ASSERT_EQ(open_again(), 0);
        ASSERT_TRUE(next.shown.empty());
        EXPECT_EQ(anns_sickness(), 407);
        if (!failed) break;
    }
}

// Records the load reads and would make when missing: a fish's 'FsI3', a plant type's number of
// size variants 'PTSN', a plant's picture entry 'PlPO'; and a clutch's guard record 'EgI3',
// whose clutch would otherwise be written back unguarded. Memory that runs out at any
// allocation of a table's load never has one replaced by a default or a derived one.
TEST_F(LoadQuestions, AStoredRecordThatCannotBeRead_IsNeverReplacedByOneTheLoadMakes) {
    // Each stored unlike the one the load would make: the 'FsI3' with its unmapped words set, one
    // size variant where the type's code has two, entry 0 where the plant's size gives 1, and a
    // clutch held in the mouth of its father.
    auto relation_array = disk::new_fish_relation_bytes();
    std::vector<u8> relation(relation_array.begin(), relation_array.end());
    for (size_t i = 4; i < 28; ++i) relation[i] = static_cast<u8>(0x30 + i);
    const std::vector<u8> in_mouth = {3, 0};
    const std::pair<toolbox::Res_Type, u16> kept[] = {{Four_CC("FsI3"), 500},
                                                      {Four_CC("PTSN"), 3400},
                                                      {Four_CC("PlPO"), 800},
                                                      {Four_CC("EgI3"), 600}};
    fill_tank([&] {
        add_species(kSpeciesId, kSpeciesName);
        const disk::Fish_Info_Record ann = fish_info("Ann", 1, -1);
        disk::Egg_Info_Record clutch = clutch_of(kSpeciesName);
        clutch.father = {ann.name, ann.own_id};
        put(Four_CC("EggI"), 600, "", disk::pack(clutch));
        ASSERT_TRUE(fixtures::add_picture(Four_CC("EGPP"), 600, 40, 15));
        put(Four_CC("EgI3"), 600, "", in_mouth);
        put(Four_CC("FshI"), 500, "", disk::pack(ann));
        disk::Fish_Header_Record header;
        header.name = ann.name;
        put(Four_CC("FshH"), 500, "", disk::pack(header));
        put(Four_CC("FsI3"), 500, "", relation);
        disk::PlantTypeDisk fern;
        fern.picture_count = 1;
        fern.type_code = 3400;
        put(Four_CC("PlTI"), 3400, "Java Fern", disk::pack(fern));
        put(Four_CC("PTSN"), 3400, "Java Fern", disk::pack(disk::PlantClassDisk{1}));
        ASSERT_TRUE(fixtures::add_picture(Four_CC("PLPC"), 3400, 120, 160));
        disk::PlantDisk plant;
        plant.type_name = *disk::Name256::from("Java Fern");
        plant.picture_rect = {0, 0, 40, 120};
        put(Four_CC("PlPI"), 800, "", disk::pack(plant));
        put(Four_CC("PlPO"), 800, "", disk::pack(disk::PlantOriginDisk{0}));
    });
    {
        AnsweringHost host;
        ASSERT_EQ(open_again(), 0);
        ASSERT_TRUE(host.shown.empty());
        ASSERT_EQ(world().plants.count(), 1);
        EXPECT_EQ(world().plants[0].picture, 0);
    }
    const auto stored = [&] {
        std::vector<std::vector<u8>> out;
        const auto on_disk = stored_resources(tank_);
        EXPECT_TRUE(on_disk);
        for (const auto& key : kept) out.push_back(on_disk ? on_disk->at(key) : std::vector<u8>{});
        return out;
    };
    const auto before = stored();
    ASSERT_EQ(before.at(0), relation);
    ASSERT_EQ(before.at(3), in_mouth);
    // Each run fails one allocation later than the one before, counted from the clutches' load
    // on, until a load comes to its end with no allocation failing.
    for (long after = 0;; ++after) {
        SCOPED_TRACE(testing::Message() << "allocation " << after);
        ASSERT_LT(after, 20000);
        FailingFromStage host(kStageEggs, after);
        const i16 r = open_again();
        const bool failed = host.failed();
        toolbox::pool().fail_after(-1);
        // A load that asked nothing and says done holds every item.
        if (r == 0 && host.shown.empty()) {
            EXPECT_EQ(world().fish.count(), 1);
            EXPECT_EQ(world().eggs.count(), 1);
            EXPECT_EQ(world().plants.count(), 1);
        }
        // A clutch changes while the tank is open (it ages): its write-back stores its guard too.
        if (r == 0) {
            for (i16 i = 0; i < world().eggs.count(); ++i) world().eggs[i].changed = 1;
            ASSERT_EQ(Save_All_Records(), 0);
        }
        ASSERT_EQ(stored(), before);
        if (!failed) {
            EXPECT_EQ(r, 0);
            EXPECT_TRUE(host.shown.empty());
            break;
        }
    }
}

// A mating pair that cannot be linked again asks whether to go on.
TEST_F(LoadQuestions, APairThatCannotBeLinked_AsksAndStopsOnlyWhenToldTo) {
    fill_tank([] {
        add_species(kSpeciesId, kSpeciesName);
        disk::Fish_Info_Record ann = fish_info("Ann", 1, 501);
        ann.mating_state = disk::flag_to_bool_word(1);
        add_fish(500, ann);
        add_fish(501, fish_info("Bob", 2, 500));
    });
    struct FailingPairing : presentation::PairLinking {
        std::optional<i16> link_pair(i16, i16, model::LinkRef&) override { return 18; }
    } pairing;
    presentation::Set_Pair_Linking(&pairing);
    // A stopped load writes nothing back, so the pair is still stored for the second load.
    for (const bool stop : {true, false}) {
        SCOPED_TRACE(stop ? "stop" : "go on");
        AnsweringHost host;
        if (stop) host.stop_at.insert(2023);
        EXPECT_EQ(open_again(), stop ? kStopped : 0);
        EXPECT_EQ(numbers(host.shown).at(0), 2023);
    }
    Bind_Tank_Presentation();
}

}  // namespace
