/*
 * Keeps the one current ambient sound, with a silent object standing in when none is installed.
 */
#include "tank/ambient_sound.h"

namespace tank {

namespace {

AmbientSound g_silence;
AmbientSound* g_sound = &g_silence;

}  // namespace

void Set_Ambient_Sound(AmbientSound* sound) {
    g_sound = sound != nullptr ? sound : &g_silence;
}

AmbientSound& ambient_sound() {
    return *g_sound;
}

}  // namespace tank
