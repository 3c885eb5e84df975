// A headless interface thread with a tank picture, a tank window and an engine with fake steps.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "host/engine.h"
#include "host/turn_steps.h"
#include "platform/window/headless_host.h"
#include "tests/common/wait_until.h"
#include "toolbox/engine_values.h"
#include "toolbox/message_text.h"

namespace host_test {

// Steps of a turn that tests script; counters are read from the interface thread.
class FakeSteps : public host::TurnSteps {
  public:
    // Asked once at the start of every turn, open aquarium or not.
    bool aquarium_open() override {
        turn_starts.fetch_add(1);
        return open.load();
    }
    host::StepResult animate() override {
        turns.fetch_add(1);
        host::StepResult r;
        r.status = fail_next.exchange(0);
        r.worked = busy.load();
        return r;
    }
    host::StepResult simulation_tick() override {
        host::StepResult r;
        // A turn that ends while a thread is queued for "READMUTEX" kept it waiting.
        if (read_mutex != nullptr && read_mutex->waiting() > 0) turns_while_waiting.fetch_add(1);
        if (on_tick) on_tick();
        r.worked = busy.load();
        return r;
    }
    void write_back() override { write_backs.fetch_add(1); }

    std::atomic<bool> open{true};
    std::atomic<bool> busy{false};
    std::atomic<i16> fail_next{0};
    std::atomic<uint64_t> turns{0};
    std::atomic<uint64_t> turn_starts{0};
    plat::FifoRecursiveMutex* read_mutex = nullptr;  // set before start to count waits
    std::atomic<uint64_t> turns_while_waiting{0};
    std::atomic<int> write_backs{0};
    std::function<void()> on_tick;  // runs on the worker inside the turn; set before start
};

struct Received {
    uint32_t message;
    uintptr_t wparam;
    std::string text;
};

class HostFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(plat::register_class({"TestPicture",
                                          [this](plat::Window, uint32_t msg, uintptr_t wp,
                                                 intptr_t lp) { return on_message(msg, wp, lp); },
                                          ""}));
        ASSERT_TRUE(plat::register_class(
            {"LUMARIND", [](plat::Window, uint32_t, uintptr_t, intptr_t) { return intptr_t{0}; },
             "CRSR500"}));
        picture = plat::create_window("TestPicture", "", plat::kNoWindow, {0, 0, 640, 480}, true);
        tank = plat::create_window("LUMARIND", "LUMARIND", picture, {0, 0, 640, 480}, true);
        toolbox::Set_Tank_Window(tank);
        toolbox::set_string_list_source(&numbered_texts);
        engine.set_turn_steps(&steps);
    }

    void TearDown() override {
        engine.stop_worker();
        toolbox::set_string_list_source(nullptr);
        toolbox::Set_Tank_Window(plat::kNoWindow);
        plat::destroy_window(picture);
        plat::unregister_class("LUMARIND");
        plat::unregister_class("TestPicture");
    }

    intptr_t on_message(uint32_t msg, uintptr_t wp, intptr_t lp) {
        if (msg < plat::kMsgUser) return 0;
        const bool has_text =
            msg == lumarind_api::HOST_MSG_EVENT || msg == lumarind_api::HOST_MSG_ALERT;
        {
            std::lock_guard guard(received_mutex);
            received.push_back({msg, wp, has_text && lp ? reinterpret_cast<const char*>(lp) : ""});
        }
        const auto it = handlers.find(msg);
        return it != handlers.end() ? it->second(wp, lp) : answer;
    }

    std::vector<Received> received_copy() {
        std::lock_guard guard(received_mutex);
        return received;
    }

    bool pump_until(const std::function<bool()>& done) {
        return display.pump_until(done, test_support::kEventLimit);
    }

    // Every text names its list and item: "[list.item]".
    struct NumberedTexts : toolbox::StringListSource {
        std::optional<std::string> item(i16 list, i16 item) override {
            std::string text("[");
            text.append(std::to_string(list)).append(".").append(std::to_string(item)).append("]");
            return text;
        }
    };

    plat::HeadlessHost display;
    NumberedTexts numbered_texts;  // outlives the engine, whose worker reads it
    FakeSteps steps;               // outlives the engine, whose worker uses it
    host::Engine engine;
    plat::Window picture = plat::kNoWindow;
    plat::Window tank = plat::kNoWindow;
    std::map<uint32_t, std::function<intptr_t(uintptr_t, intptr_t)>> handlers;
    intptr_t answer = 0;
    std::mutex received_mutex;
    std::vector<Received> received;
};

}  // namespace host_test
