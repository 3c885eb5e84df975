// A fish or a clutch moving between the tank and an item file changes the two files one after the
// other. A process killed at any write of an export or an import, or whose writes fail at one or
// from one on, leaves the fish (with the clutch she carries) or the clutch, once the tank is
// opened again, in exactly one of the two files: where the move put it when it was told done, and
// after a failed import where it was; the ledger lets it be imported from the item file when it is
// there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "model/disk/fish_records.h"
#include "model/files/ledger_files.h"
#include "model/files/res_scope.h"
#include "model/world.h"
#include "platform/cp932.h"
#include "platform/file.h"
#include "tank/aquarium_state.h"
#include "tank/fish_items.h"
#include "tank/item_export.h"
#include "tank/item_import.h"
#include "tank/pending_move.h"
#include "tank/res_records.h"
#include "tests/common/write_faults.h"
#include "tests/tank/linked_tank.h"
#include "tests/tank/move_fixture.h"
#include "toolbox/memory.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "toolbox/result_codes.h"

using toolbox::Update_Res_File;

namespace {

using namespace move_fixture;
using test_support::ChildEnd;

// One move: its name, the state it starts from, the item file, what it does, whether it moves the
// laid clutch 601 (else a fish: Ann with her clutch, or Bob alone), and the clutches the item file
// holds without the moving one; whether the runs are killed or have their writes fail; the fish.
struct Move {
    const char* name;
    const char* state;
    const char* item;
    bool into_tank;
    bool clutch;
    i16 other_clutches;
    bool killed;
    const char* fish = kAnn;
};

void PrintTo(const Move& move, std::ostream* out) {
    *out << move.name << (move.killed ? " killed" : " failing");
}

// Each move and way of failing runs as a test of its own, side by side with the others.
class InterruptedMoveShard : public InterruptedMove, public ::testing::WithParamInterface<Move> {};

TEST_P(InterruptedMoveShard, KilledOrFailingAtAnyWrite_TheNextOpeningFindsTheFishInOnePlace) {
    const Move& move = GetParam();
    restore(move.state);
    ASSERT_EQ(open_all(), 0);
    const i16 tank_eggs = world().eggs.count();
    i64 writes = 0;
    const auto run = [&](const plat::FileFaults& faults) {
        plat::set_file_faults(faults);
        const i16 e =
            move.into_tank ? import_from(move.item, move.clutch) : export_to(move.item, true);
        writes = plat::file_writes_counted();
        plat::clear_file_faults();
        return e == 0;
    };
    ASSERT_TRUE(run({}));
    ASSERT_GT(writes, 10);
    close_all();
    restore(move.state);
    // After the run: the tank opened again, the individual in exactly one place (Ann's clutch
    // with her) and where the run said, and, when it is in the item file, the ledger letting it
    // be imported from it.
    const auto in_tank_now = [&] {
        return move.clutch ? laid_clutch_in_tank() : fish_named(kAnn) >= 0;
    };
    const auto check = [&](ChildEnd end) {
        ASSERT_EQ(open_all(), 0);
        const bool in_tank = in_tank_now();
        const ItemOnDisk item = on_disk(move.item);
        const bool in_item = move.clutch ? item.clutches > move.other_clutches : item.fish_id != 0;
        EXPECT_NE(in_tank, in_item) << (in_tank ? "in both" : "in neither");
        EXPECT_EQ(world().eggs.count(), tank_eggs + (in_tank ? 1 : 0) - (move.into_tank ? 0 : 1));
        EXPECT_EQ(item.clutches, move.other_clutches + (in_item ? 1 : 0));
        if (end == ChildEnd::Done) {
            EXPECT_EQ(in_tank, move.into_tank) << "done but not moved";
        }
        if (end == ChildEnd::Failed && move.into_tank) {
            EXPECT_FALSE(in_tank) << "the import failed, yet the tank holds it";
        }
        if (in_item && !in_tank) {
            EXPECT_EQ(import_from(move.item, move.clutch), 0) << "the ledger refuses it";
            EXPECT_TRUE(in_tank_now());
        }
        close_all();
        restore(move.state);
    };
    const auto in_child = [&](const plat::FileFaults& faults) {
        return open_all() == 0 && run(faults);
    };
    if (move.killed) {
        test_support::for_each_killed_write(writes, in_child, check);
    } else {
        // A child whose writes fail ends after the move without closing anything, as a kill
        // right after it would.
        test_support::for_each_failing_write(writes, [&](const plat::FileFaults& faults) {
            check(test_support::run_in_child([&] { return in_child(faults); }));
        });
    }
}

// A process that ends right after an import (a crash, before the ledgers' write at
// unregistration) leaves ledgers on disk that know where the individual now lives: the next
// session, before it opens the tank, refuses it from a copy of the item file taken before. Ann
// comes with the clutch she carries; the laid clutch comes alone.
TEST_F(InterruptedMove, AProcessEndedRightAfterAnImport_LeavesLedgersThatRefuseACopyOfTheItemFile) {
    struct Case {
        const char* what;
        const char* state;
        const char* item;
        bool clutch_alone;
    };
    const Case cases[] = {{"fish with clutch", "import", "ann.fsh", false},
                          {"clutch alone", "export-existing", "out.fsh", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restore(c.state);
        fs::copy_file(root_ / c.item, root_ / "copy.fsh", fs::copy_options::overwrite_existing);
        auto [ann, clutch] = ann_and_clutch_in("copy.fsh");
        if (c.clutch_alone) clutch = clutch_in("copy.fsh", on_disk("copy.fsh").last_clutch_id);
        ASSERT_TRUE(clutch);
        ASSERT_EQ(ann.has_value(), !c.clutch_alone);
        ASSERT_EQ(test_support::run_in_child(
                      [&] { return open_all() == 0 && import_from(c.item, c.clutch_alone) == 0; }),
                  ChildEnd::Done);
        const ItemOnDisk left = on_disk(c.item);
        ASSERT_EQ(c.clutch_alone ? left.clutches : left.fish_id, 0);

        open_ledgers();
        if (ann) {
            const disk::Fish_Ledger_Entry* fish = nullptr;
            for (const auto& entry : ledgers_.fish)
                if (entry.key.name == ann->name && entry.key.own_id == ann->own_id) fish = &entry;
            ASSERT_TRUE(fish);
            EXPECT_EQ(fish->exported, 0);
            EXPECT_NE(disk::check_fish_in_ledger(ledgers_.fish, fish->key, ann->condition.health,
                                                 ann->age)
                          .status,
                      0);
        }
        const disk::Egg_Ledger_Entry* eggs = nullptr;
        for (const auto& entry : ledgers_.eggs)
            if (entry.key.name == clutch->name && entry.key.own_id == clutch->own_id) eggs = &entry;
        ASSERT_TRUE(eggs);
        EXPECT_EQ(eggs->exported, 0);
        EXPECT_NE(
            disk::check_egg_in_ledger(ledgers_.eggs, eggs->key, clutch->count, clutch->age).status,
            0);
        close_all();
    }
}

// Memory running out at any one allocation: noting the record of a move fails, or leaves the
// record in the aquarium file.
TEST_F(InterruptedMove, NotingAMove_WithMemoryRunningOut_FailsOrLeavesItsRecord) {
    restore("import");
    PendingMove move;
    move.item_fish = static_cast<u16>(on_disk("ann.fsh").fish_id);
    move.item_path = (root_ / "ann.fsh").string();
    ASSERT_EQ(New_Move_Token(move), 0);
    // Until a noting comes to its end with no allocation failing.
    for (long after = 0;; ++after) {
        SCOPED_TRACE(testing::Message() << "allocation " << after);
        ASSERT_LT(after, 20000);
        restore("import");
        ASSERT_EQ(open_all(), 0);
        i16 id = 0;
        toolbox::pool().fail_after(after);
        const i16 e = Note_Pending_Move(move, id);
        const bool failed = !toolbox::pool().failure_pending();
        toolbox::pool().fail_after(-1);
        const i16 records = [] {
            CurrentResFile current(Aquarium_File());
            return Count_Cur_File_Res(Four_CC("MvPd"));
        }();
        EXPECT_EQ(records, e == 0 ? 1 : 0) << "code " << e;
        close_all();
        if (!failed) {
            EXPECT_EQ(e, 0);
            break;
        }
    }
}

// An opening registers the tank's fish and clutches in the ledgers, each under the name of its
// header. Memory running out at any allocation of an opening leaves every entry the ledgers held
// with its species and header name, and adds none without them.
TEST_F(InterruptedMove, AnOpeningRunningOutOfMemoryAtAnyAllocation_KeepsTheLedgerEntriesWhole) {
    restore("export-new");
    ASSERT_EQ(open_all(), 0);
    ASSERT_EQ(files::Write_Ledgers(ledgers_, true, true), 0);
    // Each entry: whose it is and the name of its header.
    const auto entries = [&] {
        std::vector<std::string> out;
        const auto add = [&](const auto& entry) {
            out.push_back(
                std::to_string(entry.key.species) + " " + std::string(entry.key.name.view()) + " " +
                std::to_string(entry.key.own_id) + " " + std::string(entry.header_name.view()));
        };
        for (const auto& entry : ledgers_.fish) add(entry);
        for (const auto& entry : ledgers_.eggs) add(entry);
        return out;
    };
    const std::vector<std::string> registered = entries();
    ASSERT_GE(registered.size(), 2u);
    close_all();
    keep("registered");
    // Until an opening comes to its end with no allocation failing.
    for (long after = 0;; ++after) {
        SCOPED_TRACE(testing::Message() << "allocation " << after);
        ASSERT_LT(after, 20000);
        restore("registered");
        const auto [e, failed] = open_all_failing_after(after);
        EXPECT_EQ(entries(), registered) << "code " << e;
        close_all();
        if (HasFailure()) return;
        if (!failed) break;
    }
}

// The record of a move keeps the item file's path as the file system names it: an import from a
// folder "Müller" of a file "出力 ü.fsh" (characters code page 932 lacks) that a kill interrupts
// between its two files is finished by the next opening, the fish in one place.
TEST_F(InterruptedMove, TheMovesRecordKeepsTheItemFilesPathAsTheFileSystemNamesIt) {
    const std::string item = "Müller/出力 ü.fsh";
    const auto put_back = [&] {
        restore("import");
        fs::create_directories(root_ / "Müller");
        fs::rename(root_ / "ann.fsh", root_ / item);
    };
    put_back();
    ASSERT_EQ(open_all(), 0);
    i64 writes = 0;
    const auto run = [&](const plat::FileFaults& faults) {
        plat::set_file_faults(faults);
        const i16 e = import_from(item, false);
        writes = plat::file_writes_counted();
        plat::clear_file_faults();
        return e == 0;
    };
    ASSERT_TRUE(run({}));
    close_all();
    put_back();
    const std::string stored = (root_ / item).string();
    int interrupted = 0;
    test_support::for_each_killed_write(
        writes, [&](const plat::FileFaults& faults) { return open_all() == 0 && run(faults); },
        [&](ChildEnd) {
            for (const std::string& path : moves_recorded_in(tank_)) {
                EXPECT_EQ(path, stored);
                ++interrupted;
            }
            ASSERT_EQ(open_all(), 0);
            EXPECT_NE(fish_named(kAnn) >= 0, on_disk(item).fish_id != 0) << "in both or neither";
            close_all();
            put_back();
        });
    EXPECT_GT(interrupted, 0) << "no kill fell between the two files' commits";
}

// Ann (with her clutch) moves out into an item file and back in through folders of any name. The
// ledgers keep a place code page 932 can hold as that code page's bytes of the file's name (fish)
// or path (clutch); a place holding characters it lacks, which the ledgers only show, keeps the
// others readable with a '?' for each of those.
TEST_F(InterruptedMove, AFishMovesOutAndBackThroughFoldersOfAnyName_TheLedgerShowsWhereSheIs) {
    struct Case {
        const char* item;
        const char* fish_place;  // the ledger's places, as code page 932 bytes of UTF-8 text
        const char* clutch_place;
    };
    for (const Case& c : {Case{"水槽/出力.fsh", "出力.fsh", "水槽/出力.fsh"},
                          Case{"Müller/出力 ü.fsh", "出力 ?.fsh", "M?ller/出力 ?.fsh"},
                          Case{"Téléchargements/ann.fsh", "ann.fsh", "T?l?chargements/ann.fsh"}}) {
        SCOPED_TRACE(c.item);
        restore("export-new");
        fs::create_directories((root_ / c.item).parent_path());
        ASSERT_EQ(open_all(), 0);
        const auto ann = world().fish[fish_named(kAnn)];
        const auto clutch = world().eggs[world().fish[fish_named(kAnn)].pregnancy.carried_egg];
        ASSERT_EQ(export_to(c.item, true), 0);
        EXPECT_LT(fish_named(kAnn), 0);
        const disk::Fish_Ledger_Entry* fish = nullptr;
        for (const auto& entry : ledgers_.fish)
            if (entry.key.own_id == ann.own_id) fish = &entry;
        const disk::Egg_Ledger_Entry* eggs = nullptr;
        for (const auto& entry : ledgers_.eggs)
            if (entry.key.own_id == clutch.own_id) eggs = &entry;
        ASSERT_TRUE(fish && eggs);
        EXPECT_EQ(fish->exported, 1);
        EXPECT_EQ(fish->place.view(), *plat::utf8_to_cp932(c.fish_place));
        EXPECT_EQ(eggs->place.view(), *plat::utf8_to_cp932((root_ / c.clutch_place).string()));
        close_all();
        EXPECT_NE(on_disk(c.item).fish_id, 0);

        ASSERT_EQ(open_all(), 0);
        EXPECT_EQ(import_from(c.item, false), 0);
        EXPECT_GE(fish_named(kAnn), 0);
        close_all();
        EXPECT_EQ(on_disk(c.item).fish_id, 0);
    }
}

// A move whose record could not find its item file again (the absolute path of a relative one,
// from a deep folder, is too long to be opened) is refused before anything moves, with the code
// of a file name that cannot be used, and leaves the tank and the item file byte for byte as they
// were: an import, an export into an existing file, an export into a new one.
TEST_F(InterruptedMove, AMoveItsRecordCannotName_IsRefusedAndChangesNoFile) {
    const fs::path deep = root_ / std::string(150, 'd') / std::string(150, 'e');
    ASSERT_GT((deep / "ann.fsh").string().size(), toolbox::kMaxPathLength);
    const fs::path folder = fs::current_path();
    struct Case {
        const char* what;
        const char* state;
        const char* item;  // beside the tank in the state, moved into the deep folder
        bool import;
    };
    for (const Case& c : {Case{"import", "import", "ann.fsh", true},
                          Case{"export into an existing file", "export-existing", "out.fsh", false},
                          Case{"export into a new file", "export-new", "", false}}) {
        SCOPED_TRACE(c.what);
        restore(c.state);
        fs::remove_all(root_ / std::string(150, 'd'));
        fs::create_directories(deep);
        const std::string item = *c.item ? c.item : "new.fsh";
        if (*c.item) fs::rename(root_ / item, deep / item);
        ASSERT_EQ(open_all(), 0);
        // The opening's own records stored first: from here on, only the move writes the file.
        ASSERT_EQ(Update_Res_File(Aquarium_File()), 1);
        Get_Res_Error();
        const auto tank_bytes = plat::read_file_bytes(tank_);
        const auto item_bytes = plat::read_file_bytes((deep / item).string());
        fs::current_path(deep);
        i16 e = 0;
        if (c.import) {
            const i16 id = on_disk((deep / item).string()).fish_id;
            const i16 file = Open_Res_File(std::string_view(item));
            Use_Res_File(engine_);
            i16 new_id = 0;
            e = Import_Fish_From_File(id, file, new_id);
            Close_Res_File(file);
            Get_Res_Error();
        } else {
            Set_Import_Path(item);
            e = Export_To_Item_File(true, fish_named(kAnn), item, {}).outcome.status;
        }
        fs::current_path(folder);
        EXPECT_EQ(e, toolbox::kCodeBadFileName);
        EXPECT_EQ(plat::read_file_bytes(tank_), tank_bytes) << "the tank was written";
        EXPECT_EQ(plat::read_file_bytes((deep / item).string()), item_bytes)
            << "the item file was written";
        EXPECT_EQ(fs::directory_iterator(deep) == fs::directory_iterator(), !*c.item)
            << "a file was left in the item file's folder";
        EXPECT_EQ(fish_named(kAnn) >= 0, !c.import) << "Ann moved";
        close_all();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shards, InterruptedMoveShard,
    ::testing::Values(Move{"exportnew", "export-new", "out.fsh", false, false, 0, true},
                      Move{"exportnew", "export-new", "out.fsh", false, false, 0, false},
                      Move{"exportexisting", "export-existing", "out.fsh", false, false, 1, true},
                      Move{"exportexisting", "export-existing", "out.fsh", false, false, 1, false},
                      Move{"import", "import", "ann.fsh", true, false, 0, true},
                      Move{"import", "import", "ann.fsh", true, false, 0, false},
                      // The clutch that the existing file took in.
                      Move{"clutchimport", "export-existing", "out.fsh", true, true, 0, true},
                      Move{"clutchimport", "export-existing", "out.fsh", true, true, 0, false}),
    [](const ::testing::TestParamInfo<Move>& info) {
        return std::string(info.param.name) + (info.param.killed ? "_Killed" : "_WritesFailing");
    });

// The opening that finishes a move a kill left between the two files' commits may itself fail at
// any write, or run out of memory: it then fails and leaves the move for the next opening, or
// finishes it. Once the tank is opened again without faults, the fish (with the clutch she
// carries, if any) or the clutch is in exactly one place, and the ledger lets it be imported from
// the item file when it is there.
// Each move is cut by the latest kill that leaves its record and the individual in both files.
class FinishingShard : public InterruptedMove, public ::testing::WithParamInterface<Move> {};

TEST_P(FinishingShard, AnOpeningFinishingAMoveWithAWriteFailing_LeavesItInOnePlace) {
    const Move& move = GetParam();
    moving_ = move.fish;
    const auto in_tank_now = [&] {
        return move.clutch ? laid_clutch_in_tank() : fish_named(moving_) >= 0;
    };
    const auto in_item_now = [&] {
        const ItemOnDisk item = on_disk(move.item);
        return move.clutch ? item.clutches > move.other_clutches : item.fish_id != 0;
    };
    i64 writes = 0;
    const auto run = [&](const plat::FileFaults& faults) {
        if (open_all() != 0) return false;
        plat::set_file_faults(faults);
        const i16 e = move.into_tank ? import_from(move.item, move.clutch)
                                     : export_to(move.item, !move.clutch);
        writes = plat::file_writes_counted();
        plat::clear_file_faults();
        return e == 0;
    };
    // Whether the aquarium file on disk holds the individual as it did before the move.
    restore(move.state);
    const std::string tank_name = fs::path(tank_).filename().string();
    const ItemOnDisk before = on_disk(tank_name);
    const auto tank_holds_on_disk = [&] {
        const ItemOnDisk tank = on_disk(tank_name);
        return move.clutch ? tank.clutches == before.clutches + (move.into_tank ? 1 : 0)
                           : tank.fish_id != 0;
    };
    // The individual's entries in the ledger file on disk: its species, header name and
    // whether it is marked exported.
    const auto exported_on_disk = [&] {
        const files::Ledgers stored = ledgers_on_disk("ledger.ljn");
        std::vector<std::string> entries;
        const auto add = [&](const auto& entry) {
            entries.push_back(std::to_string(entry.key.species) + " " +
                              std::string(entry.header_name.view()) +
                              (entry.exported == 1 ? " exported" : " in a tank"));
        };
        if (move.clutch) {
            for (const auto& entry : stored.eggs)
                if (entry.key.own_id == kLaidClutch) add(entry);
        } else {
            for (const auto& entry : stored.fish)
                if (entry.key.name.view() == moving_) add(entry);
        }
        return entries;
    };
    ASSERT_TRUE(run({}));
    close_all();
    // An export told done has its entry, under the individual's header name, in the ledger.
    const std::vector<std::string> exported_whole =
        move.into_tank ? std::vector<std::string>{} : exported_on_disk();
    if (!move.into_tank) {
        ASSERT_EQ(exported_whole.size(), 1u);
    }
    // The latest kill that leaves the record, the individual in the item file and in the
    // aquarium file: for an export, before the aquarium file lets it go.
    const std::string cut = std::string("cut-") + move.name;
    for (i64 at = writes - 1; at >= 0 && !fs::exists(root_ / cut); --at) {
        restore(move.state);
        plat::FileFaults faults;
        faults.end_process_at_write = at;
        test_support::run_in_child([&] { return run(faults); });
        if (!moves_recorded_in(tank_).empty() && in_item_now() && tank_holds_on_disk()) keep(cut);
    }
    ASSERT_TRUE(fs::exists(root_ / cut)) << "no kill left the move half-way";

    // An item file that is there but does not open keeps the move for a later opening: the tank
    // opens, and the record stays.
    restore(cut);
    std::ofstream(root_ / move.item, std::ios::trunc) << "not a resource file";
    EXPECT_EQ(open_all(), 0);
    close_all();
    EXPECT_FALSE(moves_recorded_in(tank_).empty()) << "the move was forgotten";
    if (!move.into_tank) {
        // So do ledger files that cannot be written: an export is finished only once the
        // ledger on disk holds it.
        restore(cut);
        for (const char* name : {"global.bin", "ledger.ljn"})
            std::ofstream(root_ / name, std::ios::trunc) << "not a resource file";
        EXPECT_NE(open_all(), 0);
        close_all();
        EXPECT_FALSE(moves_recorded_in(tank_).empty()) << "finished without its ledger";
    }

    // Once the tank is opened without faults: the individual in exactly one place, and the
    // ledger letting it be imported from the item file when it is there.
    const auto opens_in_one_place = [&] {
        ASSERT_EQ(open_all(), 0);
        const bool in_tank = in_tank_now();
        const bool in_item = in_item_now();
        EXPECT_NE(in_tank, in_item) << (in_tank ? "in both" : "in neither");
        if (in_item && !in_tank) {
            EXPECT_EQ(import_from(move.item, move.clutch), 0) << "the ledger refuses it";
            EXPECT_TRUE(in_tank_now());
        }
        close_all();
    };
    restore(cut);
    const i64 opening = test_support::count_writes([&] { EXPECT_EQ(open_all(), 0); });
    close_all();
    ASSERT_GT(opening, 0);
    if (!move.into_tank) {
        // The opening that finished an export wrote the ledger: it holds the individual as
        // exported on disk, as the export told done would have left it.
        EXPECT_EQ(exported_on_disk(), exported_whole)
            << "the ledger on disk does not hold the export";
    }
    test_support::for_each_failing_write(opening, [&](const plat::FileFaults& faults) {
        restore(cut);
        test_support::run_in_child([&] {
            plat::set_file_faults(faults);
            return open_all() == 0;
        });
        opens_in_one_place();
    });

    // Memory running out at any one allocation of the opening, until an opening makes them all:
    // the opening fails and keeps the record, or finishes the move. A record that could not be
    // loaded is no sign that the move was done.
    for (long after = 0;; ++after) {
        SCOPED_TRACE(testing::Message() << "allocation " << after);
        ASSERT_LT(after, 20000);
        restore(cut);
        const auto [e, failed] = open_all_failing_after(after);
        close_all();
        const bool settled = moves_recorded_in(tank_).empty();
        if (e == 0) {
            EXPECT_TRUE(settled) << "opened with the move not finished";
        }
        if (settled && !move.into_tank) {
            EXPECT_EQ(exported_on_disk(), exported_whole)
                << "the ledger on disk does not hold the export";
        }
        opens_in_one_place();
        if (!failed) {
            EXPECT_EQ(e, 0);
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shards, FinishingShard,
    ::testing::Values(Move{"import", "import", "ann.fsh", true, false, 0, false},
                      Move{"clutchimport", "export-existing", "out.fsh", true, true, 0, false},
                      Move{"export", "export-new", "out.fsh", false, false, 0, false},
                      Move{"clutchexport", "export-new", "out.fsh", false, true, 0, false},
                      Move{"bobexport", "export-new", "out.fsh", false, false, 0, false, "Bob"}),
    [](const ::testing::TestParamInfo<Move>& info) { return std::string(info.param.name); });

}  // namespace
