// The sound library's commands as the engine's sound tests record them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "sound/sound_commands.h"

namespace sound_calls {

// Command, sound id, argument.
using Call = std::array<uint32_t, 3>;
using Calls = std::vector<Call>;

inline const Call kLoopAmbient{kSoundOption, 9000, kOptionLoopOn};
inline const Call kPlayAmbient{kSoundPlay, 9000, 0};
inline const Call kStopAmbient{kSoundStop, 9000, 0};
inline const Call kUnloadAmbient{kSoundUnload, 9000, 0};
inline const Call kStopAll{kSoundStopAll, 0, 0};

// What playing one sound sends: load, release when finished, play.
inline Calls play_calls(uint32_t id) {
    return {
        {kSoundLoad, id, 0}, {kSoundOption, id, kOptionReleaseWhenFinished}, {kSoundPlay, id, 0}};
}

}  // namespace sound_calls
