// LMDSOUND.so's one export.
#include "sound/sound_library.h"

using sound::LMDirectSound_Fn;

// Exposes one C entry point that passes its three arguments on unchanged and returns the command's
// result.
extern "C" __attribute__((visibility("default"))) LMDirectSound_Fn LMDirectSound;

int32_t LMDirectSound(uint32_t command, uint32_t sound_id, uint32_t argument) {
    return sound::Run_Sound_Command(command, sound_id, argument);
}
