// Velomend.so as an installer drives it: every result of the upgrade over fixture installations.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <map>

#include "elf_stamp.h"
#include "platform/file.h"
#include "platform/file_version.h"
#include "platform/module.h"
#include "toolbox/deliverables.h"
#include "upgrade/install.h"
#include "upgrade_fixture.h"

namespace upgrade_test {
namespace {

using Upgrade_Fn = int32_t(const char*, const char*);

class Velomend : public InstallationTest {
  protected:
    void SetUp() override {
        InstallationTest::SetUp();
        library_ = plat::Module::open(VELOMEND_LIBRARY);
        ASSERT_TRUE(library_.is_open()) << library_.error();
        upgrade_ = library_.function<Upgrade_Fn>("Upgrade_Version_Entry_Point");
        installed_ = library_.function<int32_t(int32_t)>("Is_LUMARIND_Installed");
        find_lm_ = library_.function<int32_t(char*)>("FindLm");
        ASSERT_TRUE(upgrade_ && installed_ && find_lm_);
    }
    void TearDown() override {
        plat::clear_file_faults();
        library_.close();
        InstallationTest::TearDown();
    }
    int32_t run(const char* version = "1700") { return upgrade_(source_.c_str(), version); }
    // Every file of the engine and program folders with its bytes.
    std::map<std::string, std::vector<uint8_t>> installation() const {
        std::map<std::string, std::vector<uint8_t>> files;
        for (const fs::path& folder : {engine_, program_}) {
            for (const std::string& name : names_in(folder))
                files[(folder / name).string()] = contents(folder / name);
        }
        return files;
    }
    fs::path in_engine(const char* windows_name) const {
        return engine_ / toolbox::deliverable_file_name(windows_name);
    }

    plat::Module library_;
    Upgrade_Fn* upgrade_ = nullptr;
    int32_t (*installed_)(int32_t) = nullptr;
    int32_t (*find_lm_)(char*) = nullptr;
};

TEST_F(Velomend, ExportsOnlyItsEntryPoints) {
    EXPECT_EQ(library_.symbol("Init_Res_Manager"), nullptr);
    EXPECT_EQ(library_.symbol("New_Handle"), nullptr);
    EXPECT_EQ(plat::read_file_version(VELOMEND_LIBRARY),
              (plat::FileVersion{LUMARIND_VERSION_MAJOR, LUMARIND_VERSION_MINOR, 0, 0}));
}

TEST_F(Velomend, ChecksBeforeCopying_ResultsAsATable) {
    const struct {
        const char* version_text;
        bool installed;
        std::optional<uint32_t> recorded;
        int32_t expected;
    } cases[] = {
        {"1701", true, std::nullopt, upgrade::kUpgradeWrongVersion},
        {"1700 ", true, std::nullopt, upgrade::kUpgradeWrongVersion},
        {"", true, std::nullopt, upgrade::kUpgradeWrongVersion},
        {"1700", false, std::nullopt, upgrade::kUpgradeNotInstalled},
        {"1700", true, 1800, upgrade::kUpgradeNewerInstalled},
        {"1700", true, 0xFFFFFFFFu, upgrade::kUpgradeNewerInstalled},
    };
    write_new_release({1, 7, 0, 0});
    for (const auto& c : cases) {
        fs::remove_all(root_ / "system" / "settings");
        if (c.installed) install_old_release();
        if (c.recorded) set_installed_version(*c.recorded);
        EXPECT_EQ(run(c.version_text), c.expected) << c.version_text;
        EXPECT_EQ(installed_version(), c.recorded);
        EXPECT_FALSE(fs::exists(in_engine("lumarind.rez")));  // nothing copied
    }
    EXPECT_EQ(upgrade_(source_.c_str(), nullptr), upgrade::kUpgradeWrongVersion);
}

TEST_F(Velomend, InstallsEveryFileAndRecords1700_AndCanRunAgain) {
    install_old_release();
    write_new_release({1, 7, 0, 0});
    EXPECT_EQ(run(), upgrade::kUpgradeDone);
    EXPECT_EQ(installed_version(), 1700u);
    for (const auto& group : upgrade::Install_File_Table()) {
        const fs::path folder = group.program_folder ? program_ : engine_;
        for (const auto& f : group.files) {
            const std::string name = toolbox::deliverable_file_name(f.name);
            EXPECT_EQ(contents(folder / name), contents(source_ / name)) << name;
        }
    }
    EXPECT_EQ(names_in(engine_).size(), 24u);  // no temporary file left
    // A recorded 1700 runs again; every resource file is copied again.
    write_file(source_ / "kf.rez", std::vector<uint8_t>(10, 'K'));
    EXPECT_EQ(run(), upgrade::kUpgradeDone);
    EXPECT_EQ(contents(engine_ / "kf.rez"), std::vector<uint8_t>(10, 'K'));
}

// What an earlier upgrade stopped half-way left beside the installation is put right before this
// one starts, whoever calls the library: nothing of it is left afterwards.
TEST_F(Velomend, AnEarlierUpgradeStoppedHalfWay_IsPutRightFirst) {
    install_old_release();
    write_new_release({1, 7, 0, 0});
    const pid_t gone = fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) _exit(0);
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    const fs::path waiting =
        in_engine("Lumarind.dll").string() + ".upgrade." + std::to_string(gone) + ".0";
    write_file(waiting, {'h', 'a', 'l', 'f'});
    EXPECT_EQ(run(), upgrade::kUpgradeDone);
    EXPECT_FALSE(fs::exists(waiting));
    EXPECT_EQ(names_in(engine_).size(), 24u);
}

TEST_F(Velomend, NewerInstalledFilesStay_EqualOnesAfterRemappingAreCopied) {
    install_old_release();
    write_new_release({1, 50, 70, 0});
    const auto newer = elf_with_version({1, 6, 0, 0});
    const auto same = elf_with_version({1, 5, 7, 0});
    write_file(in_engine("Lumarind.dll"), newer);
    write_file(in_engine("updater.dll"), same);
    EXPECT_EQ(run(), upgrade::kUpgradeDone);
    EXPECT_EQ(contents(in_engine("Lumarind.dll")), newer);
    EXPECT_EQ(contents(in_engine("updater.dll")), elf_with_version({1, 50, 70, 0}));
}

TEST_F(Velomend, ReadOnlyInstalledFileIsReplacedAndEndsWritable) {
    install_old_release();
    write_new_release({1, 7, 0, 0});
    write_file(engine_ / "aw1.rez", {1, 2, 3});
    ASSERT_EQ(::chmod((engine_ / "aw1.rez").c_str(), 0444), 0);
    ASSERT_EQ(::chmod((source_ / "aw1.rez").c_str(), 0444), 0);
    EXPECT_EQ(run(), upgrade::kUpgradeDone);
    struct stat st {};
    ASSERT_EQ(::stat((engine_ / "aw1.rez").c_str(), &st), 0);
    EXPECT_NE(st.st_mode & S_IWUSR, 0u);
    EXPECT_EQ(contents(engine_ / "aw1.rez"), contents(source_ / "aw1.rez"));
}

TEST_F(Velomend, FailedCopyReturnsThatFilesCode_AndLeavesTheInstallationAsItWas) {
    const struct {
        const char* missing;
        int32_t expected;
    } cases[] = {
        {"aw3c.rez", 28},
        {"lumarind.rez", 18},
        {"GP15000.rez", 19},
        {"updater.exe", 8},  // the last group, in the program folder
    };
    for (const auto& c : cases) {
        fs::remove_all(engine_);
        fs::create_directories(engine_);
        install_old_release();
        write_file(engine_ / "aw1.rez", {'o', 'l', 'd'});
        write_new_release({1, 7, 0, 0});
        fs::remove(source_ / toolbox::deliverable_file_name(c.missing));
        const auto before = installation();
        EXPECT_EQ(run(), c.expected) << c.missing;
        EXPECT_EQ(installation(), before) << c.missing;
        EXPECT_EQ(installed_version(), std::nullopt);
    }
}

// A copy that cannot be put in place, at any point of the swap, puts back every file it replaced
// and removes every new one.
TEST_F(Velomend, FailureWhileTheCopiesGoIn_PutsBackWhatWasReplaced) {
    install_old_release();
    write_file(engine_ / "aw1.rez", {'o', 'l', 'd'});
    write_new_release({1, 7, 0, 0});
    const auto before = installation();
    // Bounded, so that a swap which never succeeds fails the test instead of looping.
    constexpr int64_t kMostRenames = 64;
    int failures = 0;
    for (int64_t at = 0; at < kMostRenames; ++at) {
        plat::FileFaults faults;
        faults.fail_rename_at = at;
        plat::set_file_faults(faults);
        const int32_t result = run();
        plat::clear_file_faults();
        // The rename after the copies stores the installed version: the files are in by then.
        if (result == upgrade::kUpgradeDone || result == upgrade::kUpgradeVersionNotSaved) break;
        ++failures;
        ASSERT_EQ(installation(), before) << "rename " << at;
        EXPECT_EQ(installed_version(), std::nullopt);
    }
    // One rename a file: a replaced one keeps a second name (a hard link) while the copies go in.
    EXPECT_EQ(failures, 26);
    EXPECT_EQ(contents(engine_ / "aw1.rez"), contents(source_ / "aw1.rez"));
}

TEST_F(Velomend, MissingSourceOfAStampedInstalledFileLeavesItAndGoesOn) {
    install_old_release();
    write_new_release({1, 7, 0, 0});
    fs::remove(source_ / "Lumarind.so");
    EXPECT_EQ(run(), upgrade::kUpgradeDone);
    EXPECT_EQ(contents(in_engine("Lumarind.dll")), elf_with_version({1, 5, 0, 0}));
}

TEST_F(Velomend, WriteFailureDuringACopyLeavesTheInstalledFileIntact) {
    install_old_release();
    write_new_release({1, 7, 0, 0});
    const auto old = elf_with_version({1, 0, 0, 0});
    write_file(in_engine("lmdsound.dll"), old);
    plat::FileFaults write_fault;
    write_fault.fail_write_at = 0;
    plat::set_file_faults(write_fault);
    EXPECT_EQ(run(), 17);
    EXPECT_EQ(contents(in_engine("lmdsound.dll")), old);
    EXPECT_EQ(names_in(engine_), (std::vector<std::string>{"LMDSOUND.so", "Lumarind.so"}));
    plat::FileFaults rename_fault;
    rename_fault.fail_rename = true;
    plat::set_file_faults(rename_fault);
    EXPECT_EQ(run(), 17);
    EXPECT_EQ(contents(in_engine("lmdsound.dll")), old);
    EXPECT_EQ(names_in(engine_), (std::vector<std::string>{"LMDSOUND.so", "Lumarind.so"}));
}

// Every new copy is staged beside the installed files before any of them is replaced, so the rule
// counts the staged bytes: installed copies free nothing meanwhile, and a file whose installed copy
// is newer is not staged.
TEST_F(Velomend, DiskSpaceRuleCountsTheStagedBytesIn64Bits) {
    install_old_release();
    write_new_release({1, 7, 0, 0}, 1000);
    const uint64_t margin = 2097152;
    const uint64_t new_size = [&] {
        uint64_t total = 0;
        for (const auto& e : fs::directory_iterator(source_)) total += fs::file_size(e.path());
        return total;
    }();
    const uint64_t needed = new_size + margin;
    // Installed copies as large as the new ones: they would have freed the space file by file.
    write_file(engine_ / "kf.rez", std::vector<uint8_t>(needed + 1, 0));
    const auto before = installation();
    const struct {
        uint64_t free;
        int32_t expected;
    } cases[] = {
        {0, upgrade::kUpgradeNoDiskSpace},
        {needed - 1, upgrade::kUpgradeNoDiskSpace},
        {needed, upgrade::kUpgradeDone},
        {uint64_t{1} << 40, upgrade::kUpgradeDone},  // beyond 32 bits
    };
    for (const auto& c : cases) {
        plat::FileFaults space;
        space.free_space = c.free;
        plat::set_file_faults(space);
        const int32_t result = run();
        EXPECT_EQ(result, c.expected) << c.free;
        if (result == upgrade::kUpgradeNoDiskSpace) {
            EXPECT_EQ(installation(), before) << c.free;
        }
    }
    // An installed engine newer than the release's stays, so its bytes are not staged.
    write_file(in_engine("Lumarind.dll"), elf_with_version({1, 9, 0, 0}));
    plat::FileFaults space;
    space.free_space = needed - fs::file_size(source_ / toolbox::deliverable_file_name("Lumarind.dll"));
    plat::set_file_faults(space);
    EXPECT_EQ(run(), upgrade::kUpgradeDone);
}

// A roll-back whose own renames fail names each installed file it could not put back, and the old
// copy stays beside it under its kept name.
TEST_F(Velomend, RollBackThatCannotPutAFileBackNamesIt) {
    install_old_release();
    write_new_release({1, 7, 0, 0});
    const auto old_engine = contents(in_engine("Lumarind.dll"));
    // Rename 0 puts the new sound library in (none was installed), rename 1 the new engine over
    // the installed one (kept under a second name); from rename 2 on every rename fails, the
    // engine resource file's and the roll-back's.
    plat::FileFaults faults;
    faults.fail_renames_from = 2;
    plat::set_file_faults(faults);
    std::vector<std::string> not_put_back;
    const int32_t result = upgrade::Upgrade_Version(source_.string(), "1700", &not_put_back);
    plat::clear_file_faults();
    EXPECT_EQ(result, 18);  // the engine resource file's failure code
    EXPECT_EQ(not_put_back, (std::vector<std::string>{in_engine("Lumarind.dll").string()}));
    EXPECT_FALSE(fs::exists(in_engine("lmdsound.dll")));  // the new one was taken out again
    std::vector<std::string> kept;
    for (const std::string& name : names_in(engine_)) {
        if (name.find(".replaced.") != std::string::npos) kept.push_back(name);
    }
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(contents(engine_ / kept.front()), old_engine);
}

TEST_F(Velomend, NoProgramFolderAfterTheEngineGroups_NothingIsCopied) {
    install_old_release();
    set_path_list(engine_.string());
    write_new_release({1, 7, 0, 0});
    const auto before = installation();
    EXPECT_EQ(run(), upgrade::kUpgradeNotInstalled);
    EXPECT_EQ(installation(), before);
    EXPECT_EQ(installed_version(), std::nullopt);
}

TEST_F(Velomend, VersionThatCannotBeRecordedGives7) {
    install_old_release();
    write_new_release({1, 7, 0, 0});
    // The settings cannot be written while their lock file cannot be opened.
    const fs::path lock = root_ / "system" / "settings" / "current_user.txt.lock";
    fs::remove(lock);
    fs::create_directories(lock);
    EXPECT_EQ(run(), upgrade::kUpgradeVersionNotSaved);
    EXPECT_EQ(contents(engine_ / "kf.rez"), contents(source_ / "kf.rez"));
}

TEST_F(Velomend, InstalledAndFindLm) {
    char buffer[260];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(installed_(0), 0);
    EXPECT_EQ(find_lm_(buffer), 0);
    EXPECT_EQ(buffer[0], 'x');  // untouched
    install_old_release();
    EXPECT_EQ(installed_(0), 1);
    EXPECT_EQ(find_lm_(buffer), 1);
    EXPECT_EQ(std::string(buffer), program_.string());
    EXPECT_EQ(find_lm_(nullptr), 0);
    // A folder that does not fit the caller's 260 bytes is refused, not cut.
    fs::path deep = root_;
    while (deep.string().size() < 270) deep /= "deeper-folder";
    fs::create_directories(deep);
    write_file(deep / "lumarind", {1});
    set_path_list(deep.string());
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(find_lm_(buffer), 0);
    EXPECT_EQ(buffer[0], 'x');
}

}  // namespace
}  // namespace upgrade_test
