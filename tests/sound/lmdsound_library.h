// LMDSOUND.so loaded as the engine loads it, with a system root whose application path names the
// folder of the generated sound file.
#pragma once

#include <cstdint>
#include <string>

#include "platform/module.h"
#include "sound/sound_commands.h"

namespace soundtest {

// The sound ids every part of the system plays.
inline constexpr uint16_t kSoundIds[] = {
    1000,  1001,  1002,  1003,  2203,  2671,  4413,  7462,  7650,  8074,  9000,  9001,  13439,
    13606, 16016, 16517, 17232, 21371, 24413, 25304, 26118, 27034, 28916, 29264, 29727, 32080};

class SoundLibrary {
  public:
    using Entry = sound::LMDirectSound_Fn;

    // Loads the library; the application path names `sound_folder`.
    explicit SoundLibrary(const std::string& sound_folder);
    int32_t operator()(uint32_t command, uint32_t id = 0, uint32_t argument = 0) {
        return entry_(command, id, argument);
    }
    plat::Module& module() { return module_; }

  private:
    plat::Module module_;
    Entry* entry_ = nullptr;
};

}  // namespace soundtest
