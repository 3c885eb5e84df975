// The sound tests' fixture.
#include "sound_fixture.h"

#include <filesystem>

#include "platform/settings.h"
#include "sound/wave_source.h"
#include "tools/rez/rez_lib.h"
#include "tools/soundgen/wave_image.h"

using sound::kSoundShutDown;
using sound::kSoundStart;

namespace soundtest {

// Makes tones from a seed, writes them to a sound file under the test's temporary root and starts
// the library on the fake device. SetUp must have installed the devices before start_with runs,
// and start_with writes the file and the path before the start command, which needs both. The seed
// shows in the samples, which lets buffer_of recognise a sound on the device.
Bytes tone_samples(u16 seed, u16 channels, u16 bits, u32 frames) {
    Bytes samples(size_t{frames} * channels * bits / 8);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<u8>(seed * 7 + i);
    return samples;
}

Bytes tone(u16 seed, u16 channels, u32 rate, u16 bits, u32 frames) {
    return soundgen::wave_image(channels, rate, bits, tone_samples(seed, channels, bits, frames));
}

void SoundTest::SetUp() {
    TempRootTest::SetUp();
    devices_.audio = audio_;
    sound::Set_Audio_Devices(&devices_);
}

void SoundTest::TearDown() {
    // Shuts down while the devices are still installed, so that no pool or buffer carries over
    // into the next test.
    cmd(kSoundShutDown);
    sound::Set_Audio_Devices(nullptr);
    TempRootTest::TearDown();
}

std::string SoundTest::write_sound_file(const std::string& folder, const std::string& name,
                                        const std::map<u16, Bytes>& sounds, const char* type) {
    std::filesystem::create_directories(folder);
    std::vector<rez::Entry> entries;
    for (const auto& [id, image] : sounds)
        entries.push_back({*rez::parse_type(type), id, "", image, 0});
    const std::string path = folder + "/" + name;
    std::string error;
    EXPECT_TRUE(rez::build_file(entries, path, error)) << error;
    return path;
}

void SoundTest::set_path(const std::string& list) {
    auto key = plat::SettingsKey::create(plat::SettingsHive::LocalMachine, sound::kAppPathKey);
    ASSERT_TRUE(key && key->write_text(sound::kAppPathValue, list));
}

void SoundTest::start_with(const std::map<u16, Bytes>& sounds) {
    folder_ = (root_ / "install").string();
    write_sound_file(folder_, sound::kSoundFileName, sounds);
    set_path(folder_);
    ASSERT_EQ(cmd(kSoundStart, 0, 1234), 1);
}

// Compares only the first sample byte, seed * 7 modulo 256: seed 3 gives 21. Seeds that differ by
// a multiple of 256 look alike, so sounds loaded together must not have such seeds.
plat::FakeAudio::Buffer* SoundTest::buffer_of(u16 seed) {
    for (auto& [id, buffer] : audio_->buffers)
        if (!buffer.samples.empty() && buffer.samples[0] == static_cast<u8>(seed * 7))
            return &buffer;
    return nullptr;
}

}  // namespace soundtest
