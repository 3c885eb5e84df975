/*
 * Turns a snapshot of the program's state into a list of menu changes, and a setting's text into a
 * development menu mode. Nothing here touches a menu: the caller applies the rules, and an empty
 * optional means "leave as it is". The item names are views of string literals, so the rules stay
 * valid after the return.
 */
#include "ui/main/menu_rules.h"

#include <QString>
#include <array>

namespace ui {
namespace {

// Enabled while an aquarium is open, disabled while none is.
constexpr std::array<std::string_view, 11> kOpenOnly = {
    "mnuImportFile",  "mnuExportToFile", "mnuEdit",        "mnuLibrary",
    "mnuAttend",      "mnuOptions",      "mnuPopupImport", "mnuPopupExport",
    "mnuPopupLayout", "mnuPopupLibrary", "mnuHelp"};

// Editing is not offered while the name labels are shown.
constexpr std::array<std::string_view, 3> kNoEditWithNames = {"mnuLayout", "mnuAquariumInfo",
                                                              "mnuChangeWater"};

}  // namespace

std::vector<MenuRule> MenuBarRules(const MenuState& state) {
    std::vector<MenuRule> rules;
    // Without an aquarium the other fields of the state are not read.
    if (!state.aquarium_open) {
        for (auto item : {"mnuNewAquarium", "mnuOpenAquarium", "mnuPopupOpen"}) {
            rules.push_back({item, true, std::nullopt});
        }
        for (auto item : kOpenOnly) {
            // Help stays as it is with no aquarium.
            if (item != "mnuHelp") rules.push_back({item, false, std::nullopt});
        }
        rules.push_back({"mnuMenuBar", false, std::nullopt});
        rules.push_back({"mnuPopupMenuBar", false, true});
        return rules;
    }
    for (auto item : kOpenOnly) rules.push_back({item, true, std::nullopt});
    for (auto item : kNoEditWithNames) rules.push_back({item, !state.names_shown, std::nullopt});
    // An unavailable sound library also clears the check; an available one leaves the user's
    // choice alone.
    rules.push_back({"mnuSound", state.sound_available,
                     state.sound_available ? std::nullopt : std::optional<bool>(false)});
    rules.push_back({"mnuNames", state.fish_and_eggs != 0, std::nullopt});
    // Only the check follows the window state here; whether the item is enabled is left alone.
    rules.push_back({"mnuDisplayFullscreen", std::nullopt, state.maximised});
    rules.push_back({"mnuMenuBar", state.maximised, std::nullopt});
    rules.push_back({"mnuPopupMenuBar", state.maximised, true});
    return rules;
}

// "QIZ" is lowered to "qiz" and gives WithoutEngineItems; a missing or unknown value gives Hidden.
TestMenuMode TestMenuModeOf(const std::optional<std::string>& setting) {
    if (!setting) return TestMenuMode::Hidden;
    const QString value = QString::fromStdString(*setting).toLower();
    if (value == "qiz") return TestMenuMode::WithoutEngineItems;
    if (value == "xev") return TestMenuMode::Whole;
    return TestMenuMode::Hidden;
}

}  // namespace ui
