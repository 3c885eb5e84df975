// The engine's sound binding against a recording entry point: the commands each operation sends.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "host/engine.h"
#include "host/sound_binding.h"
#include "tests/host/sound_calls.h"
#include "toolbox/host_services.h"

using toolbox::Play_Sound;

using sound::kSoundLoad;
using sound::kSoundPlay;
using sound::kSoundShutDown;
using sound::kSoundStart;

namespace {

using namespace sound_calls;

// record() appends here and take_calls() empties it, so each expectation covers just the calls
// since the last take. The state is global because record() is a free function and can't reach the
// fixture.
Calls g_calls;
// Id whose play record() answers with 0. The tests play 9000, 9001 and 2671, so the reset value 0
// refuses none of them.
uint32_t g_refused_play = 0;
int32_t g_start_answer = 1;

int32_t record(uint32_t command, uint32_t id, uint32_t argument) {
    // Logged before the answer is chosen, so a refused command still shows up in the calls.
    g_calls.push_back({command, id, argument});
    if (command == kSoundStart) return g_start_answer;
    // Only the play command is refused: load and option for the same id still get 1.
    return command == kSoundPlay && id == g_refused_play ? 0 : 1;
}

Calls take_calls() {
    Calls calls;
    calls.swap(g_calls);
    return calls;
}

constexpr uint32_t kWindow = 77;

class SoundBindingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_calls.clear();
        g_refused_play = 0;
        g_start_answer = 1;
    }
    // Drops the start and ambience load that binding sends, so a test sees only its own commands.
    void bind() {
        binding.bind_entry(record, kWindow);
        take_calls();
    }

    // The binding works on this variable itself: disable() sets it to 0, and a test's direct write
    // takes effect on the next call. It stands before the binding, which is constructed with it.
    u8 enabled = 1;
    bool aquarium_open = false;
    host::SoundBinding binding{enabled, [this] { return aquarium_open; }};
};

TEST_F(SoundBindingTest, Bind_StartsWithTheMainWindowAndLoadsTheAmbience) {
    binding.bind_entry(record, kWindow);
    EXPECT_TRUE(binding.bound());
    EXPECT_EQ(binding.ambient_id(), 9000);
    EXPECT_EQ(take_calls(), (Calls{{kSoundStart, 0, kWindow}, {kSoundLoad, 9000, 0}}));
}

// A library that cannot start leaves the engine silent: nothing more is sent, nothing fails.
TEST_F(SoundBindingTest, StartRefused_EveryOperationIsSilent) {
    g_start_answer = 0;
    binding.bind_entry(record, kWindow);
    EXPECT_EQ(take_calls(), (Calls{{kSoundStart, 0, kWindow}}));
    EXPECT_FALSE(binding.bound());
    EXPECT_EQ(binding.ambient_id(), 0);
    // With the switch on and a tank open, neither can be the reason for the silence below.
    aquarium_open = true;
    EXPECT_EQ(binding.play(9001), 0);
    binding.start_ambient();
    binding.disable();
    EXPECT_EQ(enabled, 1);
    binding.enable();
    binding.stop_ambient();
    binding.close();
    EXPECT_TRUE(take_calls().empty());
}

TEST_F(SoundBindingTest, Play_LoadsMarksForReleaseAndPlays_ARefusalIs69) {
    bind();
    EXPECT_EQ(binding.play(9001), 0);
    EXPECT_EQ(take_calls(), play_calls(9001));
    g_refused_play = 2671;
    EXPECT_EQ(binding.play(2671), host::kSoundRefused);
    EXPECT_EQ(take_calls(), play_calls(2671));
    // Switched off, a play answers 0 just as a successful one does, but sends nothing.
    enabled = 0;
    EXPECT_EQ(binding.play(9001), 0);
    EXPECT_TRUE(take_calls().empty());
}

TEST_F(SoundBindingTest, AmbientLoop_StartsOnlyWhenSwitchedOn_StopsAlways) {
    bind();
    binding.start_ambient();
    EXPECT_EQ(take_calls(), (Calls{kLoopAmbient, kPlayAmbient}));
    binding.stop_ambient();
    EXPECT_EQ(take_calls(), (Calls{kStopAmbient, kUnloadAmbient}));
    enabled = 0;
    binding.start_ambient();
    EXPECT_TRUE(take_calls().empty());
    // Stopping ignores the switch, so a loop started earlier can still be ended after it goes off.
    binding.stop_ambient();
    EXPECT_EQ(take_calls(), (Calls{kStopAmbient, kUnloadAmbient}));
}

// The stop-all goes out only when something may be sounding: after a successful play.
TEST_F(SoundBindingTest, Disable_StopAllOnlyAfterASuccessfulPlay) {
    bind();
    // Nothing has been played since the bind, and loading the ambience does not count as a play,
    // so no stop-all is sent.
    binding.disable();
    EXPECT_EQ(enabled, 0);
    EXPECT_EQ(take_calls(), (Calls{kStopAmbient, kUnloadAmbient}));
    enabled = 1;
    binding.play(9001);
    take_calls();
    binding.disable();
    EXPECT_EQ(take_calls(), (Calls{kStopAll, kStopAmbient, kUnloadAmbient}));
    // The previous disable used up the mark left by the play. The ambience is stopped and unloaded
    // again even though the switch is already 0.
    binding.disable();
    EXPECT_EQ(take_calls(), (Calls{kStopAmbient, kUnloadAmbient}));
    // A refused play after a successful one leaves nothing sounding either.
    enabled = 1;
    binding.play(9001);
    g_refused_play = 9001;
    binding.play(9001);
    take_calls();
    binding.disable();
    EXPECT_EQ(take_calls(), (Calls{kStopAmbient, kUnloadAmbient}));
}

TEST_F(SoundBindingTest, Enable_StartsTheLoopOnlyWithAnOpenAquarium) {
    bind();
    binding.disable();
    take_calls();
    binding.enable();
    EXPECT_EQ(enabled, 1);
    EXPECT_TRUE(take_calls().empty());
    binding.enable();  // already on: nothing
    aquarium_open = true;
    binding.enable();
    EXPECT_TRUE(take_calls().empty());
    // enable() acts only on a change from off to on, so the switch must go off before the open
    // tank can start the loop.
    binding.disable();
    take_calls();
    binding.enable();
    EXPECT_EQ(take_calls(), (Calls{kLoopAmbient, kPlayAmbient}));
}

TEST_F(SoundBindingTest, Close_ShutsDownSwitchesOffAndUnbinds) {
    bind();
    binding.play(9001);
    take_calls();
    binding.close();
    // Shutdown goes first, then the same commands as a disable; the stop-all is there because 9001
    // was played.
    EXPECT_EQ(take_calls(),
              (Calls{{kSoundShutDown, 0, 0}, kStopAll, kStopAmbient, kUnloadAmbient}));
    EXPECT_FALSE(binding.bound());
    EXPECT_EQ(enabled, 0);
    // Nothing reaches the library once it is closed.
    enabled = 1;
    EXPECT_EQ(binding.play(9001), 0);
    binding.start_ambient();
    binding.close();
    EXPECT_TRUE(take_calls().empty());
}

TEST_F(SoundBindingTest, BindByPath_MissingLibraryIsSilentAndASecondBindClosesTheFirst) {
    bind();
    binding.bind("/nonexistent/LMDSOUND.so", kWindow);
    EXPECT_EQ(take_calls().front(), (Call{kSoundShutDown, 0, 0}));
    EXPECT_FALSE(binding.bound());
    EXPECT_EQ(binding.play(9001), 0);
    EXPECT_TRUE(take_calls().empty());
}

// Engine code plays through the host services: the engine hands the play to its binding.
TEST_F(SoundBindingTest, PlaySound_GoesThroughTheEngineToItsBinding) {
    bind();
    EXPECT_EQ(Play_Sound(9001), 0);  // no engine: silent
    host::Engine engine;
    EXPECT_EQ(Play_Sound(9001), 0);  // an engine without a binding: silent
    EXPECT_TRUE(take_calls().empty());
    // The engine gets a pointer to the fixture's binding, which outlives this local engine.
    engine.set_sound(&binding);
    // A refusal is used because silence also answers 0; only kSoundRefused shows that the
    // binding's answer comes back.
    g_refused_play = 2671;
    EXPECT_EQ(Play_Sound(2671), host::kSoundRefused);
    EXPECT_EQ(take_calls(), play_calls(2671));
}

}  // namespace
