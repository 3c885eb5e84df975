// The generated sound file: every sound id is there, quiet, starting and ending at silence; the
// ambience loops without a jump; and every sound plays through LMDSOUND.so on OpenAL's null
// output (the ambience played to the wave-file writer is wave_output_test.cpp's, in a process of
// its own).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "lmdsound_library.h"
#include "sound/riff_wave.h"
#include "tests/common/wait_until.h"
#include "tests/platform/temp_root.h"
#include "toolbox/bytes.h"
#include "toolbox/res/res_file.h"
#include "tools/soundgen/wave_image.h"

using toolbox::Close_Res_File;
using toolbox::Close_Res_Manager;
using toolbox::Four_CC;
using toolbox::Get_Cur_File_Res;
using toolbox::Get_Handle_Size;
using toolbox::Init_Res_Manager;
using toolbox::Mem_Handle;
using toolbox::Open_Res_File;

namespace soundtest {
namespace {

const std::string kDataDir = LUMARIND_DATA_DIR;

struct Sound {
    uint16_t channels = 0;
    std::vector<int16_t> samples;
};

// Every 'snd ' of the generated file, read through the resource-file manager.
std::map<uint16_t, Sound> generated_sounds() {
    std::map<uint16_t, Sound> sounds;
    Init_Res_Manager();
    const i16 file = Open_Res_File(kDataDir + "/LM_WAVES.REZ");
    EXPECT_GE(file, 0);
    for (uint16_t id : kSoundIds) {
        Mem_Handle h = Get_Cur_File_Res(Four_CC("snd "), id);
        if (h == nullptr) continue;
        const std::span<const u8> image(*h, Get_Handle_Size(h));
        if (!sound::Parse_Riff_Wave(image)) continue;
        sounds[id] = {bytes::load_u16_le(image.data() + 22), soundgen::samples_16(image)};
    }
    if (file >= 0) Close_Res_File(file);
    Close_Res_Manager();
    return sounds;
}

double db(double amplitude) {
    return 20 * std::log10(std::max(amplitude, 1e-9) / 32768.0);
}

TEST(GeneratedSounds, EverySoundIdIsThereQuietAndFreeOfClicks) {
    const auto sounds = generated_sounds();
    for (uint16_t id : kSoundIds) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(sounds.count(id)) << "missing or not a 16-bit wave image";
        const Sound& s = sounds.at(id);
        ASSERT_FALSE(s.samples.empty());
        double peak = 0, sum = 0;
        for (int16_t v : s.samples) {
            peak = std::max(peak, std::abs(static_cast<double>(v)));
            sum += static_cast<double>(v) * v;
        }
        const double rms = std::sqrt(sum / s.samples.size());
        EXPECT_LE(db(peak), -11.5);  // quiet: well below full scale
        EXPECT_GE(db(peak), -20.0);  // but not silent
        EXPECT_LE(db(rms), -20.0);
        if (id == 9000) continue;
        // One-shots start and end at silence.
        for (size_t c = 0; c < s.channels; ++c) {
            EXPECT_LE(std::abs(s.samples[c]), 16);
            EXPECT_LE(std::abs(s.samples[s.samples.size() - s.channels + c]), 16);
        }
    }
}

TEST(GeneratedSounds, TheAmbienceLoopsWithoutAJumpInLevelOrSample) {
    const Sound s = generated_sounds().at(9000);
    ASSERT_EQ(s.channels, 2);
    const size_t frames = s.samples.size() / 2;
    const size_t tenth = 2205;
    for (size_t c = 0; c < 2; ++c) {
        SCOPED_TRACE(c);
        std::vector<double> steps;
        for (size_t i = 0; i + 1 < frames; ++i)
            steps.push_back(
                std::abs(static_cast<double>(s.samples[2 * (i + 1) + c]) - s.samples[2 * i + c]));
        std::sort(steps.begin(), steps.end());
        const double typical_large = steps[steps.size() * 99 / 100];
        const double seam =
            std::abs(static_cast<double>(s.samples[c]) - s.samples[2 * (frames - 1) + c]);
        EXPECT_LE(seam, typical_large) << "the step from the last frame back to the first";
        auto rms = [&](size_t from) {
            double sum = 0;
            for (size_t i = from; i < from + tenth; ++i)
                sum += static_cast<double>(s.samples[2 * i + c]) * s.samples[2 * i + c];
            return std::sqrt(sum / tenth);
        };
        EXPECT_NEAR(db(rms(0)), db(rms(frames - tenth)), 3.0) << "level at the seam";
    }
}

class Playback : public TempRootTest {};

TEST_F(Playback, EverySoundPlaysOnTheNullOutput) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    SoundLibrary sound(kDataDir);
    ASSERT_EQ(sound(0, 0, 1), 1);
    for (uint16_t id : kSoundIds) EXPECT_EQ(sound(3, id), 1) << id;
    EXPECT_EQ(sound(7, 9000, 8), 1);
    EXPECT_EQ(sound(7, 9000, 13), 1);
    EXPECT_EQ(sound(7, 9000, 14), 1);
    // A short sound ends by itself; the loop plays on.
    EXPECT_EQ(sound(3, 7650), 1);
    EXPECT_TRUE(test_support::wait_until([&] { return sound(7, 7650, 13) == 0; }));
    EXPECT_EQ(sound(7, 9000, 13), 1);
    EXPECT_EQ(sound(5), 1);
    EXPECT_EQ(sound(7, 9000, 13), 0);
    EXPECT_EQ(sound(1), 1);
    EXPECT_EQ(sound(3, 9000), 0);
    // Nothing but the entry point is exported.
    EXPECT_EQ(sound.module().symbol("_ZN5sound17Run_Sound_CommandEjjj"), nullptr);
    EXPECT_EQ(sound.module().symbol("_Z16Open_Res_FileSt17basic_string_viewIcSt11char_traitsIcEE"),
              nullptr);
}

}  // namespace
}  // namespace soundtest
