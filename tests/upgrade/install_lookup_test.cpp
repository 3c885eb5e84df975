// The installation lookups: engine and program folders, the installed version, file versions.
#include "upgrade/install_lookup.h"

#include "platform/file.h"
#include "upgrade/install.h"

#include "elf_stamp.h"
#include "upgrade_fixture.h"

namespace upgrade_test {
namespace {

using InstallLookup = InstallationTest;

// Runs the installation lookups against the temporary system root that the fixture builds, and
// compares their results with small tables or short sequences of states. The fixture's helpers
// write settings and files, which the lookups then read. Rows of one table share that root, so a
// row has to overwrite or remove what the row before it left.
TEST_F(InstallLookup, FileVersion_NumbersAndRemapsAsATable) {
    const struct {
        plat::FileVersion stamp;
        uint32_t number;
        uint32_t compared;  // after Reset_File_Version
    } cases[] = {
        {{1, 5, 0, 0}, 1050000, 1050000},
        {{1, 5, 7, 0}, 1050700, 1050700},
        {{1, 50, 0, 0}, 1500000, 1050000},
        {{1, 50, 70, 0}, 1507000, 1050700},
        {{1, 7, 0, 0}, 1070000, 1070000},
        {{1, 6, 0, 0}, 1060000, 1060000},
        {{0, 0, 0, 1}, 1, 1},
        {{4294, 0, 0, 0}, 4294000000u, 4294000000u},
        {{65535, 0, 0, 0}, 65535u * 1000000u, 65535u * 1000000u},  // wraps in 32 bits
    };
    const std::string path = (root_ / "stamped").string();
    for (const auto& c : cases) {
        write_bytes(path, elf_with_version(c.stamp));
        uint32_t ms = 0, ls = 0;
        uint32_t number = upgrade::File_Version(path, &ms, &ls);
        EXPECT_EQ(number, c.number) << c.stamp.major << "." << c.stamp.minor;
        EXPECT_EQ(ms, (uint32_t{c.stamp.major} << 16) | c.stamp.minor);
        EXPECT_EQ(ls, (uint32_t{c.stamp.build} << 16) | c.stamp.revision);
        upgrade::Reset_File_Version(&number);
        EXPECT_EQ(number, c.compared);
    }
}

TEST_F(InstallLookup, FileVersion_UnstampedOrMissingFileIsZeroAndLeavesTheWords) {
    write_file(root_ / "data.rez", std::vector<uint8_t>(300, 1));
    for (const auto& path : {root_ / "data.rez", root_ / "missing"}) {
        uint32_t ms = 7, ls = 9;
        EXPECT_EQ(upgrade::File_Version(path.string(), &ms, &ls), 0u);
        EXPECT_EQ(ms, 7u);
        EXPECT_EQ(ls, 9u);
    }
}

TEST_F(InstallLookup, EngineFolder_FromOldSettingsOrThePathList) {
    fs::create_directories(root_ / "a");
    fs::create_directories(root_ / "b");
    // Only b holds the engine library, so a;b and b;a both give b, and a alone gives nothing.
    write_file(root_ / "b" / "Lumarind.so", {1});
    const std::string a = (root_ / "a").string(), b = (root_ / "b").string();
    const struct {
        const char* ini;  // nullptr: no settings file
        std::string path_list;
        std::optional<std::string> expected;
    } cases[] = {
        {nullptr, "", std::nullopt},
        {nullptr, a + ";" + b, b},
        {nullptr, b + ";" + a, b},
        {nullptr, a, std::nullopt},
        // "win31" names the folder without looking at the list or the disk.
        {"[application]\nversion=win31\n[lumarind.exe]\npath=/nowhere/LM\n", a, "/nowhere/LM"},
        // Without its path the old settings file gives "FAIL", which is no installation.
        {"[application]\nversion=win31\n", b, std::nullopt},
        {"[application]\nversion=win31\n[lumarind.exe]\npath=FAIL\n", b, std::nullopt},
        // Other installation kinds search the list.
        {"[application]\nversion=WIN31\n[lumarind.exe]\npath=/x\n", b, b},
        {"[application]\nversion=win311\n[lumarind.exe]\npath=/x\n", b, b},
    };
    for (const auto& c : cases) {
        fs::remove(root_ / "system" / "windows" / "lumarind.ini");
        if (c.ini) write_old_settings(c.ini);
        set_path_list(c.path_list);
        EXPECT_EQ(upgrade::Find_Engine_Dir(), c.expected) << (c.ini ? c.ini : "") << c.path_list;
    }
}

TEST_F(InstallLookup, ProgramFolder_IsWrittenAsListedAndIgnoresTheOldSettings) {
    write_file(program_ / "lumarind", {1});
    write_old_settings("[application]\nversion=win31\n[lumarind.exe]\npath=/x\n");
    EXPECT_EQ(upgrade::Find_Program_Dir(), std::nullopt);  // no "Path" yet
    // The engine folder comes first but holds no "lumarind", so the search goes on to the second
    // entry, whose trailing slash is kept in the result.
    set_path_list(engine_.string() + ";" + program_.string() + "/");
    EXPECT_EQ(upgrade::Find_Program_Dir(), program_.string() + "/");
}

TEST_F(InstallLookup, InstalledVersion_ReadAndWrittenOnlyInAnExistingKey) {
    EXPECT_EQ(upgrade::Read_Installed_Version(), std::nullopt);
    EXPECT_FALSE(upgrade::Write_Installed_Version(1700));  // the key is never created
    EXPECT_EQ(installed_version(), std::nullopt);
    // An empty list still creates the key, which is all the write needs; with no "Version" value
    // in it the read still finds nothing.
    set_path_list("");
    EXPECT_EQ(upgrade::Read_Installed_Version(), std::nullopt);
    EXPECT_TRUE(upgrade::Write_Installed_Version(1700));
    EXPECT_EQ(upgrade::Read_Installed_Version(), 1700u);
}

// With nothing installed every file of the release is staged: the free space must hold all of
// them plus 2 MB, whatever the engine folder is called.
TEST_F(InstallLookup, DiskSpaceRule_NeedsTheStagedBytesPlusTwoMegabytes) {
    write_new_release({1, 7, 0, 0}, 10);
    uint64_t release = 0;
    for (const auto& e : fs::directory_iterator(source_)) release += fs::file_size(e.path());
    const uint64_t needed = release + 2097152;
    // needed - 1 and needed pin the bound as inclusive. The last row is 2^33, whose low 32 bits
    // are zero, so a count cut to 32 bits would refuse it.
    const struct {
        uint64_t free;
        bool enough;
    } cases[] = {{0, false}, {needed - 1, false}, {needed, true}, {uint64_t{1} << 33, true}};
    for (const std::string& folder : {engine_.string(), std::string("e"), std::string()}) {
        for (const auto& c : cases) {
            plat::FileFaults space;
            space.free_space = c.free;
            plat::set_file_faults(space);
            EXPECT_EQ(upgrade::SufficientDiskSpaceAvailable(folder, source_.string()), c.enough)
                << "'" << folder << "' with " << c.free << " bytes free, " << needed << " needed";
        }
    }
    // The fixture's TearDown leaves file faults alone, so the free space set above has to be
    // cleared here.
    plat::clear_file_faults();
}

}  // namespace
}  // namespace upgrade_test
