// The ambient sound an opened aquarium starts and a closed one stops. The host's sound binding
// installs its own at registration; until then nothing plays.
#pragma once

struct AmbientSound {
    void (*start)();
    void (*stop)();
};
// Installs the sound binding's ambient sound (nullptr: silence); it outlives its installation.
void Set_Ambient_Sound(const AmbientSound* sound);
void Start_Ambient_Sound();
void Stop_Ambient_Sound();
