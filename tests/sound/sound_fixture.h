// A system root with the application path setting, sound files built from wave images, and the
// sound library driven against a fake device.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio_fake.h"
#include "sound/sound_library.h"
#include "tests/platform/temp_root.h"

namespace soundtest {

using Bytes = std::vector<u8>;

// A PCM wave image whose samples count up from `seed`, so that each sound's buffer is told apart.
Bytes tone(u16 seed, u16 channels = 1, u32 rate = 22050, u16 bits = 16, u32 frames = 64);
// The sample bytes of such an image.
Bytes tone_samples(u16 seed, u16 channels = 1, u16 bits = 16, u32 frames = 64);

// Hands out devices of the fake audio system; without one a start finds no device.
class FakeDevices : public sound::AudioDevices {
  public:
    std::unique_ptr<plat::AudioDevice> open_device() override {
        return audio ? audio->device() : nullptr;
    }
    std::shared_ptr<plat::FakeAudio> audio;
};

class SoundTest : public TempRootTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a resource file `folder`/`name` holding one resource of `type` per entry.
    std::string write_sound_file(const std::string& folder, const std::string& name,
                                 const std::map<u16, Bytes>& sounds, const char* type = "snd ");
    // The machine's application path list.
    void set_path(const std::string& list);
    // A folder in the root holding "LM_WAVES.REZ" with `sounds`, named in the path list, and a
    // started library.
    void start_with(const std::map<u16, Bytes>& sounds);

    static i32 cmd(u32 command, u32 id = 0, u32 argument = 0) {
        return sound::Run_Sound_Command(command, id, argument);
    }
    // The fake buffer of a loaded sound (found by its samples), or null.
    plat::FakeAudio::Buffer* buffer_of(u16 seed);

    std::shared_ptr<plat::FakeAudio> audio_ = std::make_shared<plat::FakeAudio>();
    FakeDevices devices_;
    std::string folder_;
};

}  // namespace soundtest
