// The ledgers, the ledger file and the global data file on real files.
#include "model/files/ledger_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/disk/item_records.h"
#include "model/files/install_folder.h"
#include "platform/cp932.h"
#include "platform/settings.h"
#include "tests/common/stored_resources.h"
#include "tests/common/write_faults.h"
#include "tests/model/files/files_fixture.h"
#include "toolbox/context.h"
#include "toolbox/memory.h"

using toolbox::Add_Res_To_File;
using toolbox::Close_Res_File;
using toolbox::Close_Res_Manager;
using toolbox::Count_Cur_File_Res;
using toolbox::Get_Cur_Res_File;
using toolbox::Init_Res_Manager;
using toolbox::kMemFullErr;
using toolbox::kMsgResMissing;
using toolbox::Mem_Handle;
using toolbox::New_Handle;
using toolbox::Open_Res_File;
using toolbox::Res_Type;
using toolbox::Use_Res_File;

namespace {

using filestest::Bytes;
namespace fs = std::filesystem;

// Builds a fish entry whose key is species, name and own id; the remaining values are fixed, so
// two calls with the same arguments compare equal. Tests that change health rely on the 90 set
// here to recognise an entry that was left alone. The name must fit a Name34, because the
// conversion result is dereferenced unchecked.
disk::Fish_Ledger_Entry fish_entry(i16 species, std::string_view name, u32 own_id) {
    disk::Fish_Ledger_Entry e;
    e.key.species = species;
    e.key.name = *disk::Name34::from(name);
    e.key.own_id = own_id;
    e.health = 90;
    e.age = 1440;
    e.place = files::fish_ledger_place("/tanks/Home.lmn");
    return e;
}

// The egg counterpart of fish_entry, with the same three-part key. Its place comes from
// egg_ledger_place, which keeps the whole path, where the fish helper's place is cut to the file
// name.
disk::Egg_Ledger_Entry egg_entry(i16 species, std::string_view name, u32 own_id) {
    disk::Egg_Ledger_Entry e;
    e.key.species = species;
    e.key.name = *disk::Name34::from(name);
    e.key.own_id = own_id;
    e.count = 30;
    e.place = files::egg_ledger_place("/tanks/Home.lmn");
    return e;
}

// The own ids run from 1 to n, so the keys are distinct and a shorter list is the start of a
// longer one. Tests tell an old ledger from a new one by length alone: fish_entries(2) against
// fish_entries(5), for instance.
std::vector<disk::Fish_Ledger_Entry> fish_entries(int n) {
    std::vector<disk::Fish_Ledger_Entry> out;
    for (int i = 0; i < n; ++i) out.push_back(fish_entry(2400, "Fish", static_cast<u32>(i + 1)));
    return out;
}

// Adds a system root, an install folder and a spare ledger path to the base fixture. These members
// describe whichever installation prepare() made last, so paths derived from them must be read
// again after another prepare() or fresh_installation().
class LedgerFilesTest : public filestest::FilesTest {
  protected:
    // The base SetUp has to come first: it makes dir_, which path() needs, and saves the caller's
    // system root before prepare() replaces the variable. The base TearDown then restores that
    // value and removes all folders made under dir_.
    void SetUp() override {
        FilesTest::SetUp();
        prepare("base");
    }

    // A fresh system root and install folder under `name`.
    void prepare(const std::string& name) {
        // Moves the environment variable and the path members to a new folder, but neither
        // restarts the resource manager nor creates a global data file or a setting. Callers that
        // need those do it themselves, as fresh_installation() does.
        const std::string top = path(name);
        fs::create_directories(top);
        system_root_ = top + "/system";
        setenv("LUMARIND_SYSTEM_ROOT", system_root_.c_str(), 1);
        install_ = top + "/install";
        // Just a path at this point; no file exists there until write_ledger_file() makes one. The
        // vanished-ledger cases depend on that.
        elsewhere_ = top + "/elsewhere.ljn";
        fs::create_directories(install_);
        // The text is a placeholder for the library, enough to make the file exist. The temporary
        // stream closes at the end of the statement, so the file is complete before anything looks
        // for it.
        std::ofstream(install_ + "/Lumarind.so") << "engine";
    }

    // The manager started afresh on a new system root and install folder under `name`, with a
    // global data file and the install folder as the program's path setting.
    void fresh_installation(const std::string& name) {
        // Closing the manager first drops the files the previous installation had open, so none of
        // them carries over to the new root. The ASSERT below leaves just this helper when it
        // fails, not the calling test.
        Close_Res_Manager();
        Init_Res_Manager();
        prepare(name);
        ASSERT_EQ(files::Create_Global_Data_File(), 0);
        set_path_setting(install_);
    }

    // Takes one folder or several separated by semicolons, as the second-folder case in
    // OpeningSituations passes them.
    void set_path_setting(const std::string& folders) {
        auto key =
            plat::SettingsKey::create(plat::SettingsHive::CurrentUser, files::kProgramSettingsKey);
        ASSERT_TRUE(key);
        ASSERT_TRUE(key->write_text(files::kPathSettingName, folders));
    }

    // Worked out from system_root_ on each call, so it follows the latest prepare().
    std::string default_ledger() const { return system_root_ + "/lumarind.ljn"; }
    std::string global_path() const { return *files::Global_Data_File_Path(); }

    // A resource file at `file_path` holding a fish ledger of `count` entries.
    void write_ledger_file(const std::string& file_path, int count) {
        // Closing the file is what completes it on disk, and it also leaves the ledger free to be
        // opened by the code under test.
        const i16 f = fresh(file_path);
        put(f, disk::kFishLedgerType, disk::kFishLedgerId,
            *disk::pack_fish_ledger(fish_entries(count)));
        Close_Res_File(f);
    }

    // Adds 'HTAP' 199 naming `ledger_path` (the record's bytes as they are) to the global data
    // file.
    void record_ledger_path(const std::string& ledger_path) {
        // The path goes in byte for byte, with no conversion to code page 932, so callers choose
        // the encoding. It must fit a Name256, since the result is dereferenced unchecked.
        disk::File_Record record = disk::Reset_File_Record();
        record.path = *disk::Name256::from(ledger_path);
        record_raw(disk::pack(record));
    }
    // Takes any bytes, so a test can store a record that does not unpack. The global data file
    // must already exist, and the file opened here is closed again before returning.
    void record_raw(const Bytes& data) {
        const i16 f = Open_Res_File(global_path());
        ASSERT_GE(f, 0);
        put(f, disk::kLedgerPathType, disk::kLedgerPathId, data);
        Close_Res_File(f);
    }

    // The path 'HTAP' 199 records; empty when there is none.
    std::string recorded_path() {
        // A record that is absent and one that does not unpack both give an empty string. The
        // global data file is opened and closed here, so tests call this after closing their own
        // ledger files.
        const i16 f = Open_Res_File(global_path());
        EXPECT_GE(f, 0);
        const auto record =
            get_record<disk::File_Record>(f, disk::kLedgerPathId, disk::kLedgerPathType);
        Close_Res_File(f);
        return record ? std::string(record->path.view()) : std::string();
    }

    std::string system_root_;
    std::string install_;
    std::string elsewhere_;
};

// Runs each starting situation in a folder of its own: it builds the files and settings the row
// asks for, opens the ledgers, then checks the result code, the alerts, the entries loaded, the
// files left open and the path recorded afterwards.
TEST_F(LedgerFilesTest, OpeningSituations) {
    enum class Htap { None, Elsewhere, Vanished, Corrupt };
    // NoBytes and Unfinished are an empty resource file cut to 0 and 100 bytes; CutShort is a file
    // with one entry cut to the same 100 bytes. Length therefore cannot tell the last two apart,
    // yet one is made again with code 0 and the other must be refused with 88.
    enum class Default { None, Ledger, Garbage, NoBytes, Unfinished, CutShort };
    enum class Setting { None, Install, SecondFolder };
    enum class Recorded { Nothing, Default, Elsewhere };
    struct Case {
        const char* what;
        bool global_file;
        Setting setting;
        Htap htap;
        Default at_default;
        i16 code;
        std::pair<i16, i16> alert;  // {0, 0} for none
        size_t fish;                // entries loaded: default file 1, elsewhere 2
        Recorded recorded;
    };
    // clang-format off
    const std::vector<Case> cases = {
        // what                                         bin    "Path"                 'HTAP'           at the default   code  alert       fish  'HTAP' after
        {"no global data file",                         false, Setting::Install,      Htap::None,      Default::None,    85, {1088, 2},  0, Recorded::Nothing},
        {"first start",                                 true,  Setting::Install,      Htap::None,      Default::None,     0, {0, 0},     0, Recorded::Default},
        {"ledger at the default place, not recorded",   true,  Setting::Install,      Htap::None,      Default::Ledger,   0, {0, 0},     1, Recorded::Default},
        {"not a resource file at the default place",    true,  Setting::Install,      Htap::None,      Default::Garbage, 88, {1083, 88}, 0, Recorded::Nothing},
        // A ledger whose making was cut short holds only a start of the empty file: it is made
        // again. One cut short after it held entries is never taken for an empty one.
        {"a new ledger left without a byte",            true,  Setting::Install,      Htap::None,      Default::NoBytes,  0, {0, 0},     0, Recorded::Default},
        {"a new ledger left unfinished",                true,  Setting::Install,      Htap::None,      Default::Unfinished, 0, {0, 0},   0, Recorded::Default},
        {"a ledger with entries cut short",             true,  Setting::Install,      Htap::None,      Default::CutShort, 88, {1083, 88}, 0, Recorded::Nothing},
        {"recorded ledger elsewhere",                   true,  Setting::Install,      Htap::Elsewhere, Default::Ledger,   0, {0, 0},     2, Recorded::Elsewhere},
        {"recorded ledger vanished",                    true,  Setting::Install,      Htap::Vanished,  Default::None,     0, {0, 0},     0, Recorded::Default},
        {"recorded ledger vanished, one at the default",true,  Setting::Install,      Htap::Vanished,  Default::Ledger,   0, {0, 0},     1, Recorded::Default},
        {"corrupt record",                              true,  Setting::Install,      Htap::Corrupt,   Default::None,     0, {0, 0},     0, Recorded::Default},
        {"no Path setting: the ledger needs no install",true,  Setting::None,         Htap::None,      Default::None,     0, {0, 0},     0, Recorded::Default},
        {"library only in the second folder",           true,  Setting::SecondFolder, Htap::None,      Default::None,     0, {0, 0},     0, Recorded::Default},
    };
    // clang-format on
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Restarting the manager drops whatever the previous row left open, so the chain length
        // measured below belongs to this row.
        Close_Res_Manager();
        Init_Res_Manager();
        const std::string name = "case" + std::to_string(row++);
        prepare(name);
        if (c.global_file) {
            ASSERT_EQ(files::Create_Global_Data_File(), 0);
        }
        if (c.setting == Setting::Install) set_path_setting(install_);
        // The first folder of the list, a sibling of the install folder, exists but holds no
        // library; the install folder comes second.
        if (c.setting == Setting::SecondFolder) {
            fs::create_directories(install_ + "/../empty");
            set_path_setting(install_ + "/../empty;" + install_);
        }
        // Two entries here against one in the default file: the number loaded shows which of the
        // two files was read.
        if (c.htap == Htap::Elsewhere) {
            write_ledger_file(elsewhere_, 2);
            record_ledger_path(elsewhere_);
        }
        // The path is recorded but no file is written there, which is what makes the ledger
        // vanished.
        if (c.htap == Htap::Vanished) record_ledger_path(elsewhere_);
        if (c.htap == Htap::Corrupt) record_raw(Bytes(20, 0xFF));
        if (c.at_default == Default::Ledger) write_ledger_file(default_ledger(), 1);
        if (c.at_default == Default::Garbage) std::ofstream(default_ledger()) << "not a ledger";
        // Create_Res_File makes a valid empty file first, so what remains after the cut at 100
        // bytes is a true beginning of one and not arbitrary bytes.
        if (c.at_default == Default::NoBytes || c.at_default == Default::Unfinished) {
            toolbox::Create_Res_File(default_ledger());
            fs::resize_file(default_ledger(), c.at_default == Default::NoBytes ? 0 : 100);
        }
        if (c.at_default == Default::CutShort) {
            write_ledger_file(default_ledger(), 1);
            fs::resize_file(default_ledger(), 100);
        }
        // Taken after the row's files are built and before the opening, so a refused ledger can be
        // shown to be untouched byte for byte.
        const Bytes at_default_before =
            fs::exists(default_ledger()) ? filestest::file_bytes(default_ledger()) : Bytes{};

        // An unrelated file is made current so that a change of current file by Open_Ledgers would
        // show. It is opened before the chain is measured and therefore counts in open_before.
        const i16 before = fresh(path(name + "/current.rez"));
        const size_t open_before = toolbox::context().res.chain.size();
        files::Ledgers ledgers;
        std::vector<std::pair<i16, i16>> alerts;
        // The callback records both arguments of each alert in order, so an extra alert fails the
        // comparison as surely as a wrong one.
        const i16 code = files::Open_Ledgers(ledgers, [&](i16 place, i16 alert_code) {
            alerts.emplace_back(place, alert_code);
            return i16{4001};
        });
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(Get_Cur_Res_File(), before);
        if (c.alert.first == 0) {
            EXPECT_TRUE(alerts.empty());
        } else {
            const std::vector<std::pair<i16, i16>> expected{c.alert};
            EXPECT_EQ(alerts, expected);
        }
        // After a failure both file numbers must be kNoFile and the chain as long as before. A
        // global data file opened before the ledger was refused has to be closed again for this to
        // hold.
        if (code != 0) {
            EXPECT_EQ(ledgers.global_file, files::kNoFile);
            EXPECT_EQ(ledgers.ledger_file, files::kNoFile);
            EXPECT_EQ(toolbox::context().res.chain.size(), open_before);  // nothing stays open
            // The rows that fail with a file at the default place are the garbage and the
            // cut-short one; both must keep their bytes, since what is left of a damaged ledger
            // may not be overwritten by a new one.
            if (c.at_default != Default::None) {
                EXPECT_EQ(filestest::file_bytes(default_ledger()), at_default_before);
            }
        } else {
            EXPECT_EQ(ledgers.fish.size(), c.fish);
            EXPECT_TRUE(ledgers.eggs.empty());
            // Checks that the ledger is really on disk, also in the rows where opening had to make
            // it.
            EXPECT_TRUE(files::File_Exists(c.recorded == Recorded::Elsewhere ? elsewhere_
                                                                             : default_ledger()));
        }
        // Runs after failed openings too, with both numbers kNoFile. It has to come before
        // recorded_path(), which opens the global data file itself.
        files::Close_Ledger_Files(ledgers);
        // Without a global data file there is nothing to read, and recorded_path() would report a
        // failure of its own.
        if (c.global_file) {
            const std::string expected = c.recorded == Recorded::Default     ? default_ledger()
                                         : c.recorded == Recorded::Elsewhere ? elsewhere_
                                                                             : "";
            EXPECT_EQ(recorded_path(), expected);
        }
    }
}

// The ledger's place is recorded in code page 932 and found again by it, in a folder named in
// Japanese too; a record of the file system's own bytes, as older versions wrote it, still leads to
// its ledger; a place that code page 932 cannot hold is not recorded, and the ledger is looked for
// at its default place again.
TEST_F(LedgerFilesTest, LedgerPlace_IsRecordedInCodePage932AndFoundAgainByIt) {
    // Stands in where no alert is under test; the return code of Open_Ledgers is checked instead.
    const auto no_alert = [](i16, i16) { return i16{4001}; };
    files::Ledgers ledgers;
    prepare("水槽");
    ASSERT_EQ(files::Create_Global_Data_File(), 0);
    ASSERT_EQ(files::Open_Ledgers(ledgers, no_alert), 0);
    files::Close_Ledger_Files(ledgers);
    EXPECT_EQ(recorded_path(), *plat::utf8_to_cp932(default_ledger()));

    // The opening above left an empty ledger at the default place. Finding two entries below
    // therefore proves that the recorded path was followed.
    write_ledger_file(elsewhere_, 2);
    // The folder name is Japanese, so the two spellings of the same path differ in their bytes:
    // first code page 932, then the file system's own.
    for (const std::string& stored : {*plat::utf8_to_cp932(elsewhere_), elsewhere_}) {
        SCOPED_TRACE(stored == elsewhere_ ? "older record" : "converted record");
        record_ledger_path(stored);
        ASSERT_EQ(files::Open_Ledgers(ledgers, no_alert), 0);
        EXPECT_EQ(ledgers.fish.size(), 2u);
        files::Close_Ledger_Files(ledgers);
    }

    // Code page 932 has no Hangul, so this path cannot be converted. Opening still succeeds, the
    // record stays absent and the ledger is made at its default place.
    prepare("한국");
    ASSERT_EQ(files::Create_Global_Data_File(), 0);
    ASSERT_EQ(files::Open_Ledgers(ledgers, no_alert), 0);
    files::Close_Ledger_Files(ledgers);
    EXPECT_EQ(recorded_path(), "");
    EXPECT_TRUE(files::File_Exists(default_ledger()));
}

TEST_F(LedgerFilesTest, Ledgers_AreWrittenToBothFilesAndReadBack) {
    ASSERT_EQ(files::Create_Global_Data_File(), 0);
    set_path_setting(install_);
    files::Ledgers ledgers;
    ASSERT_EQ(files::Open_Ledger_Files(ledgers), 0);
    ASSERT_EQ(files::Register_Egg_Ledger_Entry(ledgers.eggs, egg_entry(2400, "Clutch", 8)), 0);
    const auto eggs = ledgers.eggs;
    // The open tank's fish are entered before the ledgers are written.
    std::vector<disk::Fish_Ledger_Entry> fish;
    // Close_Ledgers calls the function before it writes, so a fish registered there must reach
    // both files. The list is copied inside the call because ledgers.fish is empty once
    // Close_Ledgers returns.
    ASSERT_EQ(files::Close_Ledgers(ledgers,
                                   [&] {
                                       ASSERT_EQ(files::Register_Fish_Ledger_Entry(
                                                     ledgers.fish, fish_entry(2400, "Nemo", 7)),
                                                 0);
                                       fish = ledgers.fish;
                                   }),
              0);
    ASSERT_EQ(fish.size(), 1u);
    EXPECT_TRUE(ledgers.fish.empty());
    // Close_Ledgers leaves the files open, so the global data file's own copy can be read directly
    // here. Loading alone would not prove that the second copy was written.
    const i16 global = ledgers.global_file;
    EXPECT_EQ(disk::unpack_fish_ledger(*get(global, disk::kFishLedgerType, disk::kFishLedgerId)),
              fish);
    files::Close_Ledger_Files(ledgers);

    // Reads both ledgers back through the normal opening, from files that were closed in between.
    files::Ledgers again;
    ASSERT_EQ(files::Open_Ledger_Files(again), 0);
    EXPECT_EQ(again.fish, fish);
    EXPECT_EQ(again.eggs, eggs);
    files::Close_Ledger_Files(again);
}

TEST_F(LedgerFilesTest, UnreadableLedgerCopy_FallsBackToTheGlobalDataFile) {
    ASSERT_EQ(files::Create_Global_Data_File(), 0);
    set_path_setting(install_);
    files::Ledgers ledgers;
    ASSERT_EQ(files::Open_Ledger_Files(ledgers), 0);
    // Three entries go to both files; the damaged copy made below has one. Getting three back
    // shows that the global data file supplied them.
    ledgers.fish = fish_entries(3);
    ASSERT_EQ(files::Write_Fish_Ledger(ledgers), 0);
    // The ledger file's copy claims more entries than it holds.
    Bytes broken = *disk::pack_fish_ledger(fish_entries(1));
    // A packed ledger of one fish is 2 bytes plus 422 for the entry. With 9 in its first byte the
    // leading count reads 9 in little-endian order or 2305 in big-endian order, while the data
    // still holds one entry.
    broken[0] = 9;
    // Written past Write_Fish_Ledger, which would have replaced the good copy in the global data
    // file as well.
    put(ledgers.ledger_file, disk::kFishLedgerType, disk::kFishLedgerId, broken);

    EXPECT_EQ(files::Load_Fish_Ledger(ledgers), 0);
    EXPECT_EQ(ledgers.fish, fish_entries(3));
    // No egg ledger was written to either file, so there is nothing to fall back to: the load
    // reports it missing and leaves the list empty.
    EXPECT_EQ(files::Load_Egg_Ledger(ledgers), kMsgResMissing);
    EXPECT_TRUE(ledgers.eggs.empty());
    files::Close_Ledger_Files(ledgers);
}

// Stores two fish, then tries to write five under a fault. Both the write and the closing must
// report the error, and a restarted session must still load the two.
TEST_F(LedgerFilesTest, FailedLedgerWrite_IsReportedAndKeepsTheOldLedger) {
    plat::FileFaults full_disk;
    full_disk.free_space = 0;
    plat::FileFaults write_back;
    write_back.fail_write_at = 0;
    write_back.fail_sync = true;
    struct Case {
        const char* what;
        plat::FileFaults faults;
        bool ledger_file_only;  // the global data file closed: only the copy read first is written
    };
    const Case cases[] = {
        {"a full disk: the new copy is not even added", full_disk, false},
        {"room for the copy, but its write and the write-back fail", write_back, true},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_installation("case" + std::to_string(row++));
        files::Ledgers ledgers;
        ASSERT_EQ(files::Open_Ledger_Files(ledgers), 0);
        ledgers.fish = fish_entries(2);
        ASSERT_EQ(files::Write_Fish_Ledger(ledgers), 0);
        // The number is cleared along with the close, so that the later writes and
        // Close_Ledger_Files do not use a number whose file is gone.
        if (c.ledger_file_only) {
            Close_Res_File(ledgers.global_file);
            ledgers.global_file = files::kNoFile;
        }

        ledgers.fish = fish_entries(5);
        plat::set_file_faults(c.faults);
        EXPECT_EQ(files::Write_Fish_Ledger(ledgers), 47);
        // Armed a second time so that the write made by Close_Ledgers meets the fault from its
        // first write on, like the one before it.
        plat::set_file_faults(c.faults);
        EXPECT_EQ(files::Close_Ledgers(ledgers, {}), 47);
        // The files are closed while the faults still hold. Clearing them first could let the
        // closing write-back store the new ledger, and the check for the old one would fail.
        files::Close_Ledger_Files(ledgers);
        plat::clear_file_faults();

        // A later session finds the old ledger.
        Close_Res_Manager();
        Init_Res_Manager();
        files::Ledgers again;
        ASSERT_EQ(files::Open_Ledger_Files(again), 0);
        EXPECT_EQ(again.fish, fish_entries(2));
        files::Close_Ledger_Files(again);
    }
}

// One write failing, or every write from one on, for the fish ledger and for the egg ledger:
// each file keeps its old ledger or holds the new one whole, the write says done only when both
// files hold the new one, and a failed write holds no memory afterwards.
TEST_F(LedgerFilesTest, LedgerWriteFailingAnywhere_LeavesOldOrNewAndSaysDoneOnlyWhenStored) {
    ASSERT_EQ(files::Create_Global_Data_File(), 0);
    set_path_setting(install_);
    files::Ledgers ledgers;
    ASSERT_EQ(files::Open_Ledger_Files(ledgers), 0);
    const auto ledger_path = files::Default_Ledger_Path();
    ASSERT_TRUE(ledger_path);
    // The egg counterpart of fish_entries, with own ids from 1 to n.
    const auto clutches = [](int n) {
        std::vector<disk::Egg_Ledger_Entry> out;
        for (int i = 0; i < n; ++i)
            out.push_back(egg_entry(2400, "Clutch", static_cast<u32>(i + 1)));
        return out;
    };
    struct Case {
        const char* what;
        Res_Type type;
        i16 id;
        // The packed forms of the two-entry and five-entry ledgers, compared with the stored bytes
        // as a whole, so a half-written ledger matches neither.
        Bytes old_bytes, new_bytes;
        // Gives the ledger `n` entries and writes it.
        std::function<i16(files::Ledgers&, int n)> write;
    };
    const Case cases[] = {
        {"fish", disk::kFishLedgerType, disk::kFishLedgerId,
         *disk::pack_fish_ledger(fish_entries(2)), *disk::pack_fish_ledger(fish_entries(5)),
         [](files::Ledgers& l, int n) {
             l.fish = fish_entries(n);
             return files::Write_Fish_Ledger(l);
         }},
        {"eggs", disk::kEggLedgerType, disk::kEggLedgerId, *disk::pack_egg_ledger(clutches(2)),
         *disk::pack_egg_ledger(clutches(5)),
         [&](files::Ledgers& l, int n) {
             l.eggs = clutches(n);
             return files::Write_Egg_Ledger(l);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        i64 writes = 0;
        std::size_t blocks_before = 0, blocks_after = 0;
        // One round: store the two-entry ledger without faults, then write five entries under the
        // given ones. The first step resets both files to the old state, whatever the round before
        // left. Memory blocks are counted between the two steps, so the comparison covers the
        // faulty write alone.
        const auto write = [&](const plat::FileFaults& faults) {
            EXPECT_EQ(c.write(ledgers, 2), 0);
            blocks_before = toolbox::pool().live_blocks();
            plat::set_file_faults(faults);
            const i16 e = c.write(ledgers, 5);
            // The count is read before the faults are cleared, while it still belongs to the write
            // just made.
            writes = plat::file_writes_counted();
            plat::clear_file_faults();
            blocks_after = toolbox::pool().live_blocks();
            return e;
        };
        // A round without faults supplies the number of writes to try. There must be more than
        // one, as two files are written.
        ASSERT_EQ(write({}), 0);
        ASSERT_GT(writes, 1);
        test_support::for_each_failing_write(writes, [&](const plat::FileFaults& faults) {
            const i16 e = write(faults);
            int holding_new = 0;
            // The files are still open in this session; stored_resources reads them from disk,
            // which is what a crash at this moment would leave.
            for (const std::string& file : {global_path(), *ledger_path}) {
                const auto stored = stored_resources(file);
                ASSERT_TRUE(stored) << file;
                const auto& ledger = stored->at({c.type, c.id});
                EXPECT_TRUE(ledger == c.old_bytes || ledger == c.new_bytes) << file;
                holding_new += ledger == c.new_bytes ? 1 : 0;
            }
            // Success requires the new ledger in both files. The reverse is not demanded: an error
            // may be reported although one file already took the new ledger.
            if (e == 0) {
                EXPECT_EQ(holding_new, 2);
            }
            // When all writes from some point on fail, the result must be an error. A single
            // failing write carries no such demand, since the ledger may still get stored by a
            // later write; the check above then decides.
            if (faults.fail_writes_from >= 0) {
                EXPECT_NE(e, 0);
            }
            // Holds for successful and failed rounds alike: going from two entries to five must
            // not change the number of live blocks.
            EXPECT_EQ(blocks_after, blocks_before);
        });
    }
    files::Close_Ledger_Files(ledgers);
}

// Both ledgers written together, killed at each write: each file holds both old ledgers or both
// new ones, keeps its other records, and holds the new ones when the write said done. Once with
// files that take the change appended, once with files that earlier writes of a larger fish
// ledger have grown so far that this write packs them; only the packing write needs a rename.
TEST_F(LedgerFilesTest, LedgersWrittenTogether_KilledAtAnyWrite_LeaveEachFileOldOrNew) {
    struct Case {
        const char* what;
        int earlier_fish;  // entries of the fish ledger written twice before, in the session
        bool packs;        // the killed write makes the files smaller
    };
    // The ledger written in the end has 21 fish, 2 + 21 * 422 = 8864 bytes. After two writes of 20
    // fish little space is superseded; after two of 300, at 126602 bytes each, most of the file
    // is, and the next write packs it.
    const Case cases[] = {
        {"appended", 20, false},
        {"packed", 300, true},
    };
    std::vector<disk::Egg_Ledger_Entry> old_eggs = {egg_entry(2400, "Clutch", 1)};
    std::vector<disk::Egg_Ledger_Entry> new_eggs = old_eggs;
    new_eggs.push_back(egg_entry(2400, "Clutch", 2));
    const Bytes new_fish = *disk::pack_fish_ledger(fish_entries(21));
    const Bytes old_egg_bytes = *disk::pack_egg_ledger(old_eggs);
    const Bytes new_egg_bytes = *disk::pack_egg_ledger(new_eggs);
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old state is the one begin_session writes, not the one install leaves: for the
        // packed case 300 fish and not 20.
        const Bytes old_fish = *disk::pack_fish_ledger(fish_entries(c.earlier_fish));
        // The ledgers opened, the old ones written twice; the session's ledgers.
        const auto begin_session = [&](files::Ledgers& ledgers) {
            // On success the new ledgers are in memory but not yet written, so the caller's next
            // Write_Ledgers is the write under test. Failures come back as false, since ASSERT
            // cannot be used in a function that returns a value.
            if (files::Open_Ledger_Files(ledgers) != 0) return false;
            ledgers.fish = fish_entries(c.earlier_fish);
            ledgers.eggs = old_eggs;
            for (int i = 0; i < 2; ++i)
                if (files::Write_Ledgers(ledgers, true, true) != 0) return false;
            ledgers.fish = fish_entries(21);
            ledgers.eggs = new_eggs;
            return true;
        };
        // A session whose write of the new ledgers meets `faults`: whether it said done.
        const auto session = [&](const plat::FileFaults& faults) {
            // The faults are set after the old ledgers are stored, so write 0 is the first write
            // of the new ones. That matches the numbering of the measuring pass below.
            files::Ledgers ledgers;
            if (!begin_session(ledgers)) return false;
            plat::set_file_faults(faults);
            const bool done = files::Write_Ledgers(ledgers, true, true) == 0;
            plat::clear_file_faults();
            return done;
        };
        // A fresh installation whose files hold ledgers, closed; the path of its ledger file.
        const auto install = [&](const std::string& name) {
            fresh_installation(name);
            files::Ledgers ledgers;
            EXPECT_EQ(files::Open_Ledger_Files(ledgers), 0);
            ledgers.fish = fish_entries(20);
            ledgers.eggs = old_eggs;
            EXPECT_EQ(files::Write_Ledgers(ledgers, true, true), 0);
            // Closed here so that the session, which may run in a child process, opens the files
            // itself and the parent holds none of them.
            files::Close_Ledger_Files(ledgers);
            return *files::Default_Ledger_Path();
        };

        const std::string counted = install("count" + std::to_string(row));
        int64_t writes = 0;
        std::uintmax_t grown = 0;
        {
            files::Ledgers ledgers;
            ASSERT_TRUE(begin_session(ledgers));
            // Size after the old ledgers are written and before the new ones. A smaller file
            // afterwards shows packing, which confirms that each row exercises the path it names.
            grown = fs::file_size(counted);
            writes = test_support::count_writes(
                [&] { EXPECT_EQ(files::Write_Ledgers(ledgers, true, true), 0); });
            EXPECT_EQ(fs::file_size(counted) < grown, c.packs);
            Close_Res_File(ledgers.ledger_file);
            Close_Res_File(ledgers.global_file);
        }
        // With more than two writes there are kill points inside the operation and not just at its
        // two ends.
        ASSERT_GT(writes, 2);

        // Only packing replaces a file: with every rename failing, an appended write is stored
        // all the same, a packing one fails and each file still holds the old ledgers.
        {
            const std::string ledger_path = install("rename" + std::to_string(row));
            files::Ledgers ledgers;
            ASSERT_TRUE(begin_session(ledgers));
            plat::FileFaults faults;
            faults.fail_rename = true;
            plat::set_file_faults(faults);
            const i16 e = files::Write_Ledgers(ledgers, true, true);
            plat::clear_file_faults();
            // Success is expected exactly when the row does not pack: the appended write stores
            // the new fish, the packing one returns an error and leaves the old fish in both
            // files.
            EXPECT_EQ(e == 0, !c.packs);
            for (const std::string& file : {global_path(), ledger_path}) {
                const auto stored = stored_resources(file);
                ASSERT_TRUE(stored) << file;
                EXPECT_EQ(stored->at({disk::kFishLedgerType, disk::kFishLedgerId}),
                          c.packs ? old_fish : new_fish)
                    << file;
            }
            files::Close_Ledger_Files(ledgers);
        }

        // The last round, with `at` equal to the number of writes, reaches no kill point. It is
        // the control in which the child must run to its end.
        for (int64_t at = 0; at <= writes; ++at) {
            SCOPED_TRACE(testing::Message() << "killed at write " << at);
            // A new installation for each kill point, so damage from one round cannot hide or
            // cause a failure in the next.
            const std::string ledger_path =
                install("kill" + std::to_string(row) + "-" + std::to_string(at));
            const auto before = stored_resources(global_path());
            ASSERT_TRUE(before);
            plat::FileFaults faults;
            faults.end_process_at_write = at;
            // The session runs in a child process that ends at the chosen write, so no closing or
            // write-back of its own follows. The parent then judges purely by what is on disk.
            const auto end = test_support::run_in_child([&] { return session(faults); });
            EXPECT_EQ(end == test_support::ChildEnd::Killed, at < writes);
            for (const std::string& file : {global_path(), ledger_path}) {
                const auto stored = stored_resources(file);
                ASSERT_TRUE(stored) << file;
                const auto& fish = stored->at({disk::kFishLedgerType, disk::kFishLedgerId});
                const auto& eggs = stored->at({disk::kEggLedgerType, disk::kEggLedgerId});
                // Fish and eggs must match together. A file with new fish and old eggs satisfies
                // neither condition and fails.
                const bool old_ones = fish == old_fish && eggs == old_egg_bytes;
                const bool new_ones = fish == new_fish && eggs == new_egg_bytes;
                EXPECT_TRUE(old_ones || new_ones) << file;
                if (end == test_support::ChildEnd::Done) {
                    EXPECT_TRUE(new_ones) << file;
                }
            }
            const auto after = stored_resources(global_path());
            ASSERT_TRUE(after);
            // The ledger path record is not part of this write and must come through both
            // appending and packing unchanged.
            EXPECT_EQ(after->at({disk::kLedgerPathType, disk::kLedgerPathId}),
                      before->at({disk::kLedgerPathType, disk::kLedgerPathId}));
        }
        ++row;
    }
}

// Both ledgers written together with memory running out at any allocation, appended and packed:
// each file holds both old ledgers or both new ones, and the write says done only when both files
// hold the new ones. A failed appending write holds no memory afterwards (nothing of it kept,
// nothing freed twice); a failed packing one leaves the copies it added in the file's map, marked
// for the file's next write-back.
TEST_F(LedgerFilesTest, LedgersWrittenWithMemoryRunningOut_LeaveEachFileOldOrNew) {
    struct Case {
        const char* what;
        int earlier_fish;  // entries of the fish ledger written twice before, in the session
        bool packs;
    };
    const Case cases[] = {{"appended", 20, false}, {"packed", 300, true}};
    const std::vector<disk::Egg_Ledger_Entry> old_eggs = {egg_entry(2400, "Clutch", 1)};
    const std::vector<disk::Egg_Ledger_Entry> new_eggs = {egg_entry(2400, "Clutch", 1),
                                                          egg_entry(2400, "Clutch", 2)};
    const Bytes new_fish = *disk::pack_fish_ledger(fish_entries(21));
    const Bytes old_egg_bytes = *disk::pack_egg_ledger(old_eggs);
    const Bytes new_egg_bytes = *disk::pack_egg_ledger(new_eggs);
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes old_fish = *disk::pack_fish_ledger(fish_entries(c.earlier_fish));
        int failed = 0;
        // Fails one allocation later each time round and ends when the write completes without
        // reaching the failure, so the number of allocations need not be known in advance.
        for (long after = 0;; ++after) {
            SCOPED_TRACE(testing::Message() << "allocation " << after);
            // Stops the test if the failure were reached on each round without end.
            ASSERT_LT(after, 20000);
            fresh_installation("memory" + std::to_string(row) + "-" + std::to_string(after));
            files::Ledgers ledgers;
            ASSERT_EQ(files::Open_Ledger_Files(ledgers), 0);
            ledgers.fish = fish_entries(c.earlier_fish);
            ledgers.eggs = old_eggs;
            // The old ledgers are stored with memory available; the failure is armed after that,
            // so it strikes within the write under test.
            for (int i = 0; i < 2; ++i) ASSERT_EQ(files::Write_Ledgers(ledgers, true, true), 0);
            ledgers.fish = fish_entries(21);
            ledgers.eggs = new_eggs;

            const std::size_t blocks_before = toolbox::pool().live_blocks();
            toolbox::pool().fail_after(after);
            const i16 e = files::Write_Ledgers(ledgers, true, true);
            // Has to be read before fail_after(-1) disarms the failure. If it is still pending,
            // the write finished with fewer allocations than `after` allowed.
            const bool reached = !toolbox::pool().failure_pending();
            toolbox::pool().fail_after(-1);
            if (e != 0) {
                if (!c.packs) {
                    EXPECT_EQ(toolbox::pool().live_blocks(), blocks_before);
                }
                ++failed;
            }
            // Checked on the final round as well, before the loop ends, so the write that met no
            // failure is verified too.
            for (const std::string& file : {global_path(), *files::Default_Ledger_Path()}) {
                const auto stored = stored_resources(file);
                ASSERT_TRUE(stored) << file;
                const auto& fish = stored->at({disk::kFishLedgerType, disk::kFishLedgerId});
                const auto& eggs = stored->at({disk::kEggLedgerType, disk::kEggLedgerId});
                const bool old_ones = fish == old_fish && eggs == old_egg_bytes;
                const bool new_ones = fish == new_fish && eggs == new_egg_bytes;
                EXPECT_TRUE(old_ones || new_ones) << file;
                if (e == 0) {
                    EXPECT_TRUE(new_ones) << file;
                }
            }
            files::Close_Ledger_Files(ledgers);
            if (!reached) break;  // the write made every allocation
        }
        // Guards against a loop that ends at once because the write made no allocation from the
        // pool; the checks above would then have tested no failure.
        EXPECT_GT(failed, 0);
        ++row;
    }
}

// Many ledger writes in one session, small ledgers and ones so large that a few of their copies
// reach where a file's data offsets end: every write is stored, and the files stay within a few
// times what they hold.
TEST_F(LedgerFilesTest, RepeatedLedgerWrites_AreAllStoredAndKeepTheFilesNearTheirContent) {
    struct Case {
        const char* what;
        int entries;
        int writes;
    };
    const Case cases[] = {
        {"small ledgers, often", 40, 40},
        {"large ledgers", 4000, 6},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_installation("repeat" + std::to_string(row++));
        files::Ledgers ledgers;
        ASSERT_EQ(files::Open_Ledger_Files(ledgers), 0);
        // An upper bound for the largest ledger of the row. For 40 entries and 40 writes it is 2 +
        // 422 * 80 = 33762 bytes, one entry more than the last write holds.
        const std::uintmax_t content = 2 + 422u * static_cast<std::uintmax_t>(c.entries + c.writes);
        for (int i = 0; i < c.writes; ++i) {
            SCOPED_TRACE(testing::Message() << "write " << i);
            // Each write has one entry more than the one before, so the length found at the end
            // identifies the last write.
            ledgers.fish = fish_entries(c.entries + i);
            ASSERT_EQ(files::Write_Fish_Ledger(ledgers), 0);
            // For the small ledgers the limit is 12 * 33762 + 65536 = 470680 bytes, while the 40
            // copies together come to about a million. Files that kept each copy would fail here.
            // The six large copies stay below their limit in any case; for them the stored result
            // is what counts.
            for (const std::string& file : {global_path(), *files::Default_Ledger_Path()})
                EXPECT_LT(fs::file_size(file), 12 * content + 65536) << file;
        }
        const i16 ledger_file = ledgers.ledger_file;
        // Read from the open ledger file first, then loaded again by a restarted session, so both
        // the live file and the closed one are checked.
        EXPECT_EQ(
            disk::unpack_fish_ledger(*get(ledger_file, disk::kFishLedgerType, disk::kFishLedgerId)),
            fish_entries(c.entries + c.writes - 1));
        files::Close_Ledger_Files(ledgers);
        Close_Res_Manager();
        Init_Res_Manager();
        files::Ledgers again;
        ASSERT_EQ(files::Open_Ledger_Files(again), 0);
        EXPECT_EQ(again.fish, fish_entries(c.entries + c.writes - 1));
        files::Close_Ledger_Files(again);
    }
}

TEST_F(LedgerFilesTest, Entries_UpdateByKeyAppendOtherwiseAndStopAtTheCountLimit) {
    std::vector<disk::Fish_Ledger_Entry> fish;
    auto nemo = fish_entry(2400, "Nemo", 7);
    ASSERT_EQ(files::Register_Fish_Ledger_Entry(fish, nemo), 0);
    EXPECT_EQ(disk::pack_fish_ledger(fish)->size(), 2u + 422u);
    // Health and the exported flag are not part of the key, so registering again replaces the
    // entry in place and the list stays at one.
    nemo.health = 12;
    nemo.exported = 1;
    ASSERT_EQ(files::Register_Fish_Ledger_Entry(fish, nemo), 0);
    ASSERT_EQ(fish.size(), 1u);
    EXPECT_EQ(fish[0].health, 12);
    // Same name and own id, another species: another individual.
    ASSERT_EQ(files::Register_Fish_Ledger_Entry(fish, fish_entry(600, "Nemo", 7)), 0);
    EXPECT_EQ(fish.size(), 2u);
    // Updating alone does not append: own id 8 matches no entry, and the result says so.
    EXPECT_FALSE(files::Update_Fish_Ledger_Entry(fish, fish_entry(600, "Nemo", 8)));

    std::vector<disk::Egg_Ledger_Entry> eggs;
    ASSERT_EQ(files::Add_Egg_Ledger_Entry(eggs, egg_entry(2400, "Clutch", 1)), 0);
    EXPECT_EQ(disk::pack_egg_ledger(eggs)->size(), 2u + 420u);

    // 32767 is the largest value of a signed 16-bit number. The entries share one key, which
    // Add_Fish_Ledger_Entry accepts, as it appends without looking for a match; at the limit it
    // refuses and leaves the list as it was, and that list can still be packed.
    std::vector<disk::Fish_Ledger_Entry> full(32767, fish_entry(2400, "Same", 1));
    EXPECT_EQ(files::Add_Fish_Ledger_Entry(full, fish_entry(2400, "One", 2)), kMemFullErr);
    EXPECT_EQ(full.size(), 32767u);
    EXPECT_TRUE(disk::pack_fish_ledger(full).has_value());
}

// Registers the same entries once through the index and once one at a time, and requires equal
// lists, order included. Afterwards it checks that a full list refuses new keys but still takes
// updates.
TEST_F(LedgerFilesTest, RegistrationThroughTheIndex_MatchesOneByOneAndStopsAtTheCountLimit) {
    // Nemo stands twice (the first is refreshed); Dory is added, then refreshed in the same pass.
    const std::vector<disk::Fish_Ledger_Entry> before = {
        fish_entry(2400, "Nemo", 7), fish_entry(2400, "Marlin", 8), fish_entry(2400, "Nemo", 7)};
    std::vector<disk::Fish_Ledger_Entry> entries = {
        fish_entry(2400, "Nemo", 7), fish_entry(2400, "Dory", 9), fish_entry(2400, "Dory", 9),
        fish_entry(600, "Nemo", 7), fish_entry(2400, "Marlin", 8)};
    // The health is the entry's position, which shows whose values ended up where. Dory comes at
    // positions 1 and 2 and must finish with 2.
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i].health = static_cast<i16>(i);
    std::vector<disk::Fish_Ledger_Entry> indexed = before;
    std::vector<disk::Fish_Ledger_Entry> one_by_one = before;
    // Works on `indexed` itself, so the list is complete after each add() and no closing step is
    // needed.
    files::FishLedgerRegistration registration(indexed);
    for (const auto& entry : entries) {
        ASSERT_EQ(registration.add(entry), 0);
        ASSERT_EQ(files::Register_Fish_Ledger_Entry(one_by_one, entry), 0);
    }
    EXPECT_EQ(indexed, one_by_one);
    // The result is Nemo 0, Marlin 4, Nemo 90, Dory 2 and the species 600 Nemo 3. The second Nemo
    // keeps its 90, because a key that stands twice is refreshed at its first place.
    ASSERT_EQ(indexed.size(), 5u);
    EXPECT_EQ(indexed[0].health, 0);
    EXPECT_EQ(indexed[2].health, 90);
    EXPECT_EQ(indexed[3].health, 2);

    // 32766 equal entries and one with a key of its own make exactly 32767, the limit.
    std::vector<disk::Fish_Ledger_Entry> full(32766, fish_entry(2400, "Same", 1));
    full.push_back(fish_entry(2400, "Last", 2));
    files::FishLedgerRegistration into_full(full);
    EXPECT_EQ(into_full.add(fish_entry(2400, "One", 3)), kMemFullErr);
    auto last = fish_entry(2400, "Last", 2);
    last.health = 5;
    // Refreshing a known key needs no room, so it succeeds on the full list and right after a
    // refused add.
    EXPECT_EQ(into_full.add(last), 0);
    ASSERT_EQ(full.size(), 32767u);
    EXPECT_EQ(full.back().health, 5);
}

TEST_F(LedgerFilesTest, Places_FishKeepTheFileNameClutchesTheWholePath) {
    // Both kinds of separator end a folder name, so places from either style of path give the same
    // file name.
    EXPECT_EQ(files::fish_ledger_place("E:\\Tanks\\Home.lmn").view(), "Home.lmn");
    EXPECT_EQ(files::fish_ledger_place("/home/u/Tanks/Home.lmn").view(), "Home.lmn");
    EXPECT_EQ(files::egg_ledger_place("E:\\Tanks\\Home.lmn").view(), "E:\\Tanks\\Home.lmn");
    // Places are code page 932; a path that does not fit keeps its file name.
    const std::string tank = *plat::utf8_to_cp932("表の水槽.lmn");
    EXPECT_EQ(files::fish_ledger_place("/home/ユーザー/表の水槽.lmn").view(), tank);
    EXPECT_EQ(files::egg_ledger_place("/home/ユーザー/表の水槽.lmn").view(),
              *plat::utf8_to_cp932("/home/ユーザー/表の水槽.lmn"));
    EXPECT_EQ(files::egg_ledger_place("/" + std::string(300, 'a') + "/表の水槽.lmn").view(), tank);
}

TEST_F(LedgerFilesTest, Preferences_AreAddedOnceThenRewritten) {
    ASSERT_EQ(files::Create_Global_Data_File(), 0);
    files::Ledgers ledgers;
    ASSERT_EQ(files::Open_Global_Data_File(ledgers.global_file), 0);
    disk::Preferences_Record prefs;
    prefs.sounds_enabled = {disk::kBoolWordTrue};
    ASSERT_EQ(files::Save_Preferences(ledgers, prefs), 0);
    prefs.full_screen = {disk::kBoolWordTrue};
    ASSERT_EQ(files::Save_Preferences(ledgers, prefs), 0);
    // Count_Cur_File_Res looks at the current file, so the global data file is made current first.
    // A count of 1 shows that the second save replaced the record and did not add another.
    Use_Res_File(ledgers.global_file);
    EXPECT_EQ(Count_Cur_File_Res(disk::kPreferencesType), 1);
    // The record is read after closing and reopening, so the comparison is with what was stored on
    // disk and includes the change made by the second save.
    const i16 again = reopen(ledgers.global_file, global_path());
    EXPECT_EQ(
        get_record<disk::Preferences_Record>(again, disk::kPreferencesId, disk::kPreferencesType),
        prefs);
}

TEST_F(LedgerFilesTest, GlobalDataFile_IsCreatedOnceAndOpens) {
    ASSERT_EQ(files::Create_Global_Data_File(), 0);
    i16 file = files::kNoFile;
    ASSERT_EQ(files::Open_Global_Data_File(file), 0);
    // Gives the file some content, so that a second creation that started it afresh would show in
    // the byte comparison below.
    put(file, disk::kPreferencesType, disk::kPreferencesId, Bytes(18, 0));
    Close_Res_File(file);
    // Read once the file is closed, when its contents are complete.
    const auto before = filestest::file_bytes(global_path());
    ASSERT_EQ(files::Create_Global_Data_File(), 0);
    EXPECT_EQ(filestest::file_bytes(global_path()), before);
}

TEST_F(LedgerFilesTest, FilledEntries_TakeIdentityParentsValuesAndPlaceFromTheRecord) {
    // fresh() leaves the tank file current, and the species lookup below finds its resource there
    // by name.
    const i16 tank = fresh(path("tank.lmn"));
    Mem_Handle type = New_Handle(210);
    // A counted string: the first byte is the length, 5, followed by the letters.
    u8 name[16] = {5, 'G', 'u', 'p', 'p', 'y'};
    ASSERT_EQ(Add_Res_To_File(type, disk::FishTypeDisk::kType, 2400, name, tank), 0);
    i16 species = 0;
    ASSERT_EQ(files::Get_Species_Res_Info("Guppy", species), 0);
    EXPECT_EQ(species, 2400);
    // The failed lookup must leave `species` alone: the entries filled below still use it and
    // expect 2400.
    EXPECT_EQ(files::Get_Species_Res_Info("Molly", species), kMsgResMissing);

    disk::Fish_Info_Record fish;
    fish.name = *disk::Name34::from("Nemo");
    fish.own_id = 7;
    fish.sex = 'F';
    fish.condition.health = 55;
    fish.age = 2880;
    fish.mother = {*disk::Name34::from("Mum"), 3};
    fish.father = {*disk::Name34::from("Dad"), 4};
    const auto entry = files::Fill_Fish_Ledger_Entry(
        fish, species, *disk::Name34::from("Nemo"), files::fish_ledger_place("/tanks/Home.lmn"), 1);
    // The key combines the species passed in with the name and own id of the record.
    EXPECT_EQ(entry.key, (disk::Ledger_Key{2400, fish.name, 7}));
    EXPECT_EQ(entry.sex, 'F');
    EXPECT_EQ(entry.mother_id, 3u);
    EXPECT_EQ(entry.father_name.view(), "Dad");
    EXPECT_EQ(entry.health, 55);
    EXPECT_EQ(entry.age, 2880u);
    EXPECT_EQ(entry.exported, 1);
    EXPECT_EQ(entry.place.view(), "Home.lmn");

    disk::Egg_Info_Record clutch;
    clutch.name = *disk::Name34::from("Clutch");
    clutch.own_id = 9;
    clutch.count = 31;
    clutch.age = 60;
    // No species name is given here; the checks cover the count and the place, which for clutches
    // is the whole path.
    const auto eggs = files::Fill_Egg_Ledger_Entry(clutch, species, {},
                                                   files::egg_ledger_place("/tanks/Home.lmn"), 0);
    EXPECT_EQ(eggs.count, 31);
    EXPECT_EQ(eggs.place.view(), "/tanks/Home.lmn");
    // The folder alone has 300 characters and does not fit, so the place has already become the
    // file name before the entry is filled.
    const auto long_path = files::egg_ledger_place("/" + std::string(300, 'a') + "/t");
    EXPECT_EQ(files::Fill_Egg_Ledger_Entry(clutch, species, {}, long_path, 0).place.view(), "t");
}

}  // namespace
