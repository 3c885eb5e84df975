// The worker's turns: failure handling, write-back pacing and the turn without an aquarium.
#include "host/worker.h"

#include "host_fixture.h"
#include "platform/clock.h"
#include "toolbox/errors.h"

using lumarind_api::HOST_MSG_ALERT;
using lumarind_api::HOST_MSG_CLOSE_AQUARIUM;
using lumarind_api::HOST_MSG_NAME_FISH;
using lumarind_api::kAlertBoxNote;

using host::Send_Host_Message;

namespace {

using namespace std::chrono_literals;
using host_test::HostFixture;

class Worker : public HostFixture {};

// Note 3019 comes first, while the worker still keeps "WRITEMUTEX"; the close request comes
// after, with nothing held, so the interface's Close gets the write lock.
TEST_F(Worker, FailedTurn_NoteBeforeCloseRequest_CloseGetsTheLock) {
    i32 write_during_note = -1;
    bool close_locked = false;
    std::atomic<bool> closed{false};
    handlers[HOST_MSG_ALERT] = [&](uintptr_t, intptr_t) -> intptr_t {
        write_during_note = LMGetSignalObject();
        if (write_during_note == 1) LMReleaseSignalObject();
        return 0;
    };
    handlers[HOST_MSG_CLOSE_AQUARIUM] = [&](uintptr_t, intptr_t) -> intptr_t {
        host::WriteLockGuard close;  // what Close does
        close_locked = close.held();
        if (close.held()) steps.open = false;
        closed.store(true);
        return 0;
    };
    steps.fail_next = 4001;
    engine.start_worker();
    ASSERT_TRUE(pump_until([&] { return closed.load(); }));
    const auto got = received_copy();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].message, HOST_MSG_ALERT);
    EXPECT_EQ(got[0].wparam, kAlertBoxNote);
    // Code 4001 has no text of its own: "no text" + the number, then the place's note text.
    EXPECT_EQ(got[0].text, "[6100.1]  4001.  \n[6002.19]");
    EXPECT_EQ(got[1].message, HOST_MSG_CLOSE_AQUARIUM);
    EXPECT_EQ(write_during_note, 0);
    EXPECT_TRUE(close_locked);
    // The worker goes on turning with no aquarium open and sends nothing more.
    const auto turns = steps.turns.load();
    const auto starts = steps.turn_starts.load();
    ASSERT_TRUE(pump_until([&] { return steps.turn_starts.load() >= starts + 3; }));
    plat::pump_messages();
    EXPECT_EQ(steps.turns.load(), turns);
    EXPECT_EQ(received_copy().size(), 2u);
}

TEST_F(Worker, TankFailureWithoutAquarium_AlsoAsksForAClose) {
    steps.open = false;
    engine.start_worker();
    ASSERT_TRUE(pump_until([&] { return steps.turn_starts.load() >= 3; }));
    EXPECT_TRUE(received_copy().empty());  // nothing open, nothing failed: silence
    {
        host::WriteLockGuard lock;
        engine.raise_tank_failure();
    }
    ASSERT_TRUE(pump_until([&] { return received_copy().size() >= 2; }));
    const auto got = received_copy();
    EXPECT_EQ(got[0].text, "[6100.1]  0.  \n[6002.19]");
    EXPECT_EQ(got[1].message, HOST_MSG_CLOSE_AQUARIUM);
    EXPECT_EQ(steps.turns.load(), 0u);
    EXPECT_FALSE(engine.take_tank_failure());
}

TEST_F(Worker, WriteBack_EveryFiveMinutesOfTicks) {
    plat::ManualClock clock;
    plat::set_clock_source(&clock);
    clock.set_ms(uint64_t{1} << 40);  // far beyond any 32-bit wrap
    engine.restart_write_back_clock();
    host::run_turn(engine);
    EXPECT_EQ(steps.write_backs.load(), 0);
    clock.advance_ms(300000);  // exactly 18,000 ticks: not yet more than five minutes
    host::run_turn(engine);
    EXPECT_EQ(steps.write_backs.load(), 0);
    clock.advance_ms(17);
    EXPECT_FALSE(host::run_turn(engine).idle);
    EXPECT_EQ(steps.write_backs.load(), 1);
    clock.advance_ms(300017);
    steps.open = false;  // no aquarium: neither animation nor write-back
    const auto turns = steps.turns.load();
    EXPECT_TRUE(host::run_turn(engine).idle);
    EXPECT_EQ(steps.turns.load(), turns);
    EXPECT_EQ(steps.write_backs.load(), 1);
    plat::set_clock_source(nullptr);
}

// What a turn draws is held back while the turns after it work, so that a pass over the tank
// reaches the screen as one picture; it is shown when the worker rests, and a worker that never
// rests still shows it a frame later.
TEST_F(Worker, Drawing_ShownWhenTheWorkerRestsOrAFrameLater) {
    for (const bool busy : {false, true}) {
        SCOPED_TRACE(busy ? "busy" : "resting");
        steps.busy = busy;
        std::atomic<uint64_t> drawn{0};
        steps.on_tick = [&] {
            plat::present(tank, {0, 0, 10, 10});
            drawn.fetch_add(1);
        };
        const uint64_t before = display.presents(), shows_before = display.shows();
        engine.start_worker();
        EXPECT_TRUE(pump_until([&] { return display.presents() >= before + 3; }));
        engine.stop_worker();
        // Nothing drawn is lost: the worker shows what it still held when it stopped.
        EXPECT_EQ(display.presents(), before + drawn.load());
        // A busy worker's turns of a frame reach the screen together.
        if (busy) {
            EXPECT_LT(display.shows() - shows_before, drawn.load());
        }
        steps.on_tick = nullptr;
    }
}

// A worker that draws in every turn and never rests shows its drawing a frame after the oldest
// present it holds, however many turns drew since: the held drawing ages from its first present,
// not from its newest. Told by the worker's own account, so a busy machine that delays its turns
// cannot fail it: whenever a turn finds the drawing of earlier turns still held, the turn before
// it must have begun less than a frame after the oldest of them was drawn (had it been later, that
// turn's end would have shown them).
TEST_F(Worker, BusyDrawing_ShownAFrameAfterTheOldestHeldPresent) {
    using Clock = std::chrono::steady_clock;
    constexpr auto kDrawingFor = 200ms;
    steps.busy = true;
    const uint64_t before = display.presents();
    // Worker-side only, read after the worker is stopped.
    uint64_t drawn = 0;
    Clock::time_point oldest_held, last_began;
    Clock::duration longest_held{};
    std::atomic<bool> done{false};
    const Clock::time_point start = Clock::now();
    steps.on_tick = [&] {
        if (done.load()) return;
        // The host counts a batch's presents on this thread as the worker hands it over.
        const bool all_shown = display.presents() - before == drawn;
        if (!all_shown) longest_held = std::max(longest_held, last_began - oldest_held);
        const Clock::time_point began = Clock::now();
        plat::present(tank, {0, 0, 10, 10});
        if (all_shown) oldest_held = Clock::now();
        last_began = began;
        ++drawn;
        if (began - start >= kDrawingFor) done.store(true);
    };
    engine.start_worker();
    ASSERT_TRUE(pump_until([&] { return done.load(); }));
    engine.stop_worker();
    EXPECT_EQ(display.presents(), before + drawn);
    EXPECT_LT(longest_held, host::kFrame)
        << "drawing held " << std::chrono::duration<double, std::milli>(longest_held).count()
        << " ms over " << drawn << " turns";
    steps.on_tick = nullptr;
}

// The interface takes the lock just after a turn drew: what that turn drew is shown while the
// interface keeps the lock, not held back until the worker gets a turn again.
TEST_F(Worker, Drawing_ShownWhileTheInterfaceHoldsTheLock) {
    steps.busy = true;
    std::atomic<bool> in_turn{false}, drew{false};
    steps.on_tick = [&] {
        if (drew.load()) return;
        in_turn.store(true);
        // Drawn once the interface waits for the lock, so that it is the next to get it.
        ASSERT_TRUE(
            test_support::wait_until([&] { return engine.lock().read_mutex().waiting() > 0; }));
        plat::present(tank, {0, 0, 10, 10});
        drew.store(true);
    };
    const uint64_t before = display.presents();
    engine.start_worker();
    ASSERT_TRUE(pump_until([&] { return in_turn.load(); }));
    ASSERT_EQ(LMGetReadSignalObject(), 1);
    EXPECT_TRUE(drew.load());
    EXPECT_TRUE(pump_until([&] { return display.presents() >= before + 1; }));
    EXPECT_EQ(LMReleaseReadSignalObject(), 1);
    engine.stop_worker();
    steps.on_tick = nullptr;
}

TEST_F(Worker, FailingAnimation_SkipsTheSimulationStep) {
    int ticks = 0;
    steps.on_tick = [&] { ++ticks; };
    steps.fail_next = 9;
    EXPECT_EQ(ApplLoop_LM(), 9);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(ApplLoop_LM(), 0);
    EXPECT_EQ(ticks, 1);
}

}  // namespace

namespace {

using host_test::HostFixture;

class WorkerStop : public HostFixture {};

// Stopping from the interface thread while the worker waits for that thread's answer.
TEST_F(WorkerStop, WhileTheWorkerWaitsForAnAnswer_AnswersAndJoins) {
    std::atomic<bool> sent{false};
    steps.on_tick = [&] {
        if (!sent.exchange(true)) {
            Send_Host_Message(picture, HOST_MSG_NAME_FISH, 0, 0);
            // Sends after the stop request fail at once instead of waiting.
            EXPECT_EQ(Send_Host_Message(picture, HOST_MSG_NAME_FISH, 0, 0), 0);
        }
    };
    answer = 7;
    engine.start_worker();
    while (!plat::wait_for_message(std::chrono::milliseconds(1))) {
    }  // the worker's send is queued: it waits for this thread
    engine.stop_worker();
    EXPECT_FALSE(engine.worker().running());
    EXPECT_EQ(received_copy().size(), 1u);
}

}  // namespace
