// The per-user set-up that an installer would do, done by an installed program on its first start.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace ui {

// The engine folder of the installation the program runs from: <program folder>/../lib/lumarind,
// when it holds the engine. Nothing for a program run from elsewhere (a build folder).
std::optional<std::filesystem::path> InstalledEngineFolder(const std::filesystem::path& program);

// When the user's "Path" setting names no folder holding the engine, or the global data file is
// missing, runs that installation's lumarind-system-setup, which writes both. True when it ran
// and succeeded; false with an empty `error` when nothing was needed, with the reason otherwise.
bool PerformFirstStartSetUp(const std::filesystem::path& engine_folder, std::string& error);

}  // namespace ui
