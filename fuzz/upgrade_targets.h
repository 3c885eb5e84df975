// An installation as the upgrade library reads it: shared by the libFuzzer target and the bounded
// mutation test.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace fuzz {

// Lays out an installation in the scratch folder `work` (which becomes the system root): the old
// settings file of the Windows folder holds the bytes of `data` up to its first zero byte, and
// the rest is the installed engine library and program and every program file of a new release.
// The installation is looked up, the version stamps read and, when the engine folder lies inside
// `work`, the upgrade run. The upgrade's result, or 0 when it was not run.
int32_t upgrade_installation(std::span<const uint8_t> data, const std::string& work);

}  // namespace fuzz
