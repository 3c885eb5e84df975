// Conversions that fail part-way, and cut or hostile old files: the user's file is replaced
// whole or not at all, and a later run converts it cleanly.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "tests/updater/updater_fixture.h"
#include "updater/updater_commands.h"

using toolbox::Four_CC;
using toolbox::Res_Type;

namespace updater_test {
namespace {

using namespace updater;

TEST_F(UpdaterTest, WriteFailureAtEachWrite_LeavesTheFileAsItWasAndARerunConverts) {
    const std::string reference = write_old("reference.lmn", old_aquarium_file());
    ASSERT_EQ(convert(reference), 1);
    const Bytes fish = *resource(reference, Four_CC("FshI"), 1281);
    int failures = 0;
    for (int at = 0;; ++at) {
        SCOPED_TRACE(at);
        const std::string f = write_old("tank.lmn", old_aquarium_file());
        ASSERT_EQ(Open_User_File(f.c_str()), 1);
        const Bytes before = restest::read_file(f);
        plat::FileFaults faults;
        faults.fail_write_at = at;
        plat::set_file_faults(faults);
        const int result = Update_User_File();
        const bool triggered = plat::file_writes_counted() > at;
        plat::clear_file_faults();
        Close_User_File();
        if (result == 0) {
            ++failures;
            EXPECT_EQ(restest::read_file(f), before);
            EXPECT_TRUE(temporary_files().empty());
            ASSERT_EQ(convert(f), 1);
        }
        EXPECT_EQ(*resource(f, Four_CC("FshI"), 1281), fish);
        EXPECT_EQ(resource(f, Four_CC("LuVe"), 128), resource(reference, Four_CC("LuVe"), 128));
        if (!triggered) break;
        std::filesystem::remove(f);
    }
    EXPECT_GT(failures, 5);
}

TEST_F(UpdaterTest, FailedRenameOrSync_LeavesTheFileAsItWas) {
    plat::FileFaults rename;
    rename.fail_rename = true;
    plat::FileFaults sync;
    sync.fail_sync = true;
    for (const plat::FileFaults& faults : {rename, sync}) {
        const std::string f = write_old("guppy.fsh", old_fish_file());
        ASSERT_EQ(Open_User_File(f.c_str()), 1);
        const Bytes before = restest::read_file(f);
        plat::set_file_faults(faults);
        EXPECT_EQ(Update_User_File(), 0);
        plat::clear_file_faults();
        Close_User_File();
        EXPECT_EQ(restest::read_file(f), before);
        EXPECT_TRUE(temporary_files().empty());
    }
}

// Files of work-copy names that the updater did not make (an older build's, a running
// process's, another program's) are neither deleted nor overwritten, whether the conversion
// succeeds or fails; the work copy takes a name of its own.
TEST_F(UpdaterTest, ForeignFilesOfWorkCopyNames_AreLeftAlone) {
    const Bytes theirs = {'m', 'i', 'n', 'e'};
    const std::vector<std::string> foreign = {
        "~LMUPDATE.tmp", "~LMUPDATE1.tmp", std::string(kWorkCopyPrefix) + "1-0.tmp",
        std::string(kWorkCopyPrefix) + std::to_string(::getpid()) + "-0.tmp"};
    for (const bool fail : {false, true}) {
        SCOPED_TRACE(fail);
        for (const std::string& name : foreign) restest::write_file(path(name), theirs);
        const std::string f = write_old("guppy.fsh", old_fish_file());
        ASSERT_EQ(Open_User_File(f.c_str()), 1);
        const Bytes before = restest::read_file(f);
        plat::FileFaults faults;
        faults.fail_rename = fail;
        plat::set_file_faults(faults);
        EXPECT_EQ(Update_User_File(), fail ? 0 : 1);
        plat::clear_file_faults();
        Close_User_File();
        for (const std::string& name : foreign) EXPECT_EQ(restest::read_file(path(name)), theirs);
        EXPECT_EQ(restest::read_file(f) == before, fail);
        EXPECT_EQ(temporary_files().size(), foreign.size());
    }
}

// A conversion killed at any write leaves the user's file as it was; the work copy it leaves
// carries the dead process's id, and the next run in that folder removes it and converts.
TEST_F(UpdaterTest, KilledAtEachWrite_LeavesTheFileAsItWasAndTheNextRunCleansUp) {
    int kills = 0;
    for (int64_t at = 0;; ++at) {
        SCOPED_TRACE(at);
        const std::string f = write_old("guppy.fsh", old_fish_file());
        ASSERT_EQ(Open_User_File(f.c_str()), 1);  // opening brings the container format up to date
        Close_User_File();
        const Bytes before = restest::read_file(f);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (Open_User_File(f.c_str()) != 1) _exit(2);
            plat::FileFaults faults;
            faults.end_process_at_write = at;
            plat::set_file_faults(faults);
            _exit(Update_User_File() == 1 ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 0) break;  // the conversion made all its writes
        ASSERT_EQ(WEXITSTATUS(status), 137);
        ++kills;
        EXPECT_EQ(restest::read_file(f), before);
        EXPECT_FALSE(temporary_files().empty());
        ASSERT_EQ(convert(f), 1);
        EXPECT_TRUE(temporary_files().empty());
        std::filesystem::remove(f);
    }
    EXPECT_GT(kills, 5);
}

TEST_F(UpdaterTest, CutAndHostileRecords_AreRefusedCleanly) {
    struct Case {
        const char* what;
        Res_Type type;
        Bytes data;
    };
    Bytes many_pages = old_species_header("Guppy", 1);
    bytes::store_i16_le(many_pages.data() + 580, 30000);
    Bytes long_name = old_fish_record("Guppy", "Fish");
    long_name[328] = 255;  // a name length beyond its 33-byte field
    const Case cases[] = {
        {"fish record cut", Four_CC("FshI"), Bytes(100, 1)},
        {"fish header cut", Four_CC("FshH"), Bytes(1000, 1)},
        {"pages beyond the record", Four_CC("FsTH"), many_pages},
        {"sickness record cut", Four_CC("SicI"), Bytes(3, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OldFile old = old_fish_file();
        old.entries.push_back({c.type, 1290, "", c.data});
        const std::string f = write_old("hostile.fsh", old);
        ASSERT_EQ(Open_User_File(f.c_str()), 1);
        const Bytes before = restest::read_file(f);
        EXPECT_EQ(Update_User_File(), 0);
        Close_User_File();
        EXPECT_EQ(restest::read_file(f), before);
    }
    // A text length beyond its field is cut to the field, not read past it.
    OldFile old = old_fish_file();
    old.entries.push_back({Four_CC("FshI"), 1290, "", long_name});
    const std::string f = write_old("long.fsh", old);
    ASSERT_EQ(convert(f), 1);
    EXPECT_EQ((*resource(f, Four_CC("FshI"), 1290))[328], 32);
}

// A copy of `seed` with a few random changes: bytes, 16- and 32-bit fields set to edge values,
// or a cut.
Bytes mutate(const Bytes& seed, std::mt19937& rng) {
    Bytes b = seed;
    static constexpr u32 kEdges[] = {0, 1, 0x7F, 0x80, 0xFF, 0x7FFF, 0x8000, 0xFFFF, 0xFFFFFFFF};
    const int changes = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < changes && b.size() > 4; ++i) {
        const size_t at = rng() % (b.size() - 4);
        const u32 edge = kEdges[rng() % std::size(kEdges)];
        switch (rng() % 4) {
            case 0:
                b[at] = static_cast<u8>(rng());
                break;
            case 1:
                bytes::store_u16_le(b.data() + at, static_cast<u16>(edge));
                break;
            case 2:
                bytes::store_u32_le(b.data() + at, edge);
                break;
            default:
                b.resize(at);
                break;
        }
    }
    return b;
}

TEST_F(UpdaterTest, MutatedOldFiles_ConvertOrAreLeftAsTheyWere) {
    std::mt19937 rng(1907);
    // The special species' renaming once copied from an empty prefix (a fuzzing finding: a null
    // source passed to memcpy, seen by the sanitizers).
    const OldFile seeds[] = {old_aquarium_file(), old_fish_file(), old_accessory_file(),
                             old_plant_file(), old_fish_file(10000, "Special", 2)};
    int converted = 0;
    for (int round = 0; round < 240; ++round) {
        const OldFile& seed = seeds[round % std::size(seeds)];
        const Bytes mutated = mutate(restest::old_format_image(seed.entries, round % 2 == 0), rng);
        const std::string f = path("mutated.old");
        restest::write_file(f, mutated);
        if (Open_User_File(f.c_str()) != 1) {
            Close_User_File();
            continue;
        }
        const Bytes before = restest::read_file(f);
        const int result = Update_User_File();
        Close_User_File();
        if (result == 1) {
            ++converted;
        } else {
            EXPECT_EQ(restest::read_file(f), before) << "round " << round;
        }
        EXPECT_TRUE(temporary_files().empty());
    }
    EXPECT_GT(converted, 0);
}

}  // namespace
}  // namespace updater_test
