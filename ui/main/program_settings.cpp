/*
 * Reads and writes text values in the per-user settings store; a call opens its key afresh and
 * keeps nothing between calls, so a changed value is seen at the next read.
 */
#include "ui/main/program_settings.h"

#include "engine/lumarind_api.h"
#include "platform/settings.h"

namespace ui {
namespace {

constexpr std::string_view kTestMenuKey =
    "Software\\VB and VBA Program Settings\\Lumarind\\Test Menu";
constexpr std::string_view kTestMenuValue = "Test Menu Enabled";

}  // namespace

std::optional<std::string> ReadProgramSetting(std::string_view name) {
    const auto key =
        plat::SettingsKey::open(plat::SettingsHive::CurrentUser, lumarind_api::kProgramSettingsKey);
    if (!key) return std::nullopt;
    return key->read_text(name);
}

bool WriteProgramSetting(std::string_view name, std::string_view value) {
    const auto key = plat::SettingsKey::create(plat::SettingsHive::CurrentUser,
                                               lumarind_api::kProgramSettingsKey);
    // A key that could not be made ends the test before write_text, so false covers both a missing
    // key and a failed write.
    return key && key->write_text(name, value);
}

std::optional<std::string> ReadTestMenuSetting() {
    const auto key = plat::SettingsKey::open(plat::SettingsHive::CurrentUser, kTestMenuKey);
    if (!key) return std::nullopt;
    return key->read_text(kTestMenuValue);
}

}  // namespace ui
