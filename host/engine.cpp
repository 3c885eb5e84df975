// The current engine, its installation as the host services, and the host-message sender.
#include "host/engine.h"

#include "host/sound_binding.h"
#include "model/files/install_folder.h"
#include "model/files/ledger_files.h"
#include "model/notices.h"
#include "platform/clock.h"

using model::kChangeEgg;
using model::kChangeFish;
using model::kChangeWater;

// The lower layers name the program's settings, the global data file and the change codes
// themselves, without the public header: they must be the ones it gives the program.
static_assert(files::kProgramSettingsKey == lumarind_api::kProgramSettingsKey);
static_assert(files::kPathSettingName == lumarind_api::kPathSettingName);
static_assert(files::kGlobalDataFileName == lumarind_api::kGlobalDataFileName);
static_assert(kChangeFish == lumarind_api::kChangeFishDetails);
static_assert(kChangeEgg == lumarind_api::kChangeEggDetails);
static_assert(kChangeWater == lumarind_api::kChangeWaterValues);

namespace host {
namespace {

std::atomic<Engine*> g_current{nullptr};

// Five minutes of 1/60-second ticks.
constexpr u64 kWriteBackTicks = 18000;

}  // namespace

Engine* current_engine() {
    return g_current.load();
}

Engine::Engine() {
    write_back_stamp_ = plat::ticks60();
    g_current.store(this);
    toolbox::set_host_services(this);
    toolbox::set_aquarium_events(this);
}

Engine::~Engine() {
    worker_.stop();
    if (&toolbox::host_services() == this) toolbox::set_host_services(nullptr);
    if (&toolbox::aquarium_events() == this) toolbox::set_aquarium_events(nullptr);
    Engine* self = this;
    g_current.compare_exchange_strong(self, nullptr);
}

i16 Engine::play_sound(u16 id) {
    return sound_ != nullptr ? sound_->play(id) : 0;
}

void Engine::restart_write_back_clock() {
    write_back_stamp_ = plat::ticks60();
}

bool Engine::write_back_due() {
    const u64 now = plat::ticks60();
    if (now <= write_back_stamp_ + kWriteBackTicks) return false;
    write_back_stamp_ = now;
    return true;
}

intptr_t Engine::send_host_message(plat::Window window, u32 message, uintptr_t wparam,
                                   intptr_t lparam) {
    if (!worker_.is_worker_thread()) return plat::send(window, message, wparam, lparam);
    // A worker that is being stopped asks nothing more, so its turn ends without waiting.
    if (worker_.stop_requested()) return 0;
    // The interface's handler may call read-locked exports meanwhile; writers stay out because
    // the worker keeps "WRITEMUTEX".
    lock_.read_mutex().unlock();
    const intptr_t answer = plat::send(window, message, wparam, lparam);
    lock_.read_mutex().lock();
    return answer;
}

bool Engine::post_host_message(plat::Window window, u32 message, uintptr_t wparam, intptr_t lparam,
                               plat::Payload payload) {
    return plat::post(window, message, wparam, lparam, std::move(payload));
}

intptr_t Send_Host_Message(plat::Window window, u32 message, uintptr_t wparam, intptr_t lparam) {
    host::Engine* engine = host::current_engine();
    return engine != nullptr ? engine->send_host_message(window, message, wparam, lparam) : 0;
}

}  // namespace host
