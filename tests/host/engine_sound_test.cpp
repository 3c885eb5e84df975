// The engine's sound through Lumarind.so: the library it loads from its folder, the ambient loop
// of an open tank, the export Sound, silence without a library, and real output through
// lumarind-host.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/lumarind_api.h"
#include "platform/file.h"
#include "platform/settings.h"
#include "platform/window/window.h"
#include "tests/common/sound_span.h"
#include "tests/common/wait_until.h"
#include "tests/host/engine_fixture.h"
#include "tests/host/sound_calls.h"
#include "tests/host/stored_tank.h"
#include "toolbox/clock.h"

using sound::kSoundLoad;
using sound::kSoundShutDown;
using sound::kSoundStart;
using sound::kSoundStopAll;

using lumarind_api::HOST_MSG_ALERT;
using lumarind_api::kAlertBoxNote;

namespace host_test {
namespace {

using namespace sound_calls;

class EngineSoundTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        sound_ = api_.Sound;
        ASSERT_NE(sound_, nullptr);
    }
    void TearDown() override {
        EngineTest::TearDown();
        recorder_.close();
    }

    // Puts `library` into the engine folder as the sound library, named `name`.
    void install_sound_library(const char* library, const char* name = "LMDSOUND.so") {
        fs::copy_file(library, engine_dir_ / name);
    }
    // The recording library, also opened here (the same loaded copy the engine uses).
    void install_recorder(const char* name = "LMDSOUND.so") {
        install_sound_library(FAKE_SOUND_LIBRARY, name);
        recorder_ = plat::Module::open(engine_dir_ / name);
        ASSERT_TRUE(recorder_.is_open()) << recorder_.error();
        take_ = recorder_.function<size_t(uint32_t*, size_t)>("Fake_Sound_Take_Calls");
        refuse_ = recorder_.function<void(uint32_t)>("Fake_Sound_Refuse");
        ASSERT_TRUE(take_ && refuse_);
    }
    Calls take_calls() {
        std::array<uint32_t, 300> values{};
        const size_t count = take_(values.data(), values.size());
        EXPECT_LE(count, values.size());
        Calls calls;
        for (size_t i = 0; i + 2 < count && i + 2 < values.size(); i += 3)
            calls.push_back({values[i], values[i + 1], values[i + 2]});
        return calls;
    }
    bool saw_alert() const {
        for (const auto& m : pictures_->messages()) {
            if (m.message == HOST_MSG_ALERT) return true;
        }
        return false;
    }

    lumarind_api::Sound_Fn* sound_ = nullptr;
    plat::Module recorder_;
    size_t (*take_)(uint32_t*, size_t) = nullptr;
    void (*refuse_)(uint32_t) = nullptr;
};

// Without a usable sound library the engine runs silent and the export answers as if it played.
TEST_F(EngineSoundTest, NoUsableLibrary_SilentWithoutAnyMessage) {
    const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> cases = {
        {"no file", [](const fs::path&) {}},
        {"not a library", [](const fs::path& p) { std::ofstream(p) << "not a library"; }},
        {"no entry point", [](const fs::path& p) { fs::copy_file(FAKE_SOUND_NO_ENTRY, p); }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        fs::remove(engine_dir_ / "LMDSOUND.so");
        make(engine_dir_ / "LMDSOUND.so");
        pictures_->clear_messages();
        ASSERT_NE(register_engine(), 0);
        const std::string tank = path_in_work("silent.lmn");
        ASSERT_EQ(api_.New(aquarium_, tank.c_str(), 640, 480), 1);
        EXPECT_EQ(sound_(aquarium_, 9001), 1);
        EXPECT_EQ(sound_(aquarium_, 0), 1);
        EXPECT_EQ(sound_(aquarium_, 1), 1);
        EXPECT_EQ(sound_(aquarium_, 2671), 0);  // played by the engine, not by the export
        EXPECT_EQ(api_.Close(aquarium_), 1);
        EXPECT_FALSE(saw_alert());
        unregister_engine();
        fs::remove(tank);
    }
}

// Register binds the library of the engine folder; an open tank loops the ambience; the export
// switches and plays; UnRegister shuts the library down.
TEST_F(EngineSoundTest, Recorder_CommandsThroughTheEngine) {
    install_recorder();
    ASSERT_NE(register_engine(), 0);
    Calls calls = take_calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0][0], kSoundStart);
    EXPECT_EQ(calls[1], (Call{kSoundLoad, 9000, 0}));

    const std::string tank = path_in_work("tank.lmn");
    ASSERT_EQ(api_.New(aquarium_, tank.c_str(), 640, 480), 1);
    EXPECT_EQ(take_calls(), (Calls{kLoopAmbient, kPlayAmbient}));
    EXPECT_EQ(sound_(aquarium_, 9001), 1);
    EXPECT_EQ(take_calls(), play_calls(9001));
    EXPECT_EQ(sound_(aquarium_, 4321), 0);
    EXPECT_TRUE(take_calls().empty());

    // Off twice: the stop-all goes out once; on again restarts the loop of the open tank.
    EXPECT_EQ(sound_(aquarium_, 0), 1);
    EXPECT_EQ(take_calls(), (Calls{kStopAll, kStopAmbient, kUnloadAmbient}));
    EXPECT_EQ(sound_(aquarium_, 0), 1);
    EXPECT_EQ(take_calls(), (Calls{kStopAmbient, kUnloadAmbient}));
    EXPECT_EQ(sound_(aquarium_, 9001), 1);  // switched off: nothing is sent
    EXPECT_TRUE(take_calls().empty());
    EXPECT_EQ(sound_(aquarium_, 1), 1);
    EXPECT_EQ(take_calls(), (Calls{kLoopAmbient, kPlayAmbient}));
    EXPECT_EQ(sound_(aquarium_, 1), 1);
    EXPECT_TRUE(take_calls().empty());

    // Closing the tank stops the loop; switching on without a tank starts nothing; opening does.
    EXPECT_EQ(api_.Close(aquarium_), 1);
    EXPECT_EQ(take_calls(), (Calls{kStopAmbient, kUnloadAmbient}));
    EXPECT_EQ(sound_(aquarium_, 0), 1);
    take_calls();
    EXPECT_EQ(sound_(aquarium_, 1), 1);
    EXPECT_TRUE(take_calls().empty());
    ASSERT_EQ(api_.Open(aquarium_, tank.c_str()), 1);
    EXPECT_EQ(take_calls(), (Calls{kLoopAmbient, kPlayAmbient}));

    // A refused play: a note with code 69 and the answer 0.
    refuse_(13606);
    pictures_->clear_messages();
    EXPECT_EQ(sound_(aquarium_, 13606), 0);
    EXPECT_TRUE(saw(HOST_MSG_ALERT, kAlertBoxNote));
    take_calls();

    unregister_engine();
    calls = take_calls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], kStopAmbient);  // the tank's close
    EXPECT_EQ(calls[1], kUnloadAmbient);
    const auto shut_down = std::find(calls.begin(), calls.end(), Call{kSoundShutDown, 0, 0});
    ASSERT_NE(shut_down, calls.end());
    // Nothing but the switching off follows the shut-down.
    for (auto it = shut_down + 1; it != calls.end(); ++it) {
        EXPECT_TRUE(*it == kStopAmbient || *it == kUnloadAmbient || (*it)[0] == kSoundStopAll);
    }
}

// The engine folder may hold the sound library under its name written in another case (a folder
// copied from a system that ignores case): Register binds it all the same.
TEST_F(EngineSoundTest, TheSoundLibraryIsFoundWhateverTheCaseOfItsName) {
    install_recorder("lmdsound.SO");
    ASSERT_NE(register_engine(), 0);
    const Calls calls = take_calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0][0], kSoundStart);
    unregister_engine();
}

// Binding again unloads the library the worker may be playing through: Init_Play_Sound waits for
// the engine lock, and only then shuts the old binding down and starts the new one.
TEST_F(EngineSoundTest, InitPlaySound_RebindsOnlyUnderTheEngineLock) {
    install_recorder();
    ASSERT_NE(register_engine(), 0);
    take_calls();
    auto* init_play_sound = engine_.function<void()>("Init_Play_Sound");
    ASSERT_NE(init_play_sound, nullptr);

    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    std::thread holder([&] {
        held = api_.LMGetSignalObject() == 1;
        while (held && !release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (held) api_.LMReleaseSignalObject();
    });
    ASSERT_TRUE(test_support::wait_until([&] { return held.load(); }));
    std::atomic<bool> bound{false};
    std::thread binder([&] {
        init_play_sound();
        bound = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(bound.load());
    EXPECT_TRUE(take_calls().empty()) << "the library was touched while another held the lock";
    release = true;
    holder.join();
    binder.join();
    const Calls calls = take_calls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front(), (Call{kSoundShutDown, 0, 0}));
    EXPECT_EQ(calls[calls.size() - 2][0], kSoundStart);
    EXPECT_EQ(calls.back(), (Call{kSoundLoad, 9000, 0}));
}

// A click on the tank window taps the glass: the sound by where it lands reaches the library.
TEST_F(EngineSoundTest, TankClick_PlaysTheTapSound) {
    install_recorder();
    ASSERT_NE(register_engine(), 0);
    const std::string tank = path_in_work("tapped.lmn");
    ASSERT_EQ(api_.New(aquarium_, tank.c_str(), 640, 480), 1);
    take_calls();
    struct Case {
        const char* where;
        int x, y;  // in the window, which shows the tank from its top-left corner
        uint32_t sound;
    };
    // 15 % of the width (96 pixels) from a side glass or the top counts as near it.
    const Case cases[] = {{"middle of the water", 320, 240, 1000},
                          {"near the left glass", 90, 240, 1001},
                          {"near the right glass", 550, 240, 1001},
                          {"near the top", 320, 90, 1002},
                          {"on the gravel", 320, 478, 1003}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        plat::send(static_cast<plat::Window>(aquarium_), plat::kMsgLeftButtonDown,
                   plat::kButtonLeft, plat::point_lparam(c.x, c.y));
        EXPECT_EQ(take_calls(), play_calls(c.sound));
    }
    EXPECT_EQ(api_.Close(aquarium_), 1);
}

using test_support::SoundSpan;
using test_support::sound_span;

// A program started in the background; one still running at the end is stopped.
class Child {
  public:
    // Starts `argv` with `environment`, its error output thrown away; false when it cannot start.
    bool start(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<char*> args, env;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        for (const auto& e : environment) env.push_back(const_cast<char*>(e.c_str()));
        args.push_back(nullptr);
        env.push_back(nullptr);
        const int error =
            posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), env.data());
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0) pid_ = -1;
        return error == 0;
    }
    // Whether it has not ended yet.
    bool running() {
        if (pid_ <= 0) return false;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == 0) return true;
        pid_ = -1;
        return false;
    }
    // Stops it and waits for its end; true when it was still running and ended by the stop.
    bool stop() {
        if (!running()) return false;
        kill(pid_, SIGTERM);
        int status = 0;
        const bool waited = waitpid(pid_, &status, 0) == pid_;
        pid_ = -1;
        return waited && WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM;
    }
    ~Child() { stop(); }

  private:
    pid_t pid_ = -1;
};

// The environment of this process without OpenAL's settings, and OpenAL's settings from `conf`.
std::vector<std::string> environment_with_conf(const fs::path& conf) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view entry(*e);
        if (entry.starts_with("ALSOFT_DRIVERS=") || entry.starts_with("ALSOFT_CONF=")) continue;
        env.emplace_back(entry);
    }
    env.push_back("ALSOFT_CONF=" + conf.string());
    return env;
}

// The real sound library plays the ambience of a tank that lumarind-host runs; OpenAL's wave
// writer stands in for the sound card.
TEST_F(EngineSoundTest, HostRun_TheAmbienceReachesTheOutput) {
    ASSERT_NE(register_engine(), 0);
    const std::string tank = make_aquarium("played.lmn");
    unregister_engine();
    install_sound_library(LMDSOUND_LIBRARY);
    fs::copy_file(fs::path(LUMARIND_DATA_DIR) / "LM_WAVES.REZ", engine_dir_ / "LM_WAVES.REZ");
    auto app_path = plat::SettingsKey::create(
        plat::SettingsHive::LocalMachine,
        "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\lumarind.exe");
    ASSERT_TRUE(app_path && app_path->write_text("Path", engine_dir_.string()));

    const fs::path out = root_ / "out.wav";
    const fs::path conf = root_ / "alsoft.conf";
    std::ofstream(conf) << "[general]\ndrivers=wave\n[wave]\nfile=" << out.string() << "\n";
    // The water plays for as long as the tank runs: the run is longer than the wait, which ends
    // once the writer's file holds a good part of a second of sound; then the tool is stopped.
    const std::chrono::seconds run_seconds = test_support::kEventLimit * 2;
    Child host;
    ASSERT_TRUE(host.start({LUMARIND_HOST_TOOL, "--engine", (engine_dir_ / "Lumarind.so").string(),
                            "run", tank, std::to_string(run_seconds.count())},
                           environment_with_conf(conf)));
    const auto sounding = [&] {
        const auto bytes = plat::read_file_bytes(out.string());
        return bytes && sound_span(*bytes).non_zero >= 64 * 1024;
    };
    EXPECT_TRUE(test_support::wait_until([&] { return sounding() || !host.running(); },
                                         test_support::kEventLimit, std::chrono::milliseconds(10)));
    EXPECT_TRUE(host.stop()) << "lumarind-host ended before it was stopped";

    // The writer's samples are 16-bit or float; while the water plays most bytes are non-zero.
    const auto written = plat::read_file_bytes(out.string());
    ASSERT_TRUE(written && written->size() > 4096);
    const SoundSpan span = sound_span(*written);
    ASSERT_GT(span.non_zero, 0u) << "nothing reached the output";
    EXPECT_GT(span.played, 4096u);
    EXPECT_GT(span.non_zero, span.played / 4);
}

// A fish and a clutch exported through the engine (the first of each list) each play the export
// sound with no alert; an index naming no clutch exports nothing; a play the library refuses is
// noted, and the fish still leaves.
TEST_F(EngineSoundTest, Export_PlaysTheExportSound_AndNotesOneRefused) {
    install_recorder();
    ASSERT_NE(register_engine(), 0);
    // The fish come in through an import, which brings their species' whole family.
    const std::string tank = make_aquarium("export.lmn");
    const std::string fish = path_in_work("fish.fsh");
    ASSERT_EQ(
        make_fish_file(
            fish, {stored_fish("Ann", 'F', 1, 100 * 1440), stored_fish("Bob", 'M', 2, 100 * 1440)},
            200 * 1440),
        "");
    ASSERT_EQ(api_.Open(aquarium_, tank.c_str()), 1);
    const int32_t source = api_.OpenImport(aquarium_, fish.c_str());
    ASSERT_GT(source, 0);
    for (int i = 0; i < 2; ++i) ASSERT_EQ(api_.Import(0, source, lumarind_api::kListFish, 0), 1);
    ASSERT_EQ(api_.CloseImport(aquarium_, source), 1);
    ASSERT_EQ(api_.Close(aquarium_), 1);
    const u32 laid = toolbox::Get_Current_Seconds() - 3600;
    ASSERT_EQ(put_clutches(tank, {stored_clutch(kStoredSpecies, laid, 60, 40)}), "");
    ASSERT_EQ(api_.Open(aquarium_, tank.c_str()), 1);
    take_calls();

    const struct {
        int32_t list;
        const char* file;
    } exports[] = {{lumarind_api::kListFish, "ann.fsh"}, {lumarind_api::kListEgg, "clutch.fsh"}};
    for (const auto& e : exports) {
        SCOPED_TRACE(e.file);
        pictures_->clear_messages();
        EXPECT_EQ(api_.Export(aquarium_, 0, e.list, 0, path_in_work(e.file).c_str()), 1);
        EXPECT_EQ(take_calls(), play_calls(2671));
        EXPECT_FALSE(saw_alert());
    }
    // Each stands in the ledger as exported, with the item file it went into.
    const std::string ledger = (root_ / "system" / "lumarind.ljn").string();
    const auto fish_entries = read_fish_ledger(ledger);
    const auto ann = std::find_if(fish_entries.begin(), fish_entries.end(),
                                  [](const auto& entry) { return entry.key.name.view() == "Ann"; });
    ASSERT_NE(ann, fish_entries.end());
    EXPECT_EQ(ann->exported, 1);
    EXPECT_EQ(ann->place.view(), "ann.fsh");
    const auto egg_entries = read_egg_ledger(ledger);
    ASSERT_EQ(egg_entries.size(), 1u);
    EXPECT_EQ(egg_entries[0].exported, 1);
    EXPECT_TRUE(egg_entries[0].place.view().ends_with("clutch.fsh")) << egg_entries[0].place.view();
    // With the clutch gone, its list index names none: nothing is exported or shown.
    pictures_->clear_messages();
    EXPECT_EQ(
        api_.Export(aquarium_, 0, lumarind_api::kListEgg, 0, path_in_work("none.fsh").c_str()), 0);
    EXPECT_FALSE(saw_alert());
    EXPECT_FALSE(fs::exists(path_in_work("none.fsh")));
    EXPECT_TRUE(take_calls().empty());

    refuse_(2671);
    EXPECT_EQ(
        api_.Export(aquarium_, 0, lumarind_api::kListFish, 0, path_in_work("bob.fsh").c_str()), 1);
    EXPECT_TRUE(saw(HOST_MSG_ALERT, kAlertBoxNote));
    take_calls();
    EXPECT_EQ(api_.Close(aquarium_), 1);
}

}  // namespace
}  // namespace host_test
