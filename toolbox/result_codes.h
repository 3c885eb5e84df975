// Result codes that several of the engine's layers give or test, each under one name.
#pragma once

#include "toolbox/types.h"

namespace toolbox {

// The operation was stopped: the user answered a question with "stop", an alert ended it, or a
// simulation step failed.
constexpr i16 kCodeStopped = 4001;
// The message code that adds no text: the place's own text says all (code 0 would show as an
// unexpected error numbered 0).
constexpr i16 kCodeNoDetail = 2;
// The user cancelled in the set-up progress window.
constexpr i16 kCodeCancelled = -1;
// Memory ran out (a table, a handle or an offscreen).
constexpr i16 kCodeOutOfMemory = 18;
// The note shown when the sound library refused to play a sound.
constexpr i16 kNoteSoundFailed = 3002;
// A file cannot be opened or is not one of the system's files (an item or import file, an
// export's target).
constexpr i16 kCodeCannotOpenFile = 45;
// A file's name cannot be used: a record that keeps it cannot hold one of its characters.
constexpr i16 kCodeBadFileName = 56;
// Another opener (another process) has a data file.
constexpr i16 kCodeFileInUse = 57;
// The genes of a fish or clutch could not be read; also the stop alert that says so.
constexpr i16 kCodeGenesFailed = 1096;

}  // namespace toolbox
