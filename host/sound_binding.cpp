// The engine's binding of the sound library: the commands each sound operation sends.
#include "host/sound_binding.h"

using sound::kOptionLoopOn;
using sound::kOptionReleaseWhenFinished;
using sound::kSoundLoad;
using sound::kSoundOption;
using sound::kSoundPlay;
using sound::kSoundShutDown;
using sound::kSoundStart;
using sound::kSoundStop;
using sound::kSoundStopAll;
using sound::kSoundUnload;
using sound::LMDirectSound_Fn;

namespace host {

SoundBinding::SoundBinding(u8& sounds_enabled, std::function<bool()> aquarium_open)
    : sounds_enabled_(sounds_enabled), aquarium_open_(std::move(aquarium_open)) {}

// Calls straight through entry_, so it must not be null. The other methods test bound_ first, and
// bound_ can be non-zero only while entry_ is set; bind_entry therefore stores the entry before it
// sends the start command.
i32 SoundBinding::send(u32 command, u32 id, u32 argument) {
    return entry_(command, id, argument);
}

void SoundBinding::bind(const std::string& library_path, u32 main_window) {
    close();
    module_ = plat::Module::open(library_path);
    if (!module_.is_open()) return;
    if (auto* entry = module_.function<LMDirectSound_Fn>("LMDirectSound")) {
        bind_entry(entry, main_window);
    }
}

void SoundBinding::bind_entry(LMDirectSound_Fn* entry, u32 main_window) {
    entry_ = entry;
    bound_ = static_cast<u8>(send(kSoundStart, 0, main_window));
    ambient_id_ = 0;
    if (bound_ != 0 && send(kSoundLoad, kAmbientSoundId, 0) == 1) ambient_id_ = kAmbientSoundId;
}

// The answers to the load and the option are not looked at; the play command alone decides. Its 0
// becomes kSoundRefused and sets silence_, so a disable that follows sends no stop-all.
i16 SoundBinding::play(u16 id) {
    if (bound_ == 0 || sounds_enabled_ == 0) return 0;
    send(kSoundLoad, id, 0);
    send(kSoundOption, id, kOptionReleaseWhenFinished);
    if (send(kSoundPlay, id, 0) == 0) {
        silence_ = 1;
        return kSoundRefused;
    }
    silence_ = 0;
    return 0;
}

void SoundBinding::start_ambient() {
    if (bound_ == 0 || sounds_enabled_ == 0) return;
    send(kSoundOption, ambient_id_, kOptionLoopOn);
    send(kSoundPlay, ambient_id_, 0);
}

void SoundBinding::stop_ambient() {
    if (bound_ == 0) return;
    send(kSoundStop, ambient_id_, 0);
    send(kSoundUnload, ambient_id_, 0);
}

void SoundBinding::disable() {
    if (bound_ == 0) return;
    sounds_enabled_ = 0;
    if (silence_ == 0) {
        silence_ = 1;
        send(kSoundStopAll, 0, 0);
    }
    // The ambient loop needs its own stop whatever silence_ says: start_ambient never clears
    // silence_, so with only the loop running the stop-all above is skipped.
    stop_ambient();
}

void SoundBinding::enable() {
    if (bound_ == 0 || sounds_enabled_ != 0) return;
    sounds_enabled_ = 1;
    if (aquarium_open_()) start_ambient();
}

void SoundBinding::close() {
    if (bound_ != 0) {
        send(kSoundShutDown, 0, 0);
        // Must run while bound_ and entry_ are still set: disable returns at once when bound_ is
        // 0, which would leave the user's switch on, and its commands go through entry_.
        disable();
    }
    // Nothing may call into the library once it is unloaded.
    bound_ = 0;
    entry_ = nullptr;
    ambient_id_ = 0;
    module_.close();
}

}  // namespace host
