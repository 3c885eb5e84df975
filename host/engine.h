// The engine host's state: the lock, the worker and what it sends, reached through one accessor.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <string>

#include "engine/lumarind_api.h"
#include "host/engine_mutexes.h"
#include "host/program_messages.h"
#include "host/worker.h"
#include "toolbox/aquarium_events.h"

namespace host {

class SoundBinding;
class TurnSteps;

// Size of the alert text buffer, terminator included.
constexpr size_t kAlertBufferSize = 1025;

// One engine. Constructing it makes it the current engine, the toolbox's host services and the
// receiver of the aquarium's events; destroying it stops its worker first and removes all three.
// Until the worker is started nothing turns.
class Engine : public ProgramMessages, public toolbox::AquariumEvents, public WorkerEngine {
  public:
    Engine();
    ~Engine() override;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    EngineLock& lock() override { return lock_; }
    Worker& worker() { return worker_; }
    void start_worker() { worker_.start(*this); }
    void stop_worker() { worker_.stop(); }

    // Providers that registration installs (nullptr: none). Set them before the worker starts or
    // under the write lock.
    void set_turn_steps(TurnSteps* steps) { steps_ = steps; }
    TurnSteps* turn_steps() const { return steps_; }
    void set_event_records(toolbox::EventRecords* records) { records_ = records; }
    toolbox::EventRecords* event_records() const { return records_; }
    void set_language(i32 language) { language_ = language; }
    void set_sound(SoundBinding* sound) { sound_ = sound; }

    // The tank picture could not be rebuilt: the worker shows note 3019 and asks for a close.
    void raise_tank_failure() { tank_failure_.store(1); }
    void clear_tank_failure() { tank_failure_.store(0); }
    // Reads and clears the flag.
    bool take_tank_failure() override { return tank_failure_.exchange(0) != 0; }
    Turn turn() override;

    // The next periodic write-back comes five minutes from now (every reset of the simulation).
    void restart_write_back_clock();
    // Called by the turn: true (and the clock restarted) when five minutes have passed.
    bool write_back_due();

    // The message transport: a send from the worker lets the interface thread's read-locked calls
    // run while the program handles it.
    intptr_t send_host_message(plat::Window window, u32 message, uintptr_t wparam,
                               intptr_t lparam) override;
    bool post_host_message(plat::Window window, u32 message, uintptr_t wparam, intptr_t lparam,
                           plat::Payload payload) override;

    // Host services.
    void set_alert_texts(std::string_view text1, std::string_view text2, std::string_view text3,
                         std::string_view text4) override;
    const char* alert_text() const override { return alert_.data(); }
    i16 show_alert(i16 kind) override;
    void begin_load_progress() override;
    i16 report_progress(i16 stage) override;
    void end_load_progress() override;
    i16 set_progress_stage(i16 stage) override;
    i16 get_progress_stage() const override { return forced_stage_; }
    bool connected() const override { return true; }
    i16 play_sound(u16 id) override;

    // Aquarium events.
    i16 report_simulation_event(i16 index, i16 code, i16 extra) override;
    void set_event_fish_age(i16 fish) override;
    void set_event_fish_egg(i16 fish, i16 egg) override;
    i32 get_language() const override { return language_; }

  private:
    EngineLock lock_;
    std::atomic<i16> tank_failure_{0};
    u64 write_back_stamp_ = 0;
    std::array<char, kAlertBufferSize> alert_{};
    i16 forced_stage_ = 0;
    std::array<std::string, 3> event_params_;
    i32 language_ = 0;
    SoundBinding* sound_ = nullptr;
    TurnSteps* steps_ = nullptr;
    toolbox::EventRecords* records_ = nullptr;
    Worker worker_;  // last: stopped before anything it uses goes
};

// The current engine, or nullptr.
Engine* current_engine();

// One turn of the open aquarium's steps (the worker's, and the export ApplLoop_LM's).
Turn run_turn(Engine& engine);

// The event lookups of the notices; a failed lookup shows its alert and leaves `name` empty.
void Event_Item_Name(i16 index, std::string& name, toolbox::Res_Type header);
void Event_Species_Name(i16 index, std::string& name, toolbox::Res_Type header);
void Get_Sickness_Name(i16 slot, std::string& name);

// Sends a message to a program window through the current engine's transport and waits for the
// answer; 0 without an engine.
intptr_t Send_Host_Message(plat::Window window, u32 message, uintptr_t wparam, intptr_t lparam);

}  // namespace host
