// Entry point that feeds outside bytes to the settings store's file parser (the data updater and
// the upgrade read their folders and versions from it); shared by the libFuzzer target and the
// bounded mutation test.
#pragma once

#include <cstdint>
#include <span>

namespace fuzz {

// Parses `data` as a settings file and, when it parses, writes the keys and values out as the
// store does and parses that again. False when the second reading differs from the first (a key,
// name or value lost or changed by writing it), or when the written text does not parse.
bool settings_round_trip(std::span<const uint8_t> data);

}  // namespace fuzz
