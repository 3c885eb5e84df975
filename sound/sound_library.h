// The sound library's one entry point and its commands.
#pragma once

#include "sound/sound_state.h"

// `Sound_Command` values (the first argument of LMDirectSound) and the sub-commands of command 7.
enum Sound_Command : u32 {
    kSoundStart = 0,
    kSoundShutDown = 1,
    kSoundLoad = 2,
    kSoundPlay = 3,
    kSoundStop = 4,
    kSoundStopAll = 5,
    kSoundUnload = 6,
    kSoundOption = 7,
};
enum Sound_Option : u32 {
    kOptionLoopOn = 8,
    kOptionLoopOff = 9,
    kOptionReleaseWhenFinished = 10,
    kOptionKeepWhenFinished = 11,
    kOptionIsLoaded = 12,
    kOptionIsPlaying = 13,
    kOptionIsLooping = 14,
};

// Runs one command: 1 for success and 0 for failure or refusal, except the answers of options 13
// and 14. Until a start has found a sound source every command but the start answers 0; commands
// of 8 or more always answer 0. Of the sound id only the low 16 bits count.
i32 Run_Sound_Command(u32 command, u32 sound_id, u32 argument);

// The device a start opens from now on (tests give a fake one); null restores the machine's.
void Set_Audio_Device_Factory(Audio_Device_Factory factory);
