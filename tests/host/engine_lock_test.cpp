// The engine lock on the interface thread and against a worker parked in a send.
#include "host/engine_lock.h"

#include <chrono>

#include "host_fixture.h"
#include "platform/diagnostics.h"
#include "tests/common/captured_faults.h"

using lumarind_api::HOST_MSG_NAME_FISH;

using host::Send_Host_Message;

namespace {

using namespace std::chrono_literals;
using host_test::HostFixture;

class EngineLock : public HostFixture {
  protected:
    plat::FifoRecursiveMutex& read() { return engine.lock().read_mutex(); }
    plat::FifoRecursiveMutex& write() { return engine.lock().write_mutex(); }
};

TEST_F(EngineLock, NestedWrites_TakeTheMutexesOnceAndFreeThemAtTheOuterRelease) {
    ASSERT_EQ(LMGetSignalObject(), 1);
    ASSERT_EQ(LMGetSignalObject(), 1);
    EXPECT_EQ(read().depth_of_caller(), 1u);
    EXPECT_EQ(write().depth_of_caller(), 1u);
    EXPECT_EQ(LMReleaseSignalObject(), 1);
    EXPECT_TRUE(write().owned_by_caller());
    EXPECT_EQ(LMReleaseSignalObject(), 1);
    EXPECT_FALSE(write().owned_by_caller());
    EXPECT_FALSE(read().owned_by_caller());
}

TEST_F(EngineLock, NestedReads_TakeReadmutexOnceAndFreeItAtTheOuterRelease) {
    ASSERT_EQ(LMGetReadSignalObject(), 1);
    ASSERT_EQ(LMGetReadSignalObject(), 1);
    EXPECT_EQ(read().depth_of_caller(), 1u);
    EXPECT_EQ(LMReleaseReadSignalObject(), 1);
    EXPECT_TRUE(read().owned_by_caller());
    EXPECT_EQ(LMReleaseReadSignalObject(), 1);
    EXPECT_FALSE(read().owned_by_caller());
}

TEST_F(EngineLock, ReadInWriteAndWriteInRead_TakeReadmutexOncePerCounter) {
    {
        host::WriteLockGuard writer;
        ASSERT_TRUE(writer.held());
        host::ReadLockGuard reader;
        ASSERT_TRUE(reader.held());
        EXPECT_EQ(read().depth_of_caller(), 2u);
    }
    EXPECT_FALSE(read().owned_by_caller());
    {
        host::ReadLockGuard reader;
        host::WriteLockGuard writer;
        ASSERT_TRUE(writer.held());
        EXPECT_EQ(read().depth_of_caller(), 2u);
        EXPECT_EQ(write().depth_of_caller(), 1u);
    }
    EXPECT_FALSE(read().owned_by_caller());
    EXPECT_FALSE(write().owned_by_caller());
}

TEST_F(EngineLock, ReleaseWithNothingHeld_IsRefusedAndTheCounterStaysAtZero) {
    const test_support::CapturedFaults faults;
    EXPECT_EQ(LMReleaseSignalObject(), 0);
    EXPECT_EQ(LMReleaseReadSignalObject(), 0);
    EXPECT_EQ(faults.texts().size(), 2u);
    EXPECT_EQ(engine.lock().write_depth(), 0);
    // The next acquisition really takes the mutexes again.
    ASSERT_EQ(LMGetSignalObject(), 1);
    EXPECT_TRUE(write().owned_by_caller());
    EXPECT_EQ(LMReleaseSignalObject(), 1);
}

TEST_F(EngineLock, EarlyReturn_ReleasesThroughTheGuard) {
    auto locked_export = [](bool leave_early) -> i32 {
        host::WriteLockGuard lock;
        if (!lock.held()) return 0;
        if (leave_early) return -1;
        return 1;
    };
    EXPECT_EQ(locked_export(true), -1);
    EXPECT_EQ(locked_export(false), 1);
    EXPECT_FALSE(read().owned_by_caller());
    EXPECT_FALSE(write().owned_by_caller());
}

// While the worker waits for the answer to a message it sent, readers get in, writers fail fast
// and calls that take no lock work.
TEST_F(EngineLock, WorkerParkedInSend_ReadersWorkWritersFailFast) {
    std::atomic<bool> sent{false};
    steps.on_tick = [&] {
        if (!sent.exchange(true)) Send_Host_Message(picture, HOST_MSG_NAME_FISH, 0, 0);
    };
    i32 read_result = -1;
    i32 write_result = -1;
    bool worker_kept_write = false;
    int name_stored = 0;
    std::atomic<bool> handled{false};
    handlers[HOST_MSG_NAME_FISH] = [&](uintptr_t, intptr_t) -> intptr_t {
        read_result = LMGetReadSignalObject();
        if (read_result == 1) LMReleaseReadSignalObject();
        // The worker waits for this answer: a writer that waited for it would never return.
        // How fast the refusal comes is measured by host_lock_bench.
        write_result = LMGetSignalObject();
        if (write_result == 1) LMReleaseSignalObject();
        worker_kept_write = !write().try_lock();
        name_stored = 1;  // what the naming list does: no lock at all
        handled.store(true);
        return 1;
    };
    engine.start_worker();
    ASSERT_TRUE(pump_until([&] { return handled.load(); }));
    EXPECT_EQ(read_result, 1);
    EXPECT_EQ(write_result, 0);
    EXPECT_TRUE(worker_kept_write);
    EXPECT_EQ(name_stored, 1);
    // After the answer the worker goes on turning and the write lock is granted again.
    const auto turns = steps.turns.load();
    ASSERT_TRUE(pump_until([&] { return steps.turns.load() > turns + 2; }));
    ASSERT_EQ(LMGetSignalObject(), 1);
    EXPECT_EQ(LMReleaseSignalObject(), 1);
}

// The interface thread's acquisitions against a busy worker are each served within two turns.
TEST_F(EngineLock, Stress_InterfaceAcquisitionsAgainstARunningWorker) {
    steps.busy = true;
    steps.read_mutex = &read();
    engine.start_worker();
    ASSERT_TRUE(pump_until([&] { return steps.turns.load() > 0; }));
    uint64_t worst = 0;
    int failed_writes = 0;
    for (int i = 0; i < 10000; ++i) {
        // Turns that end while this thread is queued for the lock.
        steps.turns_while_waiting = 0;
        if (i % 2 == 0) {
            host::WriteLockGuard lock;
            if (!lock.held()) ++failed_writes;
        } else {
            host::ReadLockGuard lock;
        }
        worst = std::max(worst, steps.turns_while_waiting.load());
    }
    EXPECT_EQ(failed_writes, 0);
    EXPECT_LE(worst, 2u);
    // The worker was not starved either: it goes on turning.
    const auto turns = steps.turns.load();
    EXPECT_TRUE(pump_until([&] { return steps.turns.load() > turns + 10; }));
}

TEST_F(EngineLock, StopWorker_WhileTheInterfaceHoldsTheWriteLock) {
    engine.start_worker();
    ASSERT_TRUE(pump_until([&] { return steps.turns.load() > 0; }));
    ASSERT_EQ(LMGetSignalObject(), 1);
    engine.stop_worker();
    EXPECT_FALSE(engine.worker().running());
    EXPECT_EQ(LMReleaseSignalObject(), 1);
}

TEST_F(EngineLock, NoEngine_LocksAreRefused) {
    host::Engine* self = host::current_engine();
    ASSERT_EQ(self, &engine);
    {
        // A second engine replaces the current one while it lives; with it gone there is none.
        host::Engine other;
        EXPECT_EQ(host::current_engine(), &other);
    }
    EXPECT_EQ(host::current_engine(), nullptr);
    EXPECT_EQ(LMGetSignalObject(), 0);
    EXPECT_EQ(LMGetReadSignalObject(), 0);
}

}  // namespace
