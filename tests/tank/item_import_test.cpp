// Importing fish, clutches, foods and medicines from an item file: a fish moves (with the clutch
// it carries) and exists in one place only; whatever refuses or fails it or a clutch leaves the
// tank, its file and the item file as they were; foods and medicines add their stock.
#include "tank/item_import.h"

#include <algorithm>
#include <filesystem>

#include "genetics/pattern_cache.h"
#include "model/disk/genes_record.h"
#include "model/disk/layout_io.h"
#include "platform/file.h"
#include "tank/item_adding.h"
#include "tests/tank/answering_host.h"
#include "tests/tank/item_file_fixture.h"

using toolbox::Close_Res_File;
using toolbox::kMsgResMissing;
using toolbox::Rect16;

using namespace model;

using namespace tank;

using namespace genetics;

namespace {

constexpr i16 kGuppy = 3200;
// The note of an import that stands while its item file still holds the fish.
constexpr i16 kNoteItemFileOwed = 3022;

class ItemImport : public ItemFileTest {
  protected:
    void TearDown() override {
        plat::clear_file_faults();
        ItemFileTest::TearDown();
    }
    static i16 import_fish(i16 item) {
        i16 id = 0;
        return Import_Fish_From_File(kItemFish, item, id);
    }
    // Imports the fish of `item`, which is to fail: its code. The item file keeps the fish and
    // her brood, and the aquarium file is not written at all (a change with nothing in it would
    // still store a new map).
    i16 import_refused(i16 item) const {
        const Contents before = contents_of(item);
        const auto tank_bytes = plat::read_file_bytes(tank_);
        const i16 code = import_fish(item);
        EXPECT_EQ(contents_of(item), before);
        EXPECT_EQ(plat::read_file_bytes(tank_), tank_bytes) << "the aquarium file was written";
        return code;
    }
    // What the file at `path` holds on disk (a copy of it opened apart from the open file).
    static Contents on_disk(const std::string& path) {
        const std::string copy = path + ".copy";
        std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing);
        const i16 previous = toolbox::Get_Cur_Res_File();
        const i16 file = toolbox::Open_Res_File(std::string_view(copy));
        Contents out;
        if (file > 0) {
            out = contents_of(file);
            Close_Res_File(file);
            toolbox::Get_Res_Error();
        }
        toolbox::Use_Res_File(previous);
        std::filesystem::remove(copy);
        return out;
    }
    // The ledgers as the file at `path` holds them on disk (a copy of it opened apart).
    static files::Ledgers ledgers_on_disk(const std::string& path) {
        const std::string copy = path + ".copy";
        std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing);
        const i16 previous = toolbox::Get_Cur_Res_File();
        files::Ledgers out;
        out.ledger_file = toolbox::Open_Res_File(std::string_view(copy));
        if (out.ledger_file > 0) {
            files::Load_Fish_Ledger(out);
            files::Load_Egg_Ledger(out);
            Close_Res_File(out.ledger_file);
        }
        toolbox::Get_Res_Error();
        out.ledger_file = files::kNoFile;
        toolbox::Use_Res_File(previous);
        std::filesystem::remove(copy);
        return out;
    }
};

// A full disk, a failing write or a failing sync at any point of an import: the fish (with the
// clutch she carries and her species), or a clutch alone with its species, stays in the item
// file, and the tank's tables, its file in memory and both files on disk are as they were;
// nothing of a half-copied species is left.
TEST_F(ItemImport, AFullDiskOrFailingWriteAnywhere_LeavesBothFilesAsTheyWere) {
    // What moves: the item file's filling, its import, its record's type and its table.
    struct Moving {
        const char* what;
        void (*fill)();
        i16 (*import)(i16 item);
        const char* record;
        i16 Counts::*table;
    };
    const Moving movings[] = {
        {"a mother", mother, import_fish, "FshI", &Counts::fish},
        {"a clutch", clutch,
         [](i16 item) {
             i16 id = 0;
             return Import_Egg(kItemClutch, item, id);
         },
         "EggI", &Counts::eggs},
    };
    struct Fault {
        const char* what;
        void (*set)(plat::FileFaults&, i64 at);
    };
    const Fault faults[] = {
        {"disk full from write", [](plat::FileFaults& f, i64 at) { f.disk_full_from = at; }},
        {"I/O error at write",
         [](plat::FileFaults& f, i64 at) {
             f.fail_write_at = at;
             f.write_error = plat::FileError::Io;
         }},
        {"sync failing", [](plat::FileFaults& f, i64 at) { f.fail_sync_at = at; }},
        {"no room said",
         [](plat::FileFaults& f, i64 at) {
             f.free_space = 0;
             if (at > 0) f.free_space.reset();  // then imported
         }},
    };
    for (const Moving& moving : movings) {
        for (const Fault& fault : faults) {
            SCOPED_TRACE(testing::Message() << moving.what << ", " << fault.what);
            TearDown();
            SetUp();
            bool imported = false;
            for (i64 at = 0; at < 300 && !imported; ++at) {
                SCOPED_TRACE(testing::Message() << "at " << at);
                const std::string name = "full" + std::to_string(at) + ".fsh";
                const std::string item_path = (root_ / name).string();
                const i16 item = item_file(name, moving.fill);
                const Contents tank_memory = contents_of(Aquarium_File());
                Contents tank_disk = on_disk(tank_);
                const Contents item_disk = on_disk(item_path);
                const Counts tables = counts();
                plat::FileFaults f;
                fault.set(f, at);
                plat::set_file_faults(f);
                const i16 code = moving.import(item);
                plat::clear_file_faults();
                if (code == 0) {
                    imported = true;
                    EXPECT_EQ(counts().*moving.table, tables.*moving.table + 1);
                    EXPECT_EQ(on_disk(tank_)[moving.record].size(),
                              tank_disk[moving.record].size() + 1);
                    EXPECT_EQ(on_disk(item_path).count(moving.record), 0u);
                } else {
                    EXPECT_EQ(counts(), tables);
                    EXPECT_EQ(contents_of(Aquarium_File()), tank_memory);
                    EXPECT_EQ(on_disk(tank_), tank_disk);
                    EXPECT_EQ(on_disk(item_path), item_disk);
                }
                Close_Res_File(item);
            }
            EXPECT_TRUE(imported);
        }
    }
}

// A disk that fails every write from some point of an import on: the import is undone whole, or,
// when the tank already holds the fish and neither the item file's change nor the tank's
// take-back can be stored, it stands and a note says that the item file still holds her until
// the next opening. Either way the tank holds her once, in its tables and in its file's map, and
// importing her again from the same item file never adds her a second time.
TEST_F(ItemImport, ADiskFailingFromAnyWriteOn_NeverLeavesTheFishTwiceInTheTankAfterARetry) {
    bool stood_with_note = false;
    bool imported = false;
    for (i64 at = 0; at < 300 && !imported; ++at) {
        SCOPED_TRACE(testing::Message() << "writes failing from " << at);
        const std::string name = "failing" + std::to_string(at) + ".fsh";
        const std::string item_path = (root_ / name).string();
        const i16 item = item_file(name, mother);
        const std::size_t tank_fish = contents_of(Aquarium_File())["FshI"].size();
        const Counts tables = counts();
        AnsweringHost host;
        plat::FileFaults f;
        f.fail_writes_from = at;
        f.write_error = plat::FileError::Io;
        plat::set_file_faults(f);
        const i16 code = import_fish(item);
        plat::clear_file_faults();
        const bool still_in_item = on_disk(item_path).count("FshI") != 0;
        const bool noted = std::ranges::count(host.shown, kNoteItemFileOwed, &ShownAlert::alert);
        if (code == 0) {
            imported = !still_in_item;
            EXPECT_EQ(noted, still_in_item) << "told the keeper: " << noted;
            stood_with_note = stood_with_note || noted;
            EXPECT_EQ(world().fish.count(), tables.fish + 1);
        } else {
            EXPECT_EQ(counts(), tables);
            EXPECT_FALSE(noted);
        }
        const i16 again = import_fish(item);
        EXPECT_EQ(again == 0, code != 0) << "the retry's code " << again;
        EXPECT_EQ(world().fish.count(), tables.fish + 1);
        EXPECT_EQ(contents_of(Aquarium_File())["FshI"].size(), tank_fish + 1);
        Close_Res_File(item);
        // The next case starts from a tank without her.
        TearDown();
        SetUp();
    }
    EXPECT_TRUE(stood_with_note);
    EXPECT_TRUE(imported);
}

TEST_F(ItemImport, AFish_MovesIntoTheTankAloneAndUnderANewId) {
    const i16 item = item_file("fish.fsh", fish_twice);
    i16 id = 0;
    ASSERT_EQ(Import_Fish_From_File(kItemFish, item, id), 0);
    const World& w = world();
    ASSERT_EQ(w.fish.count(), 1);
    ASSERT_EQ(w.species.count(), 1);
    const Fish_Record& fish = w.fish[0];
    EXPECT_EQ(fish.id, id);
    EXPECT_EQ(fish.mate, kNoIndex);
    EXPECT_EQ(fish.mating_state, 0);
    // It comes in at the top and swims down toward a place inside the tank.
    const Scene_Object* object = Find_Fish_Sprite_Handle(0);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->move_state, 2);
    EXPECT_EQ(object->heading, 5);
    EXPECT_GE(object->depth, 100);
    EXPECT_LE(object->depth, 400);
    EXPECT_LT(object->point.v, 40);
    const Rect16& tank_rect = w.aquarium.tank_rect;
    EXPECT_GE(object->target.v, tank_rect.top);
    EXPECT_LT(object->target.v, tank_rect.bottom);
    EXPECT_GE(object->target.h, tank_rect.left);
    EXPECT_LT(object->target.h, tank_rect.right);
    const i16 tank = Aquarium_File();
    for (const char* type : {"FshI", "FshH"}) {
        EXPECT_TRUE(holds(tank, type, id)) << type;
        EXPECT_FALSE(holds(item, type, kItemFish)) << type;
    }
    const auto stored = tank::read_by_id<disk::Fish_Info_Record>(id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->mate_id, -1);
    EXPECT_EQ(stored->mating_time, 0u);

    // The file's copy of the same fish is refused and stays.
    EXPECT_EQ(Import_Fish_From_File(kItemFish + 1, item, id), kCodeFishInTank);
    EXPECT_TRUE(holds(item, "FshI", kItemFish + 1));
    EXPECT_EQ(w.fish.count(), 1);
}

// A fish that laid eggs in its former tank brings its nest marker and starts out going to rest.
TEST_F(ItemImport, AFishWithANestMarker_BringsItAndGoesToRest) {
    const struct {
        const char* what;
        void (*fill)();
        bool marked;
    } cases[] = {
        {"marked",
         [] {
             lone_fish();
             fixtures::add_record(toolbox::Four_CC("M6Wk"), kItemFish, "", bytes_of(2));
         },
         true},
        {"not marked",
         [] {
             species();
             fish_at(kItemFish, -1, 22);
         },
         false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const i16 item = item_file("fish" + std::to_string(n++) + ".fsh", c.fill);
        i16 id = 0;
        ASSERT_EQ(Import_Fish_From_File(kItemFish, item, id), 0);
        const World& w = world();
        EXPECT_EQ(w.fish[w.fish.count() - 1].special_state, c.marked ? 1u : 0u);
        EXPECT_EQ(holds(Aquarium_File(), "M6Wk", id), c.marked);
        EXPECT_FALSE(holds(item, "M6Wk", kItemFish));
        Close_Res_File(item);
    }
}

TEST_F(ItemImport, AMother_BringsTheBroodSheCarriesUnderItsOwnNewId) {
    const i16 item = item_file("mother.fsh", mother);
    i16 id = 0;
    ASSERT_EQ(Import_Fish_From_File(kItemFish, item, id), 0);
    const World& w = world();
    ASSERT_EQ(w.eggs.count(), 1);
    const Fish_Record& fish = w.fish[0];
    EXPECT_EQ(fish.pregnancy.carried_egg, 0);
    const u16 brood = w.eggs[0].id;
    EXPECT_NE(brood, kItemClutch);
    const auto stored = tank::read_by_id<disk::Fish_Info_Record>(id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->carried_egg_id, brood);
    const i16 tank = Aquarium_File();
    for (const char* type : {"EggI", "EggH", "EGPP"}) {
        EXPECT_TRUE(holds(tank, type, brood)) << type;
        EXPECT_FALSE(holds(item, type, kItemClutch)) << type;
    }
}

TEST_F(ItemImport, AFailedOrRefusedFish_LeavesEverythingWhereItWas) {
    const FailureCase cases[] = {
        {"no header", lone_fish, "FshH 500", kMsgResMissing},
        {"a mother without her header", mother, "FshH 500", kMsgResMissing},
        {"its brood's picture missing", mother, "EGPP 600", kMsgResMissing},
        {"a species record missing", mother, "FiVe 1400", kMsgResMissing},
        {"no fish record", lone_fish, "FshI 500", kCodeRecordMissing},
    };
    expect_failures_change_nothing(cases, [&](i16 item) { return import_refused(item); });
}

TEST_F(ItemImport, AFishTheLedgerKnowsToLiveInATank_IsRefusedWithItsBrood) {
    files::Ledgers ledgers;
    disk::Fish_Ledger_Entry entry;
    entry.key = {kSpecies, *disk::Name34::from("Ann"), 21};
    entry.health = 90;
    entry.age = 60'000;
    ledgers.fish.push_back(entry);
    Set_Tank_Ledgers(&ledgers);
    const FailureCase cases[] = {
        {"living in a tank", mother, "", disk::kCodeFishAlreadyInTank},
    };
    expect_failures_change_nothing(cases, [&](i16 item) { return import_refused(item); });
    Set_Tank_Ledgers(nullptr);
}

// An import writes the ledgers of what came in at once, on disk; when they cannot be written
// (here their files are not at hand) the import stands all the same and the keeper is told, and
// only then.
TEST_F(ItemImport, AnImport_TellsTheKeeperOnlyWhenTheLedgersCannotBeWritten) {
    // What moves: the item file's filling, and whether a fish and a clutch come in.
    const struct {
        const char* what;
        void (*fill)();
        bool fish;
        bool clutch;
    } cases[] = {{"a mother", mother, true, true},
                 {"a fish alone", lone_fish, true, false},
                 {"a clutch", clutch, false, true}};
    for (const auto& c : cases) {
        for (const bool ledger_files : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.what << (ledger_files ? "" : ", no ledger files"));
            TearDown();
            SetUp();
            files::Ledgers ledgers;
            if (ledger_files) {
                for (auto [file, name] : {std::pair{&ledgers.global_file, "global.bin"},
                                          std::pair{&ledgers.ledger_file, "ledger.ljn"}}) {
                    const std::string path = (root_ / name).string();
                    toolbox::Create_Res_File(std::string_view(path));
                    *file = toolbox::Open_Res_File(std::string_view(path));
                    ASSERT_GT(*file, 0);
                }
            }
            Set_Tank_Ledgers(&ledgers);
            const i16 item = item_file("item.fsh", c.fill);
            AnsweringHost host;
            i16 id = 0;
            EXPECT_EQ(c.fish ? import_fish(item) : Import_Egg(kItemClutch, item, id), 0);
            EXPECT_EQ(
                std::ranges::count(host.shown, files::kAlertLedgerWriteFailed, &ShownAlert::alert),
                ledger_files ? 0 : 1);
            if (ledger_files) {
                // The ledger file on disk holds what came in as living in the tank.
                const files::Ledgers stored = ledgers_on_disk((root_ / "ledger.ljn").string());
                const auto living = [](const auto& ledger, u32 own_id) {
                    return std::ranges::count_if(ledger, [&](const auto& e) {
                        return e.key.own_id == own_id && e.exported == 0;
                    });
                };
                EXPECT_EQ(living(stored.fish, 21), c.fish ? 1 : 0);
                EXPECT_EQ(living(stored.eggs, 11), c.clutch ? 1 : 0);
            }
            Close_Res_File(item);
            Set_Tank_Ledgers(nullptr);
            files::Close_Ledger_Files(ledgers);
        }
    }
}

TEST_F(ItemImport, TheZoneCountsTheFishOnlyOnceItIsAccepted) {
    const i16 first = item_file("first.fsh", lone_fish);
    ASSERT_EQ(import_fish(first), 0);
    Species_Record& species = world().species[0];
    species.zone_flag = 1;
    species.zone = Group_Area{};
    Close_Res_File(first);

    const i16 broken = item_file(
        "broken.fsh", [] { fish_at(kItemFish, -1, 23); }, "FshH 500");
    EXPECT_NE(import_fish(broken), 0);
    EXPECT_EQ(species.zone->members, 0);
    Close_Res_File(broken);

    // Another individual of the species.
    const i16 other = item_file("other.fsh", [] { fish_at(kItemFish, -1, 22); });
    ASSERT_EQ(import_fish(other), 0);
    EXPECT_EQ(species.zone->members, 1);
}

// A patterned fish takes a reference on its pattern set when its genes are applied; one refused
// after that (its relations record unreadable) gives the reference back, one accepted keeps it.
TEST_F(ItemImport, APatternedFishRefusedAfterItsGenes_GivesItsPatternSetBack) {
    Set_Pattern_File_Folder(std::string(LUMARIND_PATTERN_DIR) + "/");
    static const auto guppy = [] {
        species(kGuppy, "Guppy");
        fish_at(kItemFish, -1, 21, "Guppy");
        const disk::Genes g = {1, 2, 100, 2, 80, 30, 60, 1, 2, 100, 2, 80, 30, 60};
        std::vector<u8> genes(disk::Genes_Record::kSize);
        disk::pack_into(disk::Genes_Record{g, disk::Genes_Check_Value(g)}, std::span<u8>(genes));
        fixtures::add_record(disk::Genes_Record::kType, kItemFish, "", genes);
    };
    const auto references = [] {
        int sum = 0;
        for (i16 set = 0; set < kPatternSlots; ++set) sum += Pattern_Reference_Count(set);
        return sum;
    };
    const FailureCase cases[] = {
        {"its relations record too short",
         [] {
             guppy();
             fixtures::add_record(disk::Fish_Relation_Record::kType, kItemFish, "", bytes_of(4));
         },
         "", kCodeRecordMissing},
    };
    expect_failures_change_nothing(cases, [&](i16 item) {
        const i16 code = import_fish(item);
        EXPECT_EQ(references(), 0);
        return code;
    });

    const i16 item = item_file("guppy.fsh", guppy);
    ASSERT_EQ(import_fish(item), 0);
    const i16 set = world().fish[0].sprite_set;
    ASSERT_GE(set, 0) << "the genes chose a pattern set";
    EXPECT_EQ(Pattern_Reference_Count(set), 1);
    EXPECT_EQ(references(), 1);
    Release_Pattern(0);
    Free_Pattern_Slot(set);
    Reset_Pattern_Cache();
    Set_Pattern_File_Folder("");
}

TEST_F(ItemImport, FoodsAndMedicines_AddTheirStockToTheTanksOwn) {
    const World& w = world();
    const i16 tank = Aquarium_File();
    const i16 first_food = w.foods.count();
    const i16 first_drug = w.drugs.count();
    const i16 foods = item_file("food.fsh", [] { food(100); });
    const i16 drugs = item_file("drug.fsh", [] { drug(7); });
    ASSERT_EQ(Import_Food(foods), 0);
    ASSERT_EQ(Import_Drug(drugs), 0);
    ASSERT_EQ(w.foods.count(), first_food + 1);
    ASSERT_EQ(w.drugs.count(), first_drug + 1);
    EXPECT_EQ(w.foods[first_food].stock, 100);
    EXPECT_EQ(w.drugs[first_drug].stock, 7);
    for (const char* type : {"Fd_I", "Fd_H", "FDPC", "FDDP"})
        EXPECT_TRUE(holds(tank, type, kItemFood)) << type;
    for (const char* type : {"DrgI", "DrgH", "DRDP"}) EXPECT_TRUE(holds(tank, type, kItemDrug));
    EXPECT_TRUE(holds(foods, "Fd_I", kItemFood));  // the item file keeps its food

    const Contents before = contents_of(tank);
    ASSERT_EQ(Import_Food(foods), 0);
    EXPECT_EQ(w.foods.count(), first_food + 1);
    EXPECT_EQ(w.foods[first_food].stock, 200);
    EXPECT_EQ(w.foods[first_food].changed, 1);
    EXPECT_EQ(contents_of(tank), before);
    Close_Res_File(foods);
    Close_Res_File(drugs);

    // Stock is capped at 30,000.
    const i16 big = item_file("big.fsh", [] {
        food(29'950);
        drug(30'000);
    });
    ASSERT_EQ(Import_Food(big), 0);
    ASSERT_EQ(Import_Drug(big), 0);
    EXPECT_EQ(w.foods[first_food].stock, 30'000);
    EXPECT_EQ(w.drugs[first_drug].stock, 30'000);
}

// Food lying in the item's tank or a dose begun there does not come along: the tin and the
// bottle only wait in the tank's cupboard.
TEST_F(ItemImport, AFoodOrMedicineBroughtIn_StartsNoProcess) {
    const i16 processes = world().processes.count();
    const i16 item = item_file("food.fsh", [] {
        food(100, 40);
        drug(7, 3);
    });
    ASSERT_EQ(Import_Food(item), 0);
    ASSERT_EQ(Import_Drug(item), 0);
    EXPECT_EQ(world().processes.count(), processes);
}

TEST_F(ItemImport, AFoodWithoutItsPictures_LeavesNothingBehind) {
    const FailureCase cases[] = {
        {"no picture", [] { food(10); }, "FDPC 300", kMsgResMissing},
        {"no header", [] { food(10); }, "Fd_H 300", kMsgResMissing},
        {"no food", [] { drug(1); }, "", kMsgResMissing},
    };
    expect_failures_change_nothing(cases, [](i16 item) { return Import_Food(item); });
}

}  // namespace
