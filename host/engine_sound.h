// The registered engine's sound binding and its place in registration.
#pragma once

#include "host/sound_binding.h"

namespace host {

// The engine's binding: the registration's sound switch and the open aquarium file.
SoundBinding& engine_sound();

// Binds the sound library of the engine folder and makes it the aquarium's ambient sound and the
// engine's player (the registration's step).
void Bind_Engine_Sound();
// Closes the binding and takes the ambient sound back (the registration's end).
void Unbind_Engine_Sound();

}  // namespace host
