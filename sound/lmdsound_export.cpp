// LMDSOUND.so's one export.
#include <cstdint>

#include "sound/sound_library.h"

extern "C" __attribute__((visibility("default"))) int32_t LMDirectSound(uint32_t command,
                                                                        uint32_t sound_id,
                                                                        uint32_t argument) {
    return Run_Sound_Command(command, sound_id, argument);
}
