// The sound library's one entry point and its commands.
#pragma once

#include "sound/sound_commands.h"
#include "sound/sound_state.h"

namespace sound {

// Runs one command: 1 for success and 0 for failure or refusal, except the answers of options 13
// and 14. Until a start has found a sound source every command but the start answers 0; commands
// of 8 or more always answer 0. Of the sound id only the low 16 bits count.
i32 Run_Sound_Command(u32 command, u32 sound_id, u32 argument);

// Installs where a start gets its device from now on (nullptr: the machine's); it outlives its
// installation.
void Set_Audio_Devices(AudioDevices* devices);

}  // namespace sound
