// The record of an interrupted move is read from the aquarium file, which may come from anyone: a
// record the engine cannot prove it wrote (its token is not in the item file it names) changes
// no file. Whatever the records say, the tank opens, every other file is left byte for byte as it
// was, and every fish stays in exactly one place; an import interrupted between its two files is
// finished whatever folder the next opening runs from.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/file.h"
#include "platform/file_lock.h"
#include "tank/pending_move.h"
#include "tests/common/move_record_bytes.h"
#include "tests/common/write_faults.h"
#include "tests/tank/answering_host.h"
#include "tests/tank/move_fixture.h"
#include "tests/toolbox/res_fixture.h"
#include "toolbox/bytes.h"
#include "toolbox/result_codes.h"

namespace {

using namespace move_fixture;
using test_support::ChildEnd;

constexpr i16 kNoteMoveUnproven = 3024;
constexpr Res_Type kMoveType = Four_CC("MvPd");
constexpr u16 kAnnInLinkedTank = 500;

using Individual = test_support::MovedIndividual;

std::vector<u8> record(i16 direction, const Individual& who, const std::string& path,
                       std::optional<std::array<u8, 16>> token = std::array<u8, 16>{7, 7, 7}) {
    return test_support::move_record_bytes(direction, who, path, token);
}

// A move's token is what a record proves itself by: each move draws sixteen bytes of its own,
// every byte drawn (over eight moves no byte stays the same).
TEST(MoveToken, EachMoveDrawsSixteenBytesOfItsOwn) {
    std::vector<std::array<u8, 16>> drawn;
    for (int i = 0; i < 8; ++i) {
        PendingMove move;
        ASSERT_EQ(New_Move_Token(move), 0);
        ASSERT_TRUE(move.token);
        drawn.push_back(*move.token);
    }
    EXPECT_EQ(std::set(drawn.begin(), drawn.end()).size(), drawn.size());
    for (std::size_t at = 0; at < 16; ++at) {
        EXPECT_FALSE(
            std::ranges::all_of(drawn, [&](const auto& t) { return t[at] == drawn[0][at]; }))
            << "byte " << at << " is the same in every token";
    }
}

class MoveRecord : public InterruptedMove {
  protected:
    // Adds the records to the aquarium file on disk, as a stranger's editor would.
    void write_records(const std::vector<std::vector<u8>>& records) {
        const i16 previous = Get_Cur_Res_File();
        const i16 file = Open_Res_File(std::string_view(tank_));
        ASSERT_GT(file, 0);
        Use_Res_File(file);
        for (const auto& bytes : records) {
            const u8 no_name[1] = {0};
            ASSERT_EQ(toolbox::Add_Res_To_File(files::new_handle_of(bytes), kMoveType,
                                               toolbox::New_Res_Id(kMoveType), no_name, file),
                      0);
        }
        Close_Res_File(file);
        ASSERT_EQ(Get_Res_Error(), 0);
        Use_Res_File(previous);
    }
    i16 records_in_tank() {
        const i16 previous = Get_Cur_Res_File();
        const i16 file = Open_Res_File(std::string_view(tank_));
        Use_Res_File(file);
        const i16 count = Count_Cur_File_Res(kMoveType);
        Close_Res_File(file);
        Get_Res_Error();
        Use_Res_File(previous);
        return count;
    }
    // Every regular file under the test folder but the tank and the kept states, with its bytes.
    std::map<std::string, std::vector<u8>> other_files() {
        std::map<std::string, std::vector<u8>> out;
        for (const char* name : {"ann.fsh", "victim.lmn", "global.bin", "ledger.ljn", "old.fsh",
                                 "notes.txt", "sub/ann.fsh"}) {
            if (fs::is_regular_file(root_ / name))
                out[name] = *plat::read_file_bytes((root_ / name).string());
        }
        out["engine"] = *plat::read_file_bytes(toolbox::Get_Res_File_Path(engine_));
        return out;
    }

    // Takes the version record of its fish type out of the item file `name`.
    void drop_version_record(const std::string& name) {
        const i16 file = Open_Res_File(std::string_view((root_ / name).string()));
        ASSERT_GT(file, 0);
        {
            CurrentResFile current(file);
            i16 id = 0;
            {
                files::LoadedRes type;
                ASSERT_EQ(toolbox::Load_Cur_File_Res_By_Index(type.out(), Four_CC("FsTI"), 1), 0);
                toolbox::Get_Res_Id(&id, type.get());
            }
            toolbox::ResTransaction change(file);
            ASSERT_EQ(toolbox::Remove_Res_By_Id_No_Update(id, Four_CC("FiVe"), file), 0);
            ASSERT_TRUE(change.commit());
        }
        Close_Res_File(file);
        ASSERT_EQ(Get_Res_Error(), 0);
    }

    // Imports the moving fish, or the item file's last clutch, from the item file `item` of the
    // state `state` in child processes killed at one write after another, from the last one back,
    // until a kill leaves the record of the move with the individual in the aquarium file and still
    // in the item file: whether one did. The files are left so.
    bool interrupt_import(const std::string& state, const std::string& item, bool clutch) {
        i64 writes = 0;
        const auto run = [&](const plat::FileFaults& faults) {
            if (open_all() != 0) return false;
            plat::set_file_faults(faults);
            const bool done = import_from(item, clutch) == 0;
            writes = plat::file_writes_counted();
            plat::clear_file_faults();
            return done;
        };
        restore(state);
        const std::string tank_name = fs::path(tank_).filename().string();
        const ItemOnDisk tank_before = on_disk(tank_name);
        const ItemOnDisk item_before = on_disk(item);
        EXPECT_TRUE(run({}));
        close_all();
        for (i64 at = writes - 1; at >= 0; --at) {
            restore(state);
            plat::FileFaults faults;
            faults.end_process_at_write = at;
            test_support::run_in_child([&] { return run(faults); });
            const ItemOnDisk in_tank = on_disk(tank_name);
            const ItemOnDisk in_item = on_disk(item);
            const bool in_both = clutch ? in_tank.clutches > tank_before.clutches &&
                                              in_item.clutches == item_before.clutches
                                        : in_tank.fish_id != 0 && in_item.fish_id != 0;
            if (in_both && records_in_tank() > 0) return true;
        }
        return false;
    }
};

// Each hostile record (or set of records), opened on the tank of the import's state: the tank
// opens; the engine's files, the ledgers, the other tank and the item files are byte for byte
// what an opening without the records leaves; Ann stays in her item file alone; a record that
// proves nothing is dropped, with note 3024 when it named an individual that is there; one whose
// file cannot be reached now is kept for a later opening.
TEST_F(MoveRecord, HostileRecords_ChangeNoOtherFile_AndTheTankOpens) {
    restore("import");
    fs::copy_file(root_ / "export-new" / "tank.lmn", root_ / "victim.lmn");
    const Individual ann{static_cast<u16>(on_disk("ann.fsh").fish_id),
                         ann_and_clutch_in("ann.fsh").first->own_id, kAnn};
    const Individual ann_in_victim{kAnnInLinkedTank, ann.own_id, kAnn};
    ASSERT_NE(ann.item_fish, 0);
    ASSERT_NE(on_disk("victim.lmn").fish_id, 0);
    fs::create_directories(root_ / "sub");
    fs::create_directories(root_ / "folder.fsh");
    ASSERT_EQ(mkfifo((root_ / "pipe.fsh").c_str(), 0600), 0);
    std::ofstream(root_ / "notes.txt") << "a keeper's notes\n";
    {
        // An old-format file holding Ann's record under her id: opening it would convert it.
        const auto held = ann_and_clutch_in("ann.fsh").first;
        const restest::Bytes image = restest::old_format_image(
            {{disk::Fish_Info_Record::kType, ann.item_fish, "", disk::pack(*held)}}, false);
        std::ofstream(root_ / "old.fsh", std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()),
                   static_cast<std::streamsize>(image.size()));
    }
    const auto at = [&](const std::string& name) { return (root_ / name).string(); };
    const std::string cp932_ann = *plat::utf8_to_cp932(at("ann.fsh"));
    const std::string engine_path = toolbox::Get_Res_File_Path(engine_);
    keep("hostile");
    fs::copy_file(root_ / "victim.lmn", root_ / "hostile" / "victim.lmn");

    // What an opening without a record leaves.
    ASSERT_EQ(open_all(), 0);
    close_all();
    const auto untouched = other_files();
    ASSERT_EQ(untouched.at("ann.fsh"), *plat::read_file_bytes(at("hostile/ann.fsh")));

    struct Case {
        const char* what;
        std::vector<std::vector<u8>> records;
        i16 kept;    // records left for a later opening
        bool noted;  // note 3024 shown
    };
    const std::vector<u8> wrong_token = record(3, ann, cp932_ann);
    const std::vector<Case> cases = {
        {"another tank", {record(3, ann_in_victim, at("victim.lmn"))}, 0, true},
        {"another tank, older version", {record(1, ann_in_victim, at("victim.lmn"), {})}, 0, true},
        {"another tank, export", {record(4, ann_in_victim, at("victim.lmn"))}, 0, true},
        {"the engine's file", {record(3, ann, engine_path)}, 0, true},
        {"the ledger", {record(3, ann, at("ledger.ljn"))}, 0, true},
        {"the global data file", {record(3, ann, at("global.bin"))}, 0, true},
        {"the tank itself", {record(3, ann, tank_)}, 0, true},
        {"a relative path", {record(3, ann, "ann.fsh")}, 0, true},
        {"a relative path, older version", {record(1, ann, "ann.fsh", {})}, 0, true},
        {"..", {record(3, ann, *plat::utf8_to_cp932(at("sub/../ann.fsh")))}, 0, true},
        {"a 300-byte path",
         {record(3, ann, at("") + std::string(300 - at("").size() - 4, 'a') + ".fsh")},
         0,
         true},
        {"a 260-byte path",
         {record(3, ann, at("") + std::string(260 - at("").size() - 4, 'a') + ".fsh")},
         0,
         true},
        {"an import's missing file by a path of 259 bytes, the longest",
         {record(3, ann, at("") + std::string(259 - at("").size() - 4, 'a') + ".fsh")},
         1,
         false},
        {"a FIFO", {record(3, ann, at("pipe.fsh"))}, 1, false},
        {"a folder", {record(3, ann, at("folder.fsh"))}, 1, false},
        {"a device", {record(3, ann, "/dev/zero")}, 1, false},
        {"a text file", {record(3, ann, at("notes.txt"))}, 1, false},
        {"an old-format file", {record(3, ann, at("old.fsh"))}, 1, false},
        {"an import's missing file", {record(3, ann, at("gone.fsh"))}, 1, false},
        {"an export's missing file", {record(4, ann, at("gone.fsh"))}, 0, false},
        {"a truncated record",
         {std::vector<u8>(wrong_token.begin(), wrong_token.begin() + 20)},
         0,
         true},
        {"a record with a path only",
         {std::vector<u8>(wrong_token.begin(), wrong_token.begin() + 64)},
         0,
         true},
        {"an unknown direction", {record(9, ann, cp932_ann)}, 0, true},
        {"another tank, this version", {record(5, ann_in_victim, at("victim.lmn"))}, 0, true},
        {"another tank, export, this version",
         {record(6, ann_in_victim, at("victim.lmn"))},
         0,
         true},
        {"a relative path, this version", {record(5, ann, "ann.fsh")}, 0, true},
        {".., this version", {record(5, ann, at("sub/../ann.fsh"))}, 0, true},
        {"a FIFO, this version", {record(5, ann, at("pipe.fsh"))}, 1, false},
        {"an export's missing file, this version", {record(6, ann, at("gone.fsh"))}, 0, false},
        {"another token, this version", {record(5, ann, at("ann.fsh"))}, 0, true},
        {"another token", {wrong_token}, 0, true},
        {"an older version's record", {record(1, ann, cp932_ann, {})}, 0, true},
        {"a fish that is not there", {record(3, {999, ann.own_id, kAnn}, cp932_ann)}, 0, false},
        {"two records", {wrong_token, record(3, ann_in_victim, at("victim.lmn"))}, 0, true},
        {"300 records", std::vector<std::vector<u8>>(300, wrong_token), 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restore("hostile");
        write_records(c.records);
        AnsweringHost host;
        const fs::path folder = fs::current_path();
        fs::current_path(root_);  // where a relative path would lead
        const i16 opened = open_all();
        fs::current_path(folder);
        EXPECT_EQ(opened, 0);
        EXPECT_LT(fish_named(kAnn), 0) << "Ann moved into the tank";
        close_all();
        EXPECT_EQ(other_files(), untouched);
        EXPECT_EQ(records_in_tank(), c.kept);
        EXPECT_EQ(std::ranges::count(host.shown, kNoteMoveUnproven, &ShownAlert::alert),
                  c.noted ? 1 : 0);
    }
}

// An item file keeps one token per individual: a later move's token takes the place of an
// earlier one, and a record of the earlier move, replayed into the tank, proves nothing.
TEST_F(MoveRecord, ARecordOfAMoveWhoseTokenWasReplaced_ChangesNothing) {
    restore("import");
    const auto held = ann_and_clutch_in("ann.fsh").first;
    ASSERT_TRUE(held);
    const Individual ann{static_cast<u16>(on_disk("ann.fsh").fish_id), held->own_id, kAnn};
    const std::string item_path = (root_ / "ann.fsh").string();
    std::array<u8, 16> replaced{};
    {
        const i16 item = Open_Res_File(std::string_view(item_path));
        ASSERT_GT(item, 0);
        for (int move = 0; move < 2; ++move) {
            PendingMove m;
            m.item_fish = ann.item_fish;
            m.own_id = ann.own_id;
            m.name = held->name;
            ASSERT_EQ(New_Move_Token(m), 0);
            toolbox::ResTransaction token(item);
            ASSERT_EQ(Put_Move_Token(m, item), 0);
            ASSERT_TRUE(token.commit());
            if (move == 0) replaced = *m.token;
        }
        Close_Res_File(item);
        ASSERT_EQ(Get_Res_Error(), 0);
    }
    const auto item_before = plat::read_file_bytes(item_path);
    write_records({record(3, ann, *plat::utf8_to_cp932(item_path), replaced)});
    AnsweringHost host;
    ASSERT_EQ(open_all(), 0);
    EXPECT_LT(fish_named(kAnn), 0) << "Ann moved into the tank";
    close_all();
    EXPECT_EQ(plat::read_file_bytes(item_path), item_before);
    EXPECT_EQ(on_disk("ann.fsh").fish_id, ann.item_fish) << "Ann left her item file";
    EXPECT_EQ(records_in_tank(), 0);
    // The note's own text says all: no "unexpected error" number beside it.
    EXPECT_EQ(std::ranges::count(host.shown, ShownAlert{kNoteMoveUnproven, toolbox::kCodeNoDetail}),
              1);
}

// An import from a relative path killed between its two files' commits, the tank then opened
// from another folder: the opening takes Ann out of the item file, and she lives in the tank
// alone.
TEST_F(MoveRecord, AnImportInterruptedBetweenItsFiles_IsFinishedFromAnotherFolder) {
    const fs::path folder = fs::current_path();
    const auto import_relative = [&](const plat::FileFaults& faults) {
        fs::current_path(root_);
        if (open_all() != 0) return false;
        const i16 ann = on_disk("ann.fsh").fish_id;
        const i16 item = Open_Res_File(std::string_view("ann.fsh"));
        Use_Res_File(engine_);
        i16 new_id = 0;
        plat::set_file_faults(faults);
        const i16 e = Import_Fish_From_File(ann, item, new_id);
        Close_Res_File(item);
        Get_Res_Error();
        return e == 0;
    };
    restore("import");
    const i64 writes = test_support::count_writes([&] { ASSERT_TRUE(import_relative({})); });
    fs::current_path(folder);
    close_all();
    // The latest kill that leaves Ann in both files, with the record of her move.
    bool interrupted = false;
    for (i64 at = writes - 1; at >= 0 && !interrupted; --at) {
        restore("import");
        plat::FileFaults faults;
        faults.end_process_at_write = at;
        ASSERT_EQ(test_support::run_in_child([&] { return import_relative(faults); }),
                  ChildEnd::Killed);
        const std::string tank_name = fs::path(tank_).filename().string();
        interrupted = records_in_tank() > 0 && on_disk(tank_name).fish_id != 0 &&
                      on_disk("ann.fsh").fish_id != 0;
    }
    ASSERT_TRUE(interrupted) << "no kill left the move half-way";
    fs::create_directories(root_ / "elsewhere");
    fs::current_path(root_ / "elsewhere");
    const i16 opened = open_all();
    fs::current_path(folder);
    ASSERT_EQ(opened, 0);
    EXPECT_GE(fish_named(kAnn), 0);
    close_all();
    EXPECT_EQ(on_disk("ann.fsh").fish_id, 0) << "Ann is in both files";
    EXPECT_EQ(records_in_tank(), 0);
}

// An import interrupted between its two files by an engine that kept the item file's path in code
// page 932 (directions 3 and 4) is still finished by the next opening: the record's path is read
// in that code page, here a folder named in Japanese whose UTF-8 bytes name no file.
TEST_F(MoveRecord, AnInterruptedMoveRecordedByAnOlderVersion_IsFinished) {
    ASSERT_TRUE(interrupt_import("import", "ann.fsh", false)) << "no kill left the move half-way";
    fs::create_directories(root_ / "水槽");
    fs::rename(root_ / "ann.fsh", root_ / "水槽" / "ann.fsh");
    const std::string older_path = *plat::utf8_to_cp932((root_ / "水槽" / "ann.fsh").string());
    {
        const i16 previous = Get_Cur_Res_File();
        const i16 file = Open_Res_File(std::string_view(tank_));
        ASSERT_GT(file, 0);
        Use_Res_File(file);
        ASSERT_EQ(Count_Cur_File_Res(kMoveType), 1);
        std::vector<u8> bytes;
        i16 id = 0;
        {
            files::LoadedRes res;
            ASSERT_EQ(toolbox::Load_Cur_File_Res_By_Index(res.out(), kMoveType, 1), 0);
            toolbox::Get_Res_Id(&id, res.get());
            const auto held = res.bytes();
            bytes.assign(held.begin(), held.begin() + 64);  // the fixed part and the token
        }
        ASSERT_EQ(bytes[0], 5) << "the engine wrote a record of another version";
        bytes[0] = 3;
        bytes.insert(bytes.end(), older_path.begin(), older_path.end());
        toolbox::ResTransaction change(file);
        ASSERT_EQ(toolbox::Remove_Res_By_Id_No_Update(id, kMoveType, file), 0);
        const u8 no_name[1] = {0};
        ASSERT_EQ(
            toolbox::Add_Res_To_File(files::new_handle_of(bytes), kMoveType, id, no_name, file), 0);
        ASSERT_TRUE(change.commit());
        Close_Res_File(file);
        ASSERT_EQ(Get_Res_Error(), 0);
        Use_Res_File(previous);
    }
    AnsweringHost host;
    ASSERT_EQ(open_all(), 0);
    EXPECT_GE(fish_named(kAnn), 0);
    close_all();
    EXPECT_EQ(on_disk("水槽/ann.fsh").fish_id, 0) << "Ann is in both files";
    EXPECT_EQ(records_in_tank(), 0);
    EXPECT_EQ(std::ranges::count(host.shown, kNoteMoveUnproven, &ShownAlert::alert), 0);
}

// An item file holds the tokens of several individuals: a move of one of them that a kill
// interrupted between the two files' commits is still proven, and finished, at the next opening
// when a move of another individual (from another tank) put its token into the file meanwhile.
// The item file holds Bob and the laid clutch 601; each in turn is the one whose import is
// interrupted, the other the one whose token comes after.
TEST_F(MoveRecord, AnInterruptedMoveStaysProven_WhenAnotherIndividualsTokenJoinsTheFile) {
    restore("export-existing");
    moving_ = "Bob";
    // Bob's id in the item file is not the clutch's: a file holding a fish record of the clutch's
    // id is open while he is exported.
    const i16 clutch_id = on_disk("out.fsh").last_clutch_id;
    const std::string taken = (root_ / "taken.rsrc").string();
    Create_Res_File(std::string_view(taken));
    const i16 taken_file = Open_Res_File(std::string_view(taken));
    ASSERT_GT(taken_file, 0);
    const u8 no_name[1] = {0};
    ASSERT_EQ(
        toolbox::Add_Res_To_File(files::new_handle_of(std::vector<u8>(4)),
                                 disk::Fish_Info_Record::kType, clutch_id, no_name, taken_file),
        0);
    ASSERT_EQ(open_all(), 0);
    ASSERT_EQ(export_to("out.fsh", true), 0);
    close_all();
    Close_Res_File(taken_file);
    keep("shared");
    const ItemOnDisk shared = on_disk("out.fsh");
    ASSERT_EQ(shared.clutches, 1);
    ASSERT_NE(shared.fish_id, 0);
    ASSERT_NE(shared.fish_id, shared.last_clutch_id);
    const std::string item_path = (root_ / "out.fsh").string();
    struct Case {
        const char* what;
        bool clutch_interrupted;
    };
    for (const Case& c : {Case{"Bob's import, then the clutch's token", false},
                          Case{"the clutch's import, then Bob's token", true}}) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(interrupt_import("shared", "out.fsh", c.clutch_interrupted))
            << "no kill left the move half-way";
        {
            PendingMove other;
            if (c.clutch_interrupted) {
                other.item_fish = static_cast<u16>(shared.fish_id);
            } else {
                other.item_clutch = static_cast<u16>(shared.last_clutch_id);
            }
            ASSERT_EQ(New_Move_Token(other), 0);
            const i16 item = Open_Res_File(std::string_view(item_path));
            ASSERT_GT(item, 0);
            toolbox::ResTransaction token(item);
            EXPECT_EQ(Put_Move_Token(other, item), 0);
            EXPECT_TRUE(token.commit());
            Close_Res_File(item);
            ASSERT_EQ(Get_Res_Error(), 0);
        }
        AnsweringHost host;
        ASSERT_EQ(open_all(), 0);
        EXPECT_TRUE(c.clutch_interrupted ? laid_clutch_in_tank() : fish_named("Bob") >= 0)
            << "the move was not finished into the tank";
        close_all();
        const ItemOnDisk left = on_disk("out.fsh");
        EXPECT_EQ(left.fish_id != 0, c.clutch_interrupted) << "Bob is not where he should be";
        EXPECT_EQ(left.clutches, c.clutch_interrupted ? 0 : 1)
            << "the clutch is not where it should be";
        EXPECT_EQ(records_in_tank(), 0);
        EXPECT_EQ(std::ranges::count(host.shown, kNoteMoveUnproven, &ShownAlert::alert), 0);
    }
}

// An item file without its fish type's version record keeps the tokens all the same: an import
// from it that a kill interrupted between the two files' commits is finished at the next opening,
// the fish in the tank alone.
TEST_F(MoveRecord, AnItemFileWithoutAVersionRecord_KeepsTheTokenThatProvesAnInterruptedImport) {
    restore("import");
    drop_version_record("ann.fsh");
    keep("unversioned");
    ASSERT_TRUE(interrupt_import("unversioned", "ann.fsh", false))
        << "no kill left the move half-way";
    AnsweringHost host;
    ASSERT_EQ(open_all(), 0);
    EXPECT_GE(fish_named(kAnn), 0);
    close_all();
    EXPECT_EQ(on_disk("ann.fsh").fish_id, 0) << "Ann is in both files";
    EXPECT_EQ(records_in_tank(), 0);
    EXPECT_EQ(std::ranges::count(host.shown, kNoteMoveUnproven, &ShownAlert::alert), 0);
}

// Putting Ann's token into her item file, with its fish type's version record or without one,
// while memory runs out at any one allocation or the disk has no room: the put fails and frees
// what it made, or it says done and the token is stored, so that a record of her move proves
// itself at the next opening.
TEST_F(MoveRecord, ATokenThatCannotBePut_IsToldAndFreed_OneThatWasProvesItsMove) {
    restore("import");
    const auto held = ann_and_clutch_in("ann.fsh").first;
    ASSERT_TRUE(held);
    const Individual ann{static_cast<u16>(on_disk("ann.fsh").fish_id), held->own_id, kAnn};
    const std::string item_path = (root_ / "ann.fsh").string();
    drop_version_record("ann.fsh");
    keep("unversioned");
    // Puts Ann's token with the allocation after `after` more failing (-1: none) or with the
    // disk full, and commits it when the put said done: the put's code, and whether the
    // allocation failure was reached. A failed put leaves no memory behind once the file is
    // closed.
    const auto put = [&](long after, bool disk_full, std::array<u8, 16>& token) {
        PendingMove move;
        move.item_fish = ann.item_fish;
        EXPECT_EQ(New_Move_Token(move), 0);
        token = *move.token;
        const std::size_t blocks = toolbox::pool().live_blocks();
        const i16 item = Open_Res_File(std::string_view(item_path));
        EXPECT_GT(item, 0);
        i16 e = 0;
        bool reached = false;
        {
            toolbox::ResTransaction change(item);
            plat::FileFaults faults;
            if (disk_full) faults.free_space = 0;
            plat::set_file_faults(faults);
            toolbox::pool().fail_after(after);
            e = Put_Move_Token(move, item);
            reached = after >= 0 && !toolbox::pool().failure_pending();
            toolbox::pool().fail_after(-1);
            plat::clear_file_faults();
            if (e == 0) {
                EXPECT_TRUE(change.commit());
            }
        }
        Close_Res_File(item);
        Get_Res_Error();
        if (e != 0) {
            EXPECT_EQ(toolbox::pool().live_blocks(), blocks) << "the failed put left memory behind";
        }
        return std::pair{e, reached};
    };
    // Whether a record of Ann's export into the item file with `token` proves itself: the opening
    // tells no unproven move.
    const auto proves = [&](const std::array<u8, 16>& token) {
        write_records({record(4, ann, *plat::utf8_to_cp932(item_path), token)});
        AnsweringHost host;
        EXPECT_EQ(open_all(), 0);
        close_all();
        return std::ranges::count(host.shown, kNoteMoveUnproven, &ShownAlert::alert) == 0;
    };
    for (const char* state : {"import", "unversioned"}) {
        SCOPED_TRACE(state);
        std::array<u8, 16> token{};
        restore(state);
        EXPECT_NE(put(-1, true, token).first, 0) << "a put onto a full disk said done";
        for (long after = 0;; ++after) {
            SCOPED_TRACE(testing::Message() << "allocation " << after);
            ASSERT_LT(after, 1000);
            restore(state);
            const auto [e, reached] = put(after, false, token);
            if (e == 0) {
                EXPECT_TRUE(proves(token)) << "the put said done, but the token is not stored";
            }
            if (HasFailure() || !reached) break;
        }
    }
}

// Ann's token put into her item file, with its fish type's version record or without one, then
// the change committed or dropped: once the file is closed, the put holds no memory.
TEST_F(MoveRecord, APutToken_HoldsNoMemoryOnceItsItemFileIsClosed_CommittedOrNot) {
    restore("import");
    drop_version_record("ann.fsh");
    keep("unversioned");
    const std::string item_path = (root_ / "ann.fsh").string();
    for (const char* state : {"import", "unversioned"}) {
        for (const bool committed : {true, false}) {
            SCOPED_TRACE(testing::Message() << state << (committed ? ", committed" : ", dropped"));
            restore(state);
            PendingMove move;
            move.item_fish = static_cast<u16>(on_disk("ann.fsh").fish_id);
            ASSERT_EQ(New_Move_Token(move), 0);
            const std::size_t blocks = toolbox::pool().live_blocks();
            const i16 item = Open_Res_File(std::string_view(item_path));
            ASSERT_GT(item, 0);
            {
                toolbox::ResTransaction change(item);
                EXPECT_EQ(Put_Move_Token(move, item), 0);
                if (committed) {
                    EXPECT_TRUE(change.commit());
                }
            }
            Close_Res_File(item);
            Get_Res_Error();
            EXPECT_EQ(toolbox::pool().live_blocks(), blocks);
        }
    }
}

// Ann and then her clutch alone moved out into an item file and back, again and again, and a move
// that a full disk stops: after the first round, which sets up what the tank keeps, every round
// ends with the memory it began with.
TEST_F(MoveRecord, MovesBetweenTheTankAndAnItemFile_LeaveNoMemoryBehind) {
    restore("export-new");
    ASSERT_EQ(open_all(), 0);
    // One round: out into ann.fsh and back in, Ann with her clutch or the laid clutch alone.
    const auto round = [&](bool ann) {
        EXPECT_EQ(export_to("ann.fsh", ann), 0);
        EXPECT_EQ(import_from("ann.fsh", !ann), 0);
    };
    for (const bool ann : {true, false}) {
        SCOPED_TRACE(ann ? "Ann" : "the clutch");
        round(ann);
        const std::size_t blocks = toolbox::pool().live_blocks();
        round(ann);
        EXPECT_EQ(toolbox::pool().live_blocks(), blocks) << "a round kept memory";
        plat::FileFaults faults;
        faults.free_space = 0;
        plat::set_file_faults(faults);
        EXPECT_NE(export_to("ann.fsh", ann), 0) << "an export onto a full disk said done";
        plat::clear_file_faults();
        EXPECT_EQ(toolbox::pool().live_blocks(), blocks) << "a failed export kept memory";
        EXPECT_EQ(export_to("ann.fsh", ann), 0);
        const std::size_t out = toolbox::pool().live_blocks();
        plat::set_file_faults(faults);
        EXPECT_NE(import_from("ann.fsh", !ann), 0) << "an import onto a full disk said done";
        plat::clear_file_faults();
        EXPECT_EQ(toolbox::pool().live_blocks(), out) << "a failed import kept memory";
        EXPECT_EQ(import_from("ann.fsh", !ann), 0);
    }
}

constexpr i16 kNoteItemFileHeldBack = 3026;

// The symbolic link that flip_link turns, between the opening's look at an item file and its use,
// to lead to `g_flip_target` instead.
std::string g_flip_link;
std::string g_flip_target;

void flip_link(const std::string&) {
    fs::remove(g_flip_link);
    fs::create_symlink(g_flip_target, g_flip_link);
}

class SettlingMove : public MoveRecord {
  protected:
    void SetUp() override {
        MoveRecord::SetUp();
        if (HasFatalFailure()) return;
        restore("import");
        const auto held = ann_and_clutch_in("ann.fsh").first;
        ASSERT_TRUE(held);
        ann_ = {static_cast<u16>(on_disk("ann.fsh").fish_id), held->own_id, kAnn};
    }
    void TearDown() override {
        Set_Settle_Hook(nullptr);
        MoveRecord::TearDown();
    }
    // Ann's import from the item file `item`, interrupted by a kill between the two files'
    // commits, kept as the state "interrupted".
    void interrupt_ann(const std::string& item) {
        ASSERT_TRUE(interrupt_import("import", item, false)) << "no kill left the move half-way";
        ASSERT_EQ(records_in_tank(), 1);
        keep("interrupted");
    }
    // Where Ann is on disk: in the tank, in her item file.
    std::pair<bool, bool> ann_in_tank_and_item() {
        return {on_disk(fs::path(tank_).filename().string()).fish_id != 0,
                on_disk("ann.fsh").fish_id != 0};
    }
    Individual ann_;
};

// The item file's path is a symbolic link that another process turns between the opening's look at
// the file and its use: to the engine's own ledger file, to another tank that holds Ann, to a
// FIFO, to the tank itself. The opening acts only on the file it looked at: it does not wait, Ann
// leaves her item file (where the link led), the files the link comes to name are left as they
// were, and the record goes.
TEST_F(SettlingMove, AnItemFileSwappedBetweenTheLookAndTheUse_IsNeverTouched) {
    fs::copy_file(root_ / "export-new" / "tank.lmn", root_ / "victim.lmn");
    ASSERT_NE(on_disk("victim.lmn").fish_id, 0);
    ASSERT_EQ(mkfifo((root_ / "pipe.fsh").c_str(), 0600), 0);
    const fs::path link = root_ / "link.fsh";
    fs::create_symlink(root_ / "ann.fsh", link);
    interrupt_ann("link.fsh");
    ASSERT_EQ(moves_recorded_in(tank_), std::vector<std::string>{link.string()});
    // What the opening leaves in the ledger file when nothing is swapped.
    const auto open_in_child = [&] {
        return test_support::run_in_child([&] {
            alarm(60);  // an opening that waits on the FIFO ends the child
            const bool opened = open_all() == 0 && fish_named(kAnn) >= 0;
            close_all();
            return opened;
        });
    };
    ASSERT_EQ(open_in_child(), ChildEnd::Done);
    ASSERT_EQ(ann_in_tank_and_item(), std::pair(true, false));
    const auto ledger_after = plat::read_file_bytes((root_ / "ledger.ljn").string());

    g_flip_link = link.string();
    Set_Settle_Hook(flip_link);
    for (const char* target : {"ledger.ljn", "victim.lmn", "pipe.fsh", "tank.lmn"}) {
        SCOPED_TRACE(target);
        restore("interrupted");
        fs::remove(link);
        fs::create_symlink(root_ / "ann.fsh", link);
        g_flip_target = (root_ / target).string();
        const auto victim = plat::read_file_bytes((root_ / "victim.lmn").string());
        EXPECT_EQ(open_in_child(), ChildEnd::Done);
        EXPECT_EQ(fs::read_symlink(link), root_ / target) << "the seam did not run";
        EXPECT_EQ(ann_in_tank_and_item(), std::pair(true, false));
        EXPECT_EQ(records_in_tank(), 0);
        EXPECT_EQ(plat::read_file_bytes((root_ / "victim.lmn").string()), victim);
        EXPECT_EQ(plat::read_file_bytes((root_ / "ledger.ljn").string()), ledger_after);
    }
}

// An interrupted import whose item file is of the current format but whose map is cut off: the
// opening cannot read the file, so it changes nothing, the tank opens with Ann and the record
// stays for an opening that finds the file whole again.
TEST_F(SettlingMove, AnItemFileWhoseMapIsCutOff_KeepsTheRecord) {
    interrupt_ann("ann.fsh");
    const std::string item = (root_ / "ann.fsh").string();
    restest::Bytes cut = restest::read_file(item);
    ASSERT_GE(cut.size(), 8u);
    const u32 map_at = bytes::load_u32_le(cut.data() + 4);
    ASSERT_LT(map_at + 16, cut.size());
    cut.resize(map_at + 16);  // the format still recognised, the map unreadable
    restest::write_file(item, cut);
    {
        AnsweringHost host;
        EXPECT_EQ(open_all(), 0);
        EXPECT_GE(fish_named(kAnn), 0);
        close_all();
        EXPECT_TRUE(host.shown.empty());
    }
    EXPECT_EQ(restest::read_file(item), cut);
    EXPECT_EQ(records_in_tank(), 1);
}

// An interrupted import whose item file another opener holds, or that may not be written (no
// permission, a file that may not be changed, a read-only volume, a failing disk): the tank opens
// with Ann, the item file keeps her and every byte, the record stays, and note 3026 names the file
// and says why. Once the file is free, the next opening finishes the move.
TEST_F(SettlingMove, AnItemFileThatCannotBeChangedNow_KeepsTheRecord_AndTheKeeperIsTold) {
    interrupt_ann("ann.fsh");
    const std::string item = (root_ / "ann.fsh").string();
    struct Case {
        const char* what;
        bool held;  // another opener holds the file
        plat::FileError refused;
        i16 code;
    };
    const Case cases[] = {
        {"held by another opener", true, plat::FileError::None, 57},
        {"no permission", false, plat::FileError::Access, 77},
        {"a file that may not be changed", false, plat::FileError::Locked, 75},
        {"a read-only volume", false, plat::FileError::ReadOnlyVolume, 74},
        {"a disk that fails the opening for writing", false, plat::FileError::Io, 53},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restore("interrupted");
        const auto item_before = plat::read_file_bytes(item);
        {
            AnsweringHost host;
            plat::FileLock other;
            if (c.held) other = plat::FileLock::lock(item);
            plat::FileFaults faults;
            if (c.refused != plat::FileError::None) {
                faults.refuse_writes_to = plat::file_identity(item);
                faults.write_refused = c.refused;
            }
            plat::set_file_faults(faults);
            EXPECT_EQ(open_all(), 0);
            plat::clear_file_faults();
            EXPECT_GE(fish_named(kAnn), 0);
            close_all();
            EXPECT_EQ(plat::read_file_bytes(item), item_before);
            EXPECT_EQ(records_in_tank(), 1);
            const std::vector<ShownAlert> held_back = {{kNoteItemFileHeldBack, c.code}};
            EXPECT_EQ(host.shown, held_back);
            EXPECT_EQ(std::ranges::count_if(host.texts,
                                            [&](const std::string& text) {
                                                return text.find(item) != std::string::npos;
                                            }),
                      1);
        }
        AnsweringHost host;
        EXPECT_EQ(open_all(), 0);
        EXPECT_GE(fish_named(kAnn), 0);
        close_all();
        EXPECT_EQ(ann_in_tank_and_item(), std::pair(true, false));
        EXPECT_EQ(records_in_tank(), 0);
        EXPECT_TRUE(host.shown.empty());
    }
}

// A record of an import that names Ann in her item file, with the token the file holds for her,
// while the tank does not hold her (under no id, or under an id another fish has): the opening
// changes no file, Ann stays in her item file, and the record goes with note 3024.
TEST_F(SettlingMove, AProvenRecordOfAnIndividualTheTankDoesNotHold_RemovesNothing) {
    const std::string item_path = (root_ / "ann.fsh").string();
    PendingMove move;
    move.item_fish = ann_.item_fish;
    ASSERT_EQ(New_Move_Token(move), 0);
    {
        const i16 item = Open_Res_File(std::string_view(item_path));
        ASSERT_GT(item, 0);
        toolbox::ResTransaction token(item);
        ASSERT_EQ(Put_Move_Token(move, item), 0);
        ASSERT_TRUE(token.commit());
        Close_Res_File(item);
        ASSERT_EQ(Get_Res_Error(), 0);
    }
    keep("token");
    for (const u16 tank_fish : {u16{0}, kAnnInLinkedTank}) {
        SCOPED_TRACE(tank_fish);
        restore("token");
        const auto item_before = plat::read_file_bytes(item_path);
        std::vector<u8> bytes = record(3, ann_, *plat::utf8_to_cp932(item_path), move.token);
        bytes::store_u16_le(bytes.data() + 2, tank_fish);
        write_records({bytes});
        AnsweringHost host;
        ASSERT_EQ(open_all(), 0);
        EXPECT_LT(fish_named(kAnn), 0) << "Ann moved into the tank";
        close_all();
        EXPECT_EQ(plat::read_file_bytes(item_path), item_before);
        EXPECT_EQ(records_in_tank(), 0);
        ASSERT_EQ(host.shown.size(), 1u);
        EXPECT_EQ(host.shown[0].alert, kNoteMoveUnproven);
    }
}

}  // namespace
