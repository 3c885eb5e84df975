// The program's per-user settings ("Path", "ToolBar", the toolbar's position) through the
// platform's settings store.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ui {

// The text of setting `name`; nothing when it (or the program's key) is missing.
std::optional<std::string> ReadProgramSetting(std::string_view name);
// Writes setting `name`, making the program's key when needed; false when it cannot be stored.
bool WriteProgramSetting(std::string_view name, std::string_view value);

// The per-user setting that shows the development menu; nothing when it is missing.
std::optional<std::string> ReadTestMenuSetting();

}  // namespace ui
