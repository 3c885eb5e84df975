// Locating "Updater.rez": the folders the installation lists, then the release CD.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "platform/dialogs.h"
#include "platform/settings.h"
#include "tests/common/temp_folder.h"
#include "tests/toolbox/res_fixture.h"
#include "updater/rez_locator.h"
#include "updater/updater_texts.h"

namespace {

namespace fs = std::filesystem;
using namespace updater;

// CD drives whose roots the test gives; none until it does. Each root is a drive with its disc.
class ListedCdDrives : public CdDrives {
  public:
    std::vector<std::string> roots() override {
        return listed ? listed() : std::vector<std::string>{};
    }
    bool has_drive() override { return !roots().empty(); }
    std::function<std::vector<std::string>()> listed;
};

// Answers OK to the insert-the-CD prompt and lets the test put a disc in meanwhile; counts the
// prompts and the wrong-CD messages.
struct DiscPrompts : plat::ScriptedDialogs {
    plat::DialogAnswer message_box(std::string_view, std::string_view text, plat::MessageBoxButtons,
                                   plat::MessageBoxIcon) override {
        if (text == kWrongCdText) {
            ++wrong;
            return plat::DialogAnswer::Ok;
        }
        if (text != kInsertCdText) return plat::DialogAnswer::Cancel;
        if (on_prompt) on_prompt(prompts);
        ++prompts;
        return plat::DialogAnswer::Ok;
    }
    std::function<void(int)> on_prompt;
    int prompts = 0;
    int wrong = 0;
};

class UpdaterLocator : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = test_support::make_temp_folder("lumarind-locator-");
        ASSERT_FALSE(dir_.empty());
        if (const char* root = std::getenv("LUMARIND_SYSTEM_ROOT")) saved_ = root;
        setenv("LUMARIND_SYSTEM_ROOT", (dir_ + "/root").c_str(), 1);
        fs::create_directories(dir_ + "/root");
        plat::set_dialog_hook(&dialogs_);
        Set_Cd_Drives(&drives_);
    }
    void TearDown() override {
        plat::set_dialog_hook(nullptr);
        Set_Cd_Drives(nullptr);
        if (saved_) {
            setenv("LUMARIND_SYSTEM_ROOT", saved_->c_str(), 1);
        } else {
            unsetenv("LUMARIND_SYSTEM_ROOT");
        }
        fs::remove_all(dir_);
    }
    std::string folder(const std::string& name, bool with_rez,
                       const std::string& rez = "Updater.rez") {
        const std::string f = dir_ + "/" + name;
        fs::create_directories(fs::path(f + "/" + rez).parent_path());
        if (with_rez) restest::write_file(f + "/" + rez, {1, 2, 3});
        return f;
    }
    void set(const char* name, const std::string& value) {
        const auto key = plat::SettingsKey::create(plat::SettingsHive::LocalMachine, kUpdaterKey);
        ASSERT_TRUE(key && key->write_text(name, value));
    }
    void cds(std::vector<std::string> roots) {
        drives_.listed = [roots] { return roots; };
    }

    std::string dir_;
    std::optional<std::string> saved_;
    plat::ScriptedDialogs dialogs_;
    ListedCdDrives drives_;
};

TEST_F(UpdaterLocator, HardDiskFolders_TheFirstThatHoldsTheFileWins) {
    const std::string empty = folder("a", false);
    const std::string holder = folder("b", true, "UPDATER.REZ");
    set(kHardDiskFolders, empty + ";" + holder);
    cds({folder("cd", true, kCdRezPath)});
    EXPECT_EQ(Find_Updater_Rez(), holder + "/UPDATER.REZ");
    EXPECT_EQ(dialogs_.asked, 0);
}

TEST_F(UpdaterLocator, CdPath_OnACdDriveOrElseTheFirstCd) {
    const std::string d = folder("d", true, kCdRezPath);
    const std::string e = folder("e", true, kCdRezPath);
    cds({d, e});
    set(kHardDiskFolders, folder("a", false));
    set(kCdPath, e + "/Setup/Lumarind");
    EXPECT_EQ(Find_Updater_Rez(), e + "/" + kCdRezPath);
    set(kCdPath, dir_ + "/hard-disk/Lumarind");
    EXPECT_EQ(Find_Updater_Rez(), d + "/" + kCdRezPath);
    EXPECT_EQ(dialogs_.asked, 0);
}

TEST_F(UpdaterLocator, NoCdDrive_GivesNothingWithoutAsking) {
    cds({});
    EXPECT_FALSE(Find_Updater_Rez());
    EXPECT_EQ(dialogs_.asked, 0);
}

TEST_F(UpdaterLocator, WrongCd_AsksAgainUntilCancelled) {
    const std::string d = folder("d", false);
    cds({d});
    // OK with the wrong disk: "not the right CD", then the prompt again; Cancel ends it.
    dialogs_.box_answers = {plat::DialogAnswer::Ok, plat::DialogAnswer::Ok,
                            plat::DialogAnswer::Cancel};
    EXPECT_FALSE(Find_Updater_Rez());
    EXPECT_EQ(dialogs_.asked, 3);
}

TEST_F(UpdaterLocator, NoOneAnswering_GivesUpAtTheFirstPrompt) {
    cds({folder("d", false)});
    EXPECT_FALSE(Find_Updater_Rez());
    EXPECT_EQ(dialogs_.asked, 1);
}

// A caller that answers OK every time, with the wrong disk in or none at all, is asked a bounded
// number of times and the search fails.
TEST_F(UpdaterLocator, OkWithoutProgress_AsksAFewTimesThenFails) {
    struct AlwaysOk : plat::ScriptedDialogs {
        plat::DialogAnswer message_box(std::string_view, std::string_view text,
                                       plat::MessageBoxButtons, plat::MessageBoxIcon) override {
            if (std::string_view(text) == kInsertCdText) ++prompts;
            return plat::DialogAnswer::Ok;
        }
        int prompts = 0;
    };
    const std::string d = folder("d", false);
    for (const bool disk_in : {true, false}) {
        AlwaysOk ok;
        plat::set_dialog_hook(&ok);
        int looks = 0;
        drives_.listed = [&looks, disk_in, d] {
            // Seen once when the drive is chosen; afterwards the disk is in or not.
            return ++looks == 1 || disk_in ? std::vector<std::string>{d}
                                           : std::vector<std::string>{};
        };
        EXPECT_FALSE(Find_Updater_Rez()) << disk_in;
        EXPECT_EQ(ok.prompts, kMostCdPrompts) << disk_in;
        plat::set_dialog_hook(&dialogs_);
    }
}

TEST_F(UpdaterLocator, NoDiskInTheDrive_PromptsAgainWithoutTryingTheFile) {
    const std::string d = folder("d", false);
    int calls = 0;
    // The drive is seen, then empty after the first answer (the file comes with the disk).
    drives_.listed = [this, &calls, d] {
        if (++calls != 2) return std::vector<std::string>{d};
        folder("d", true, kCdRezPath);
        return std::vector<std::string>{};
    };
    dialogs_.box_answers = {plat::DialogAnswer::Ok, plat::DialogAnswer::Ok};
    EXPECT_EQ(Find_Updater_Rez(), d + "/" + kCdRezPath);
    EXPECT_EQ(dialogs_.asked, 2);  // no "wrong CD" message while no disk was in
}

// The machine's drives read from a mount table and a kernel drive list of the test's: an empty
// drive is asked for, and the disc put in is found at the folder it is mounted at (named after
// its label, with the mount table's escape for a space), wherever the disc before it was.
TEST_F(UpdaterLocator, MachineDrives_AnEmptyDriveIsAskedFor_TheDiscFoundWhereverItIsMounted) {
    const std::string mounts = dir_ + "/mounts";
    const std::string drives = dir_ + "/cdrom-info";
    const auto mount_table = [&](const std::string& disc_line) {
        std::ofstream(mounts) << "/dev/sda1 / ext4 rw,relatime 0 0\n"
                              << "proc /proc proc rw 0 0\n"
                              << disc_line;
    };
    MachineCdDrives machine(mounts, drives);
    Set_Cd_Drives(&machine);
    const std::string right = folder("media/LUMARIND 1.5", true, kCdRezPath);
    const std::string right_line =
        "/dev/sr0 " + dir_ + "/media/LUMARIND\\0401.5 iso9660 ro,nosuid 0 0\n";
    const std::string other = folder("media/MUSIC", false);
    struct Case {
        const char* what;
        std::string before;  // the disc mounted before the prompt
        bool drive_listed;
        int prompts, wrong;
        std::optional<std::string> found;
    };
    const Case cases[] = {
        {"an empty drive", "", true, 1, 0, right + "/" + kCdRezPath},
        {"another disc at its own folder", "/dev/sr0 " + other + " udf ro 0 0\n", true, 1, 0,
         right + "/" + kCdRezPath},
        {"no drive at all", "", false, 0, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mount_table(c.before);
        fs::remove(drives);
        if (c.drive_listed)
            std::ofstream(drives) << "CD-ROM information, Id: cdrom.c 3.20 2003/12/17\n\n"
                                  << "drive name:\t\tsr0\ndrive speed:\t\t24\n";
        DiscPrompts answers;
        answers.on_prompt = [&](int) { mount_table(right_line); };
        plat::set_dialog_hook(&answers);
        EXPECT_EQ(Find_Updater_Rez(), c.found);
        EXPECT_EQ(answers.prompts, c.prompts);
        EXPECT_EQ(answers.wrong, c.wrong);
        plat::set_dialog_hook(&dialogs_);
    }
    // A wrong disc in, answered OK: "not the right CD" until the right one comes.
    mount_table("/dev/sr0 " + other + " iso9660 ro 0 0\n");
    DiscPrompts answers;
    answers.on_prompt = [&](int prompt) {
        if (prompt == 1) mount_table(right_line);
    };
    plat::set_dialog_hook(&answers);
    EXPECT_EQ(Find_Updater_Rez(), right + "/" + kCdRezPath);
    EXPECT_EQ(answers.prompts, 2);
    EXPECT_EQ(answers.wrong, 1);
}

}  // namespace
