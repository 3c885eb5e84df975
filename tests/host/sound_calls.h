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

inline const Call kLoopAmbient{sound::kSoundOption, 9000, sound::kOptionLoopOn};
inline const Call kPlayAmbient{sound::kSoundPlay, 9000, 0};
inline const Call kStopAmbient{sound::kSoundStop, 9000, 0};
inline const Call kUnloadAmbient{sound::kSoundUnload, 9000, 0};
inline const Call kStopAll{sound::kSoundStopAll, 0, 0};

// What playing one sound sends: load, release when finished, play.
inline Calls play_calls(uint32_t id) {
    return {{sound::kSoundLoad, id, 0},
            {sound::kSoundOption, id, sound::kOptionReleaseWhenFinished},
            {sound::kSoundPlay, id, 0}};
}

}  // namespace sound_calls
