// The commands of the sound library: start and shut down, load, play, loop, stop and unload.
#include "sound/sound_library.h"

#include <cstdio>

#include "sound/sound_pool.h"
#include "sound/sound_records.h"
#include "sound/wave_source.h"
#include "toolbox/res/res_config.h"
#include "toolbox/res/res_file.h"

using toolbox::Close_Res_Manager;
using toolbox::Init_Res_Manager;

namespace sound {

Sound_Library_State& sound_state() {
    static Sound_Library_State state;
    return state;
}

void Set_Audio_Devices(AudioDevices* devices) {
    sound_state().devices = devices;
}

namespace {

// Unloads every sound, closes the device, the resource-file manager and the pool; also what a
// start that failed half-way had made.
void shut_down() {
    auto& s = sound_state();
    if (s.device) Unload_All_Sounds();
    s.device.reset();
    s.initialised = 0;
    s.source_kind = kSourceNone;
    s.source_file = -1;
    if (s.started) Close_Res_Manager();
    Free_Sound_Pool();
    s.started = false;
}

// Once a process: the machine has no sound device, so the system runs silent.
void say_sound_is_off() {
    static bool said = false;
    if (said) return;
    said = true;
    std::fputs("LUMARIND: no sound device was found; sound is off.\n", stderr);
}

i32 start(u32 window) {
    auto& s = sound_state();
    if (s.started) shut_down();
    s.host_window = window;
    if (!Create_Sound_Pool()) return 0;
    s.started = true;
    static AudioDevices machine;
    s.device = (s.devices != nullptr ? s.devices : &machine)->open_device();
    if (s.device == nullptr) say_sound_is_off();
    if (s.device != nullptr) {
        Init_Res_Manager(toolbox::kSmallLibraryResConfig);
        if (Open_Wave_Source() == 1) return 1;
    }
    shut_down();
    return 0;
}

// The loaded sound, loading it first when it is not in the list; null when it cannot be loaded.
Sound_Record* load(u32 id) {
    if (Sound_Record* r = Find_Sound(id)) return r;
    Sound_Record* r = Create_Sound_Record(static_cast<u16>(id));
    if (r == nullptr) return nullptr;
    r->sound_id = static_cast<i16>(id);
    Append_Sound(r);
    return r;
}

i32 play(u32 id) {
    Sound_Record* r = load(id);
    if (r == nullptr || Play_Sound_Record(r) == 0) return 0;
    Sweep_Finished_Sounds();
    return 1;
}

i32 is_playing(Sound_Record* r) {
    bool playing = false;
    return Get_Sound_Status(r, playing) == 1 && playing ? 1 : 0;
}

// Loop on or off: a change restarts a playing sound from its start with the new setting.
i32 set_loop(Sound_Record* r, i32 loop) {
    if (r->loop_flag == loop) return 1;
    r->loop_flag = loop;
    return is_playing(r) ? play(static_cast<u16>(r->sound_id)) : 1;
}

i32 option(u32 id, u32 sub_command) {
    Sound_Record* r = load(id);
    if (r == nullptr) return 0;
    auto& s = sound_state();
    switch (sub_command) {
        case kOptionLoopOn:
            return set_loop(r, 1);
        case kOptionLoopOff:
            return set_loop(r, 0);
        case kOptionReleaseWhenFinished:
            r->release_when_finished = 1;
            ++s.release_requests;
            return 1;
        case kOptionKeepWhenFinished:
            r->release_when_finished = 0;
            --s.release_requests;
            return 1;
        case kOptionIsLoaded:
            return 1;
        case kOptionIsPlaying:
            return is_playing(r);
        case kOptionIsLooping:
            return r->loop_flag;
        default:
            return 0;
    }
}

}  // namespace

i32 Run_Sound_Command(u32 command, u32 sound_id, u32 argument) {
    if (command == kSoundStart) return start(argument);
    if (sound_state().initialised == 0 || command > kSoundOption) return 0;
    switch (command) {
        case kSoundShutDown:
            shut_down();
            return 1;
        case kSoundLoad:
            return load(sound_id) != nullptr ? 1 : 0;
        case kSoundPlay:
            return play(sound_id);
        case kSoundStop: {
            Sound_Record* r = Find_Sound(sound_id);
            return r != nullptr ? Stop_Sound_Record(r) : 0;
        }
        case kSoundStopAll:
            return Stop_All_Sounds();
        case kSoundUnload: {
            Sound_Record* r = Find_Sound(sound_id);
            return r != nullptr ? Unload_Sound(r) : 0;
        }
        default:
            return option(sound_id, argument);
    }
}

}  // namespace sound
