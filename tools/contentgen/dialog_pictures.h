// The pictures of the program's small engine windows: the event pop-up's animations (four frames
// per kind of event), the set-up progress window's twelve steps and the question window's warning
// sign, written as PNG files that the program loads by name.
#pragma once

#include <filesystem>

#include "tools/contentgen/surface.h"

namespace contentgen {

// The event pictures: "events/event-NN.png", NN = 1 .. kEventPictures; each kind of event has
// four frames from its first picture (1 food, 5 medicine, 9 water change, 13 filter, 17 a fish
// lost, 21 eggs laid, 25 young born, 29 sickness, 33 pregnancy, 37 a pair, 41 eggs lost, 45 a
// hatching, 49 recovery, 53 a letter, 57 eggs taken out).
constexpr int kEventPictures = 60;
constexpr int kEventSide = 72;
// The set-up steps: "setup/step-NN.png", NN = 1 .. kSetupSteps.
constexpr int kSetupSteps = 12;
constexpr int kSetupWidth = 120;
constexpr int kSetupHeight = 90;
constexpr int kExclaimSide = 40;

// Event picture `number` (1 .. kEventPictures).
Surface event_surface(int number);
// Set-up step `step` (1 .. kSetupSteps): the tank filling up as the load goes on.
Surface setup_step_surface(int step);
// The question window's warning sign.
Surface exclaim_surface();

// Writes events/, setup/ and exclaim.png under `pictures_dir`.
void write_dialog_pictures(const std::filesystem::path& pictures_dir);

}  // namespace contentgen
