// The system's folders chosen from the environment, and the move out of the former layout.
#include "platform/system_root.h"

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "tests/common/env_var.h"

namespace {

TEST(SystemRoot, FoldersChosenFromEnvironment) {
    struct Case {
        const char* root;
        const char* data;
        const char* config;
        const char* runtime;
        const char* expected_data;
        const char* expected_windows;
        const char* expected_settings;
        const char* expected_run;
        const char* expected_items;
        const char* expected_english_items;
    };
    const Case cases[] = {
        // A system root keeps everything in one folder, whatever XDG says.
        {"/srv/lm", "/data", "/conf", "/run/user/7", "/srv/lm", "/srv/lm/windows",
         "/srv/lm/settings", "/srv/lm/run", "/srv/lm/items", "/srv/lm/en/items"},
        // An empty variable counts as unset.
        {"", "/data", "/conf", "/run/user/7", "/data/lumarind", "/data/lumarind", "/conf/lumarind",
         "/run/user/7/lumarind", "/data/lumarind/items", "/data/lumarind/en/items"},
        {nullptr, "/data", nullptr, nullptr, "/data/lumarind", "/data/lumarind",
         "/home/fish/.config/lumarind", "/data/lumarind/run", "/data/lumarind/items",
         "/data/lumarind/en/items"},
        // Relative XDG folders are ignored.
        {nullptr, "relative/data", "conf", "run", "/home/fish/.local/share/lumarind",
         "/home/fish/.local/share/lumarind", "/home/fish/.config/lumarind",
         "/home/fish/.local/share/lumarind/run", "/home/fish/.local/share/lumarind/items",
         "/home/fish/.local/share/lumarind/en/items"},
        {nullptr, nullptr, nullptr, nullptr, "/home/fish/.local/share/lumarind",
         "/home/fish/.local/share/lumarind", "/home/fish/.config/lumarind",
         "/home/fish/.local/share/lumarind/run", "/home/fish/.local/share/lumarind/items",
         "/home/fish/.local/share/lumarind/en/items"},
    };
    EnvVar home("HOME", "/home/fish");
    for (const auto& c : cases) {
        EnvVar root("LUMARIND_SYSTEM_ROOT", c.root);
        EnvVar data("XDG_DATA_HOME", c.data);
        EnvVar config("XDG_CONFIG_HOME", c.config);
        EnvVar runtime("XDG_RUNTIME_DIR", c.runtime);
        SCOPED_TRACE(std::string(c.root ? c.root : "(unset)") + " / " + (c.data ? c.data : "-"));
        EXPECT_EQ(plat::system_root(), std::filesystem::path(c.expected_data));
        EXPECT_EQ(plat::windows_folder(), std::filesystem::path(c.expected_windows));
        EXPECT_EQ(plat::settings_folder(), std::filesystem::path(c.expected_settings));
        EXPECT_EQ(plat::run_folder(), std::filesystem::path(c.expected_run));
        EXPECT_EQ(plat::item_stock_folder(false), std::filesystem::path(c.expected_items));
        EXPECT_EQ(plat::item_stock_folder(true), std::filesystem::path(c.expected_english_items));
    }
}

// The former layout (everything in <data home>/lumarind/system) moves once into the XDG folders;
// a move stopped halfway loses nothing, keeps the former folder and finishes on the next try.
TEST(SystemRoot, FormerLayoutMovesOnceAndSurvivesAStoppedMove) {
    namespace fs = std::filesystem;
    const fs::path home = fs::temp_directory_path() / ("former-layout-" + std::to_string(getpid()));
    fs::remove_all(home);
    const fs::path former = home / ".local/share/lumarind/system";
    const auto put = [](const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    };
    const auto read = [](const fs::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    put(former / "settings/current_user.txt", "user hive");
    put(former / "settings/local_machine.txt", "machine hive");
    put(former / "settings/current_user.txt.lock", "");
    put(former / "windows/lumarind.bin", "global data");
    put(former / "windows/lumarind.ini", "old settings");
    put(former / "lumarind.ljn", "ledger");
    put(former / "run/LUMARIND.lock", "");
    EnvVar home_var("HOME", home.c_str());
    EnvVar root("LUMARIND_SYSTEM_ROOT", nullptr);
    EnvVar data("XDG_DATA_HOME", nullptr);
    EnvVar config("XDG_CONFIG_HOME", nullptr);

    // The settings folder cannot be made (a file stands in its place): the data files may have
    // arrived, but nothing is lost and the former folder stays whole.
    put(home / ".config/lumarind", "in the way");
    std::string problem;
    EXPECT_FALSE(plat::move_former_layout(problem));
    EXPECT_FALSE(problem.empty());
    for (const char* file : {"settings/current_user.txt", "settings/local_machine.txt",
                             "windows/lumarind.bin", "windows/lumarind.ini", "lumarind.ljn"}) {
        EXPECT_TRUE(fs::exists(former / file)) << file;
    }

    fs::remove(home / ".config/lumarind");
    EXPECT_TRUE(plat::move_former_layout(problem)) << problem;
    EXPECT_EQ(read(home / ".config/lumarind/current_user.txt"), "user hive");
    EXPECT_EQ(read(home / ".config/lumarind/local_machine.txt"), "machine hive");
    const fs::path moved = home / ".local/share/lumarind";
    EXPECT_EQ(read(moved / "lumarind.bin"), "global data");
    EXPECT_EQ(read(moved / "lumarind.ini"), "old settings");
    EXPECT_EQ(read(moved / "lumarind.ljn"), "ledger");
    EXPECT_FALSE(fs::exists(former));
    EXPECT_FALSE(fs::exists(home / ".config/lumarind/current_user.txt.lock"));
    // Nothing left to move: done again without change.
    EXPECT_TRUE(plat::move_former_layout(problem));
    EXPECT_EQ(read(moved / "lumarind.ljn"), "ledger");
    fs::remove_all(home);
}

}  // namespace
