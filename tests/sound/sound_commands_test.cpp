// The commands of LMDirectSound against a fake device: loading, playing, looping, stopping,
// releasing and unloading by sound id, and what is left after a start fails or ends.
#include <gtest/gtest.h>

#include "sound/sound_pool.h"
#include "sound_fixture.h"

using namespace sound;

namespace soundtest {
namespace {

// Sends sound commands to a library started on a fake device, and checks both the answer, 1 or 0,
// and the buffers the device then holds. The fixture starts with three sounds, whose tone seeds
// differ from their ids: 9000 has seed 1, 1000 has seed 2 and 2203 has seed 3. Commands take the
// id, while buffer_of takes the seed. Starting loads none of them, so buffers_created counts the
// loads a test causes. Tests that need no start, or sounds of their own, use SoundTest directly.
class SoundCommands : public SoundTest {
  protected:
    void SetUp() override {
        SoundTest::SetUp();
        start_with({{9000, tone(1)}, {1000, tone(2)}, {2203, tone(3)}});
    }
};

TEST_F(SoundTest, BeforeAStart_EveryCommandButStartAnswersZeroAndLoadsNothing) {
    for (u32 command = 1; command <= 9; ++command) {
        for (u32 argument : {0u, 8u, 12u}) {
            EXPECT_EQ(cmd(command, 9000, argument), 0) << command << "/" << argument;
        }
    }
    EXPECT_EQ(audio_->buffers_created, 0);
    EXPECT_FALSE(sound::Sound_Pool_Exists());
}

TEST_F(SoundCommands, CommandsAboveSeven_AnswerZero) {
    for (u32 command : {8u, 9u, 13u, 0x80000000u}) EXPECT_EQ(cmd(command, 9000, 12), 0);
    // 9000 is in the sound file, so an empty device shows that these commands return before any
    // load.
    EXPECT_TRUE(audio_->buffers.empty());
}

TEST_F(SoundCommands, Load_ReadsTheSourceOnceAndAddressesIdsByTheirLow16Bits) {
    EXPECT_EQ(cmd(kSoundLoad, 9000), 1);
    // 75536 has 9000 in its low 16 bits, so this finds the sound already loaded and the count of
    // created buffers stays at 1.
    EXPECT_EQ(cmd(kSoundLoad, 9000 + 65536), 1);
    EXPECT_EQ(cmd(kSoundOption, 9000, kOptionIsLoaded), 1);
    EXPECT_EQ(audio_->buffers_created, 1);
    ASSERT_NE(buffer_of(1), nullptr);
    EXPECT_EQ(buffer_of(1)->samples, tone_samples(1));
    EXPECT_FALSE(buffer_of(1)->playing);
}

TEST_F(SoundCommands, UnknownIds_FailWithoutHarmingOtherSounds) {
    EXPECT_EQ(cmd(kSoundLoad, 4321), 0);
    EXPECT_EQ(cmd(kSoundPlay, 4321), 0);
    EXPECT_EQ(cmd(kSoundOption, 4321, kOptionIsLoaded), 0);
    EXPECT_EQ(cmd(kSoundPlay, 1000), 1);
    EXPECT_TRUE(buffer_of(2)->playing);
    // The one buffer is that of 1000; the failed requests for 4321 left none behind.
    EXPECT_EQ(audio_->buffers.size(), 1u);
}

TEST_F(SoundCommands, StopAndUnloadOfASoundNotLoaded_AnswerZeroAndLoadNothing) {
    EXPECT_EQ(cmd(kSoundStop, 9000), 0);
    EXPECT_EQ(cmd(kSoundUnload, 9000), 0);
    EXPECT_EQ(audio_->buffers_created, 0);
    // Stopping everything succeeds even with nothing loaded, unlike stopping one sound that is not
    // loaded.
    EXPECT_EQ(cmd(kSoundStopAll), 1);
}

TEST_F(SoundCommands, Play_LoadsFirstAndRestartsAPlayingSoundFromItsStart) {
    EXPECT_EQ(cmd(kSoundPlay, 1000), 1);
    plat::FakeAudio::Buffer* b = buffer_of(2);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->playing);
    EXPECT_FALSE(b->looping);
    // Moves the play position off zero, so that the rewind by the next play can be seen.
    b->position = 40;
    EXPECT_EQ(cmd(kSoundPlay, 1000), 1);
    EXPECT_EQ(b->position, 0u);
    EXPECT_EQ(audio_->buffers_created, 1);
}

TEST_F(SoundCommands, AFailingDevice_GivesZeroAndKeepsTheSoundLoaded) {
    audio_->fail_play = true;
    // The load comes before the play and is not undone when the play fails, so the sound stays
    // loaded, silent.
    EXPECT_EQ(cmd(kSoundPlay, 1000), 0);
    EXPECT_EQ(cmd(kSoundOption, 1000, kOptionIsPlaying), 0);
    audio_->fail_play = false;
    audio_->fail_stop = true;
    EXPECT_EQ(cmd(kSoundPlay, 1000), 1);
    EXPECT_EQ(cmd(kSoundStop, 1000), 0);
    EXPECT_TRUE(buffer_of(2)->playing);
    audio_->fail_stop = false;
    // A status that cannot be read: a second play request that the device accepts counts.
    audio_->fail_status = true;
    EXPECT_EQ(cmd(kSoundPlay, 1000), 1);
    audio_->fail_status = false;
    audio_->fail_create = true;
    EXPECT_EQ(cmd(kSoundLoad, 2203), 0);
    audio_->fail_create = false;
    // A failed load is not remembered: the same id loads once the device can create buffers again.
    EXPECT_EQ(cmd(kSoundLoad, 2203), 1);
    EXPECT_EQ(audio_->buffers.size(), 2u);
}

TEST_F(SoundCommands, Stop_LeavesTheSoundLoadedAndStopAllStopsEverySound) {
    cmd(kSoundPlay, 1000);
    cmd(kSoundPlay, 2203);
    EXPECT_EQ(cmd(kSoundStop, 1000), 1);
    EXPECT_FALSE(buffer_of(2)->playing);
    EXPECT_TRUE(buffer_of(3)->playing);
    EXPECT_EQ(cmd(kSoundStopAll), 1);
    EXPECT_FALSE(buffer_of(3)->playing);
    EXPECT_EQ(audio_->buffers.size(), 2u);
}

TEST_F(SoundCommands, Unload_ReleasesTheBufferAndTheNextRequestReadsTheSourceAgain) {
    cmd(kSoundPlay, 9000);
    EXPECT_EQ(cmd(kSoundUnload, 9000), 1);
    EXPECT_TRUE(audio_->buffers.empty());
    EXPECT_EQ(cmd(kSoundUnload, 9000), 0);
    EXPECT_EQ(cmd(kSoundLoad, 9000), 1);
    // The second load creates a new buffer, since unloading kept no copy to reuse.
    EXPECT_EQ(audio_->buffers_created, 2);
}

// One sound is taken through the loop states, and `plays` counts the device's play calls: 0 after
// the flag alone, 1 after the play, still 1 when looping is set again, 2 after loop off and 3
// after loop on. A change of looping during play therefore costs a restart from the beginning.
TEST_F(SoundCommands, LoopOn_RestartsOnlyAPlayingSoundThatDidNotLoop) {
    // Stopped: only the flag.
    EXPECT_EQ(cmd(kSoundOption, 9000, kOptionLoopOn), 1);
    EXPECT_EQ(cmd(kSoundOption, 9000, kOptionIsLooping), 1);
    EXPECT_EQ(buffer_of(1)->plays, 0);
    EXPECT_EQ(cmd(kSoundPlay, 9000), 1);
    EXPECT_TRUE(buffer_of(1)->looping);
    // Already looping: nothing.
    buffer_of(1)->position = 10;
    EXPECT_EQ(cmd(kSoundOption, 9000, kOptionLoopOn), 1);
    EXPECT_EQ(buffer_of(1)->plays, 1);
    EXPECT_EQ(buffer_of(1)->position, 10u);
    // Loop off on a playing looping sound restarts it to play once.
    EXPECT_EQ(cmd(kSoundOption, 9000, kOptionLoopOff), 1);
    EXPECT_EQ(buffer_of(1)->plays, 2);
    EXPECT_EQ(buffer_of(1)->position, 0u);
    EXPECT_FALSE(buffer_of(1)->looping);
    EXPECT_EQ(cmd(kSoundOption, 9000, kOptionIsLooping), 0);
    // A playing sound that does not loop restarts looping.
    EXPECT_EQ(cmd(kSoundOption, 9000, kOptionLoopOn), 1);
    EXPECT_EQ(buffer_of(1)->plays, 3);
    EXPECT_TRUE(buffer_of(1)->looping);
}

TEST_F(SoundCommands, IsPlaying_FollowsTheDeviceAndUnknownSubCommandsStillLoad) {
    cmd(kSoundPlay, 1000);
    EXPECT_EQ(cmd(kSoundOption, 1000, kOptionIsPlaying), 1);
    // Only 1000 is loaded at this point, so the first buffer in the map is the one to end.
    audio_->finish(audio_->buffers.begin()->first);
    EXPECT_EQ(cmd(kSoundOption, 1000, kOptionIsPlaying), 0);
    for (u32 sub : {7u, 15u, 0u}) EXPECT_EQ(cmd(kSoundOption, 2203, sub), 0) << sub;
    // The second buffer is that of 2203: the option command loads the sound before it looks at the
    // sub-command, even one it answers with 0.
    EXPECT_EQ(audio_->buffers.size(), 2u);
}

// The end of a sound releases nothing by itself. Marked sounds that have ended are released when a
// later play succeeds, here that of 2203, and a marked sound still playing is kept.
TEST_F(SoundCommands, ASoundReleasedWhenFinished_GoesAtTheNextSuccessfulPlay) {
    EXPECT_EQ(cmd(kSoundLoad, 1000), 1);
    EXPECT_EQ(cmd(kSoundOption, 1000, kOptionReleaseWhenFinished), 1);
    EXPECT_EQ(cmd(kSoundPlay, 1000), 1);
    EXPECT_NE(buffer_of(2), nullptr);  // still playing: kept
    audio_->finish(audio_->find(tone_samples(2)));
    EXPECT_EQ(cmd(kSoundOption, 1000 + 65536 * 3, kOptionIsLoaded), 1);  // ended, still loaded
    EXPECT_EQ(cmd(kSoundPlay, 2203), 1);
    EXPECT_EQ(buffer_of(2), nullptr);
    EXPECT_EQ(cmd(kSoundStop, 1000), 0);
    EXPECT_EQ(cmd(kSoundLoad, 1000), 1);
    // Three loads: 1000, then 2203, then 1000 again after its release.
    EXPECT_EQ(audio_->buffers_created, 3);
}

TEST_F(SoundCommands, KeepWhenFinished_WithdrawsTheRequest) {
    // 1000 is not loaded yet; the option loads it and sets the mark in one command.
    cmd(kSoundOption, 1000, kOptionReleaseWhenFinished);
    EXPECT_EQ(cmd(kSoundOption, 1000, kOptionKeepWhenFinished), 1);
    cmd(kSoundPlay, 1000);
    audio_->finish(audio_->find(tone_samples(2)));
    cmd(kSoundPlay, 2203);
    EXPECT_NE(buffer_of(2), nullptr);
}

TEST_F(SoundCommands, ShutDown_ReleasesEveryBufferAndThePoolAndClosesTheGate) {
    cmd(kSoundPlay, 1000);
    cmd(kSoundOption, 9000, kOptionLoopOn);
    cmd(kSoundPlay, 9000);
    EXPECT_EQ(cmd(kSoundShutDown), 1);
    EXPECT_TRUE(audio_->buffers.empty());
    EXPECT_FALSE(sound::Sound_Pool_Exists());
    EXPECT_EQ(cmd(kSoundPlay, 1000), 0);
    // The first shut down removed the pool, so a second one answers 0 like other commands without
    // a start.
    EXPECT_EQ(cmd(kSoundShutDown), 0);
    EXPECT_EQ(cmd(kSoundStart), 1);  // a start after a shut down works again
    EXPECT_EQ(cmd(kSoundPlay, 1000), 1);
}

TEST_F(SoundCommands, ASecondStart_ShutsTheFirstDown) {
    cmd(kSoundPlay, 1000);
    EXPECT_EQ(cmd(kSoundStart), 1);
    EXPECT_TRUE(audio_->buffers.empty());
    // The option loads 1000 afresh into the new pool, so the 0 means loaded but not playing; the
    // playing state of the first start is gone.
    EXPECT_EQ(cmd(kSoundOption, 1000, kOptionIsPlaying), 0);
    EXPECT_EQ(cmd(kSoundPlay, 1000), 1);
}

// The order matters: a working start with a playing sound comes first, so that the failing start
// has something to clear away.
TEST_F(SoundTest, AFailedStart_LeavesNoDevicePoolOrBuffer) {
    start_with({{1000, tone(2)}});
    cmd(kSoundPlay, 1000);
    // No device: the start fails, and what the earlier start had is gone too.
    devices_.audio = nullptr;
    EXPECT_EQ(cmd(kSoundStart), 0);
    EXPECT_TRUE(audio_->buffers.empty());
    EXPECT_FALSE(sound::Sound_Pool_Exists());
    EXPECT_EQ(cmd(kSoundPlay, 1000), 0);
    // No source: the device made for the start is released again.
    devices_.audio = audio_;
    set_path((root_ / "elsewhere").string());
    EXPECT_EQ(cmd(kSoundStart), 0);
    EXPECT_FALSE(sound::Sound_Pool_Exists());
    EXPECT_EQ(cmd(kSoundLoad, 1000), 0);
}

// Formats the device plays, and images it refuses.
TEST_F(SoundTest, PcmFormats_LoadWithTheirSamplesAndOthersAreRefused) {
    // Takes the image by value, so the patch changes a copy. In the standard wave layout offset 20
    // is the format tag and offset 32 the size of a frame in bytes.
    auto with_format = [](Bytes image, size_t at, std::initializer_list<u8> bytes_at) {
        std::copy(bytes_at.begin(), bytes_at.end(), image.begin() + static_cast<long>(at));
        return image;
    };
    Bytes short_fmt = {'R',  'I',  'F', 'F', 0,    0,    0, 0, 'W', 'A', 'V', 'E',
                       'f',  'm',  't', ' ', 14,   0,    0, 0, 1,   0,   1,   0,
                       0x22, 0x56, 0,   0,   0x44, 0xAC, 0, 0, 2,   0,   'd', 'a',
                       't',  'a',  4,   0,   0,    0,    1, 2, 3,   4};
    // The image is 46 bytes long, so the RIFF size is 38 and fits in the lowest of its four bytes.
    short_fmt[4] = static_cast<u8>(short_fmt.size() - 8);
    // The same with the 14-byte format last: nothing past the image is read as its sample size.
    Bytes short_fmt_last(short_fmt.begin(), short_fmt.begin() + 12);
    short_fmt_last.insert(short_fmt_last.end(), short_fmt.begin() + 34, short_fmt.end());
    short_fmt_last.insert(short_fmt_last.end(), short_fmt.begin() + 12, short_fmt.begin() + 34);
    struct Case {
        u16 id;
        Bytes image;
        bool loads;
        u16 channels = 0, bits = 0;
        u32 rate = 0;
    };
    const std::vector<Case> cases = {
        {1, tone(1, 1, 11025, 8), true, 1, 8, 11025},
        {2, tone(2, 2, 22050, 8), true, 2, 8, 22050},
        {3, tone(3, 1, 44100, 16), true, 1, 16, 44100},
        {4, tone(4, 2, 48000, 16), true, 2, 16, 48000},
        {5, tone(5, 1, 22050, 24), false},             // 24-bit samples
        {6, tone(6, 3, 22050, 16), false},             // three channels
        {7, tone(7, 1, 2000, 16), false},              // an unusual rate
        {8, with_format(tone(8), 20, {3, 0}), false},  // floating-point samples
        {9, with_format(tone(9), 32, {4, 0}), false},  // a frame size that does not fit
        {10, short_fmt, false},                        // a 14-byte format has no sample size
        {11, tone(11, 2, 22050, 16, 0), false},        // no samples
    };
    std::map<u16, Bytes> sounds;
    // The case number is also the tone seed, and the sound id is 128 more: case 3 is sound 131,
    // found on the device by buffer_of(3).
    for (const Case& c : cases) sounds[static_cast<u16>(128 + c.id)] = c.image;
    start_with(sounds);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Refused images are in the sound file as well, so their 0 comes from the format or the
        // missing samples, not from an unknown id.
        ASSERT_EQ(cmd(kSoundLoad, 128 + c.id), c.loads ? 1 : 0);
        if (!c.loads) continue;
        plat::FakeAudio::Buffer* b = buffer_of(c.id);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->format.channels, c.channels);
        EXPECT_EQ(b->format.bits_per_sample, c.bits);
        EXPECT_EQ(b->format.sample_rate, c.rate);
        EXPECT_EQ(b->samples, tone_samples(c.id, c.channels, c.bits));
    }
}

}  // namespace
}  // namespace soundtest
