// The engine's sound: the sound library bound from the engine folder, the ambient water loop of
// an open aquarium, the user's sound switch and single sounds. Every call runs under the engine
// lock (the worker's turn, or an export that took the lock).
#pragma once

#include <functional>
#include <string>

#include "platform/module.h"
#include "sound/sound_commands.h"
#include "toolbox/types.h"

namespace host {

constexpr u16 kAmbientSoundId = 9000;
// Play_Sound's answer when the library refused to play.
constexpr i16 kSoundRefused = 69;
// The sound ids the export Sound plays; engine code plays others too (2671 after an export).
constexpr u16 kExportSoundIds[] = {2203,  4413,  7462,  7650,  8074,  9000,  9001,
                                   13439, 13606, 16016, 16517, 17232, 21371, 25304,
                                   26118, 27034, 28916, 29264, 29727, 32080};

class SoundBinding {
  public:
    // `sounds_enabled` is the user's switch (Sounds_Enabled_Flag, owned by the caller);
    // `aquarium_open` tells whether an aquarium file is open.
    SoundBinding(u8& sounds_enabled, std::function<bool()> aquarium_open);
    SoundBinding(const SoundBinding&) = delete;
    SoundBinding& operator=(const SoundBinding&) = delete;

    // Init_Play_Sound: shuts a previous binding down, loads the library file `library_path`
    // (absolute) and binds its LMDirectSound. A missing file or entry point leaves the engine
    // silent; nothing is reported.
    void bind(const std::string& library_path, u32 main_window);
    // Sends the start command (with the program's main window) to `entry` and keeps its answer as
    // the bound flag; when bound, loads the ambient sound.
    void bind_entry(sound::LMDirectSound_Fn* entry, u32 main_window);
    bool bound() const { return bound_ != 0; }
    // The user's word on the bound flag: off silences every operation; on binds again, but only
    // while the library is loaded.
    void set_bound(bool on) { bound_ = on && entry_ != nullptr; }
    // 9000 once the ambient sound was loaded, else 0.
    u16 ambient_id() const { return ambient_id_; }

    // Play_Sound: when bound and switched on, loads `id`, marks it to be released when finished
    // and plays it. 0 when it plays or nothing was tried; kSoundRefused when the library refused.
    i16 play(u16 id);
    // Start_Ambient_Sound: when bound and switched on, loops and plays the ambient sound.
    void start_ambient();
    // Stop_Ambient_Sound: when bound, stops and unloads the ambient sound.
    void stop_ambient();
    // Disable_Sounds: when bound, switches off, stops every sound (unless nothing has played
    // since the last stop) and the ambient loop.
    void disable();
    // Enable_Sounds: when bound and switched off, switches on and starts the ambient loop when an
    // aquarium is open.
    void enable();
    // Close_Sound: shuts the library down, switches off and unloads it; unbound afterwards.
    void close();

  private:
    i32 send(u32 command, u32 id, u32 argument);

    u8& sounds_enabled_;
    std::function<bool()> aquarium_open_;
    plat::Module module_;
    sound::LMDirectSound_Fn* entry_ = nullptr;
    u8 bound_ = 0;
    u16 ambient_id_ = 0;
    // Set after a stop-all or a refused play, cleared by a play: a stop-all is only sent when
    // something may be sounding.
    u8 silence_ = 1;
};

}  // namespace host
