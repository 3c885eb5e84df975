// What an upgrade that ended half-way left beside an installation: only its own files, named
// "TARGET.upgrade.PID.COUNT" by a process that no longer runs, are put right; every other name is
// left as it is.
#include "upgrade/interrupted_upgrade.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file.h"
#include "tests/upgrade/upgrade_fixture.h"

namespace {

namespace fs = std::filesystem;
using upgrade_test::InstallationTest;
using InterruptedUpgrade = InstallationTest;

// The id of a process that has ended.
pid_t ended_process() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

TEST_F(InterruptedUpgrade, OnlyTheFilesOfAnUpgradeThatEndedAreTakenAway) {
    const std::string gone = std::to_string(ended_process());
    const std::string running = std::to_string(getpid());
    const std::string other_running = std::to_string(getppid());
    const struct {
        std::string name;
        bool taken;
    } cases[] = {
        {"Lumarind.so.upgrade." + gone + ".1", true},
        {"Lumarind.so.upgrade." + running + ".2", false},        // this process's own
        {"Lumarind.so.upgrade." + other_running + ".9", false},  // another one's that runs
        {".upgrade." + gone + ".3", false},                      // no target name before the mark
        {"Lumarind.so.upgrade.1234567890.4", false},             // no process id has ten digits
        {"Lumarind.so.upgrade." + gone + ".x", false},
        {"Lumarind.so.upgrade." + gone + "a.5", false},
        {"Lumarind.so.other." + gone + ".6", false},
        {"Lumarind.so." + gone + ".7", false},
    };
    for (const auto& c : cases) write_file(engine_ / c.name, {'n', 'e', 'w'});
    std::vector<std::string> not_put_back;
    const auto recovered =
        upgrade::Recover_Interrupted_Upgrades({engine_.string()}, 1, not_put_back);
    EXPECT_EQ(recovered.undone, 1);
    EXPECT_EQ(recovered.finished, 0);
    EXPECT_TRUE(not_put_back.empty());
    const std::vector<std::string> left = names_in(engine_);
    for (const auto& c : cases) {
        EXPECT_EQ(std::ranges::count(left, c.name), c.taken ? 0 : 1) << c.name;
    }
}

// Stopped while its new copies went in (one still waits), the upgrade is undone: the installed
// copy it kept goes back under its name. Stopped once all were in, it is finished: the version is
// recorded and the kept copy goes. A folder listed twice is looked at once.
TEST_F(InterruptedUpgrade, AnUpgradeStoppedHalfWay_IsUndoneOrFinished) {
    const std::string gone = std::to_string(ended_process());
    const std::vector<uint8_t> old_copy = {'o', 'l', 'd'}, new_copy = {'n', 'e', 'w'};
    constexpr uint32_t kVersion = 0x01060000;
    for (const bool one_waits : {true, false}) {
        SCOPED_TRACE(one_waits ? "a new copy still waits" : "all new copies are in");
        fs::remove_all(engine_);
        fs::create_directories(engine_);
        set_installed_version(0x01050000);
        write_file(engine_ / "Lumarind.so", new_copy);
        write_file(engine_ / ("Lumarind.so.replaced." + gone + ".1"), old_copy);
        write_file(engine_ / "lumarind.rez", old_copy);
        if (one_waits) write_file(engine_ / ("lumarind.rez.upgrade." + gone + ".2"), new_copy);
        std::vector<std::string> not_put_back;
        const auto recovered = upgrade::Recover_Interrupted_Upgrades(
            {engine_.string(), engine_.string()}, kVersion, not_put_back);
        EXPECT_EQ(recovered.undone, one_waits ? 1 : 0);
        EXPECT_EQ(recovered.finished, one_waits ? 0 : 1);
        EXPECT_TRUE(not_put_back.empty());
        EXPECT_EQ(names_in(engine_), (std::vector<std::string>{"Lumarind.so", "lumarind.rez"}));
        EXPECT_EQ(contents(engine_ / "Lumarind.so"), one_waits ? old_copy : new_copy);
        EXPECT_EQ(contents(engine_ / "lumarind.rez"), old_copy);
        EXPECT_EQ(installed_version(), one_waits ? 0x01050000u : kVersion);
    }
    // A kept copy that cannot be put back is named, and stays under its kept name.
    fs::remove_all(engine_);
    fs::create_directories(engine_);
    write_file(engine_ / "Lumarind.so", new_copy);
    const fs::path kept = engine_ / ("Lumarind.so.replaced." + gone + ".1");
    write_file(kept, old_copy);
    write_file(engine_ / ("lumarind.rez.upgrade." + gone + ".2"), new_copy);
    plat::FileFaults faults;
    faults.fail_rename = true;
    plat::set_file_faults(faults);
    std::vector<std::string> not_put_back;
    upgrade::Recover_Interrupted_Upgrades({engine_.string()}, kVersion, not_put_back);
    plat::clear_file_faults();
    EXPECT_EQ(not_put_back, std::vector<std::string>{(engine_ / "Lumarind.so").string()});
    EXPECT_EQ(contents(kept), old_copy);
}

}  // namespace
