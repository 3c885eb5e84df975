// What an upgrade that ended half-way left beside an installation: only its own files, named
// "TARGET.upgrade.PID.COUNT" by a process that no longer runs, are put right; every other name is
// left as it is.
#include "upgrade/interrupted_upgrade.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/upgrade/upgrade_fixture.h"

namespace {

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
    const struct {
        std::string name;
        bool taken;
    } cases[] = {
        {"Lumarind.so.upgrade." + gone + ".1", true},
        {"Lumarind.so.upgrade." + running + ".2", false},  // this process's own
        {".upgrade." + gone + ".3", false},                // no target name before the mark
        {"Lumarind.so.upgrade.1234567890.4", false},       // no process id has ten digits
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

}  // namespace
