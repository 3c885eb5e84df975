// Finding the sound source through the application path setting, and reading wave images from it.
#pragma once

#include "sound/sound_state.h"

namespace sound {

// The machine-wide setting whose value "Path" lists the folders that may hold the sound file.
inline constexpr const char* kAppPathKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\lumarind.exe";
inline constexpr const char* kAppPathValue = "Path";
inline constexpr const char* kSoundFileName = "LM_WAVES.REZ";

// Looks for the sound source and opens it with the resource-file manager: the first folder of the
// "Path" list holding "LM_WAVES.REZ" (letter case ignored), else the list's last entry itself when
// it names a ".REZ" sound file or a ".DLL" wave library. Empty entries are skipped; a list longer
// than 519 bytes, or a folder longer than 506, is refused, never cut. 1 with the source state set
// and the library initialised, else 0.
i32 Open_Wave_Source();

// The wave image of sound `id` from the source, parsed into the record's wave format, sample data
// and data size: a block of the pool for the caller to free, or null when the source lacks the
// sound, memory runs out or the image is no usable RIFF WAVE image.
u8* Load_Wave_From_Rez(u16 id, Sound_Record& record);
u8* Load_Wave_From_Dll(u16 id, Sound_Record& record);

}  // namespace sound
