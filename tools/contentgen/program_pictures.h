// The program's own pictures: the splash, the welcome window's picture and the toolbar's buttons
// in their three states, written as PNG files that the program loads by name.
#pragma once

#include <filesystem>

#include "tools/contentgen/content_source.h"
#include "tools/contentgen/surface.h"

namespace contentgen {

// The folder under the data folder (and under share/lumarind when installed).
constexpr const char* kProgramPictureFolder = "pictures";
// The splash and welcome windows' size in pixels.
constexpr int kSplashWidth = 380;
constexpr int kSplashHeight = 241;
constexpr int kButtonSide = 32;

// The toolbar buttons' pictures, one file per button and state: "<name>-<state>.png" in
// "toolbar/", states "up", "down" (pressed or on) and "disabled".
constexpr const char* kToolbarButtons[] = {"feed",        "fish",     "sound", "light",
                                           "full-screen", "menu-bar", "names"};
constexpr const char* kButtonStates[] = {"up", "down", "disabled"};

// A planted tank with fish under the program's name: "splash" (the whole window) or "welcome"
// (the scene above, fading to white where the window's buttons are).
Surface splash_surface(const Content& content, bool welcome);
// A toolbar button: `button` one of kToolbarButtons, `state` one of kButtonStates.
Surface toolbar_button_surface(const std::string& button, const std::string& state);

// Writes pictures/splash.png, pictures/welcome.png, pictures/toolbar/*.png and the engine
// windows' pictures (dialog_pictures.h) under `out_dir`.
void write_program_pictures(const Content& content, const std::filesystem::path& out_dir);

}  // namespace contentgen
