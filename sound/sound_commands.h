// The sound library's entry point as its callers bind it, and its commands. Shared by the library
// and the engine that loads it; nothing here needs the library's code.
#pragma once

#include <cstdint>

namespace sound {

// `LMDirectSound`(command, sound id, argument): the library's one export.
using LMDirectSound_Fn = int32_t(uint32_t command, uint32_t sound_id, uint32_t argument);

// `Sound_Command` values (the first argument of LMDirectSound) and the sub-commands of command 7.
enum Sound_Command : uint32_t {
    kSoundStart = 0,
    kSoundShutDown = 1,
    kSoundLoad = 2,
    kSoundPlay = 3,
    kSoundStop = 4,
    kSoundStopAll = 5,
    kSoundUnload = 6,
    kSoundOption = 7,
};
enum Sound_Option : uint32_t {
    kOptionLoopOn = 8,
    kOptionLoopOff = 9,
    kOptionReleaseWhenFinished = 10,
    kOptionKeepWhenFinished = 11,
    kOptionIsLoaded = 12,
    kOptionIsPlaying = 13,
    kOptionIsLooping = 14,
};

}  // namespace sound
