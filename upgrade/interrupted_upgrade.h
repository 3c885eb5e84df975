// What an upgrade leaves beside the installed files while it runs, and putting right what a run
// that ended before it finished (killed, the machine stopped) left.
#pragma once

#include <string>
#include <vector>

#include "toolbox/types.h"

namespace upgrade {

// What a file of the upgrade is called beside its target: the target's path, ".upgrade." (a new
// copy waiting to go in) or ".replaced." (a second name of the installed copy, kept while the new
// copies go in), the process id of the upgrade and a count.
constexpr const char* kStagedMark = "upgrade";
constexpr const char* kReplacedMark = "replaced";
std::string Name_Beside(const std::string& target, const char* mark);

// The folders an installation may have files in: every folder of the "Path" setting and the
// folder of the old settings file.
std::vector<std::string> Installation_Folders();

// Finishes or undoes each upgrade whose process no longer runs and that left files in `folders`.
// While any new copy of such an upgrade still waits (".upgrade."), it had not put all of them in:
// every installed copy it kept goes back and the waiting copies are removed. When none
// waits, all of its copies are in: `version` (the upgrade's) is recorded as installed and the old
// copies are removed. Adds to `not_put_back` each installed file that could not be put back.
struct Recovered_Upgrades {
    int finished = 0;
    int undone = 0;
};
Recovered_Upgrades Recover_Interrupted_Upgrades(const std::vector<std::string>& folders,
                                                u32 version, std::vector<std::string>& not_put_back);

// Puts an installed file back under its own name `target` from its second name `kept`: renamed
// over the new copy, or, when `target` still names it (the new copy never went in), the second
// name removed. False when it could not be put back.
bool Put_Back(const std::string& kept, const std::string& target);

}  // namespace upgrade
