// Which items of the main window's menus are enabled and checked, from the state of the program.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

struct MenuState {
    bool aquarium_open = false;
    bool names_shown = false;      // mnuNames is checked
    bool sound_available = false;  // the engine's tank says its sound library is there
    int fish_and_eggs = 0;         // fish plus eggs in the tank
    bool maximised = false;        // the main window is not in its normal state
};

// One item's new state; an item a rule does not touch keeps what it had.
struct MenuRule {
    std::string_view item;
    std::optional<bool> enabled;
    std::optional<bool> checked;
};

std::vector<MenuRule> MenuBarRules(const MenuState& state);

// How much of the development menu a user sees, from the per-user setting that enables it
// (compared in lower case; nothing when it is missing).
enum class TestMenuMode { Hidden, WithoutEngineItems, Whole };
TestMenuMode TestMenuModeOf(const std::optional<std::string>& setting);

}  // namespace ui
