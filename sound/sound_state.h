// The sound library's state: its device, sound source and list of loaded sounds.
#pragma once

#include <memory>

#include "platform/audio.h"
#include "toolbox/types.h"

namespace sound {

// Where sounds come from. A wave library is a resource file of 'WAVE' resources standing in for
// a Windows library of "WAVE" resources.
enum Wave_Source_Kind : i32 {
    kSourceSoundFile = 15,
    kSourceWaveLibrary = 16,
    kSourceNone = 17,
};

// One loaded sound, held in a block of the library's pool; the list links them in load order.
struct Sound_Record {
    u32 data_size = 0;                // bytes of samples
    const u8* wave_format = nullptr;  // the 'fmt ' chunk in the wave image, while being created
    u32 format_size = 0;
    const u8* sample_data = nullptr;  // the 'data' chunk in the wave image, while being created
    plat::AudioBufferId sound_buffer = 0;  // 0 once released
    i32 frequency = 0;
    i32 pan = 0;
    i32 volume = 0;  // hundredths of a decibel, 0 for full volume
    i32 loop_flag = 0;
    i32 playing_flag = 0;
    i32 release_when_finished = 0;
    i16 sound_id = 0;
    Sound_Record* next = nullptr;
};

// Where a start gets its output device. The default opens the machine's; a test installs one that
// hands out a fake device.
class AudioDevices {
  public:
    virtual ~AudioDevices() = default;
    // A new device; null when there is none.
    virtual std::unique_ptr<plat::AudioDevice> open_device() { return plat::open_audio_device(); }
};

struct Sound_Library_State {
    i32 initialised = 0;  // 1 while a sound source is open
    u32 host_window = 0;
    bool started = false;  // the pool, device or resource-file manager of a start are alive
    std::unique_ptr<plat::AudioDevice> device;
    Wave_Source_Kind source_kind = kSourceNone;
    i16 source_file = -1;  // the sound file or wave library, as a resource file number
    Sound_Record* first = nullptr;
    i32 release_requests = 0;
    AudioDevices* devices = nullptr;  // null: the machine's
};

// The library's one state object.
Sound_Library_State& sound_state();

}  // namespace sound
