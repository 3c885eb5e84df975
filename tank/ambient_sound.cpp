#include "tank/ambient_sound.h"

namespace {

const AmbientSound* g_sound = nullptr;

}  // namespace

void Set_Ambient_Sound(const AmbientSound* sound) {
    g_sound = sound;
}

void Start_Ambient_Sound() {
    if (g_sound != nullptr) g_sound->start();
}

void Stop_Ambient_Sound() {
    if (g_sound != nullptr) g_sound->stop();
}
