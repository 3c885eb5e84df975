// The ambient sound an opened aquarium starts and a closed one stops. The host's sound binding
// installs its own at registration; the quiet default plays nothing.
#pragma once

namespace tank {

class AmbientSound {
  public:
    virtual ~AmbientSound() = default;
    virtual void start() {}
    virtual void stop() {}
};
// Installs the sound binding's ambient sound (nullptr: the quiet default); it outlives its
// installation.
void Set_Ambient_Sound(AmbientSound* sound);
AmbientSound& ambient_sound();

// The same by the names the tank's code uses.
inline void Start_Ambient_Sound() {
    ambient_sound().start();
}
inline void Stop_Ambient_Sound() {
    ambient_sound().stop();
}

}  // namespace tank
