// Windows and messages: direct and cross-thread sends, posts and their payloads, dead targets.
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/window/headless_host.h"
#include "tests/common/wait_until.h"

namespace {

using namespace std::chrono_literals;

constexpr uint32_t kMsgEcho = plat::kMsgUser + 1;
constexpr uint32_t kMsgNested = plat::kMsgUser + 2;

// One window class whose procedure records what it receives.
class Windows : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(
            plat::register_class({"TestWin",
                                  [this](plat::Window w, uint32_t msg, uintptr_t wp, intptr_t lp) {
                                      return on_message(w, msg, wp, lp);
                                  },
                                  "arrow"}));
        top = plat::create_window("TestWin", "top", plat::kNoWindow, {0, 0, 100, 100}, true);
        ASSERT_NE(top, plat::kNoWindow);
    }
    void TearDown() override {
        if (plat::is_window(top)) plat::destroy_window(top);
        EXPECT_TRUE(plat::unregister_class("TestWin"));
        EXPECT_EQ(plat::window_count(), 0u);
    }

    intptr_t on_message(plat::Window w, uint32_t msg, uintptr_t wp, intptr_t lp) {
        log.push_back(msg);
        if (msg == kMsgEcho) {
            if (lp != 0) texts.emplace_back(reinterpret_cast<const char*>(lp));
            return static_cast<intptr_t>(wp) * 2;
        }
        if (msg == kMsgNested) return plat::send(w, kMsgEcho, wp + 1, 0);
        return 0;
    }

    plat::HeadlessHost host;
    plat::Window top = plat::kNoWindow;
    std::vector<uint32_t> log;
    std::vector<std::string> texts;
};

TEST_F(Windows, CreateAndDestroy_SendTheirMessagesChildrenFirst) {
    const plat::Window child = plat::create_window("TestWin", "c", top, {1, 2, 3, 4}, false);
    ASSERT_NE(child, plat::kNoWindow);
    EXPECT_EQ(plat::parent_of(child), top);
    EXPECT_EQ(plat::class_name_of(child), "TestWin");
    EXPECT_EQ(plat::cursor_of(child), "arrow");
    EXPECT_FALSE(plat::unregister_class("TestWin"));  // windows of it still exist
    log.clear();
    EXPECT_TRUE(plat::destroy_window(top));
    EXPECT_EQ(log, (std::vector<uint32_t>{plat::kMsgDestroy, plat::kMsgDestroy}));
    EXPECT_FALSE(plat::is_window(child));
    EXPECT_EQ(plat::create_window("NoSuchClass", "", plat::kNoWindow, {}, true), plat::kNoWindow);
    EXPECT_EQ(plat::create_window("TestWin", "", child, {}, true), plat::kNoWindow);
}

TEST_F(Windows, StateChanges_ReachTheHostOnlyWhenSomethingChanged) {
    const auto before = host.changes();
    EXPECT_TRUE(plat::set_bounds(top, {5, 5, 50, 50}));
    EXPECT_TRUE(plat::set_bounds(top, {5, 5, 50, 50}));
    EXPECT_TRUE(plat::set_visible(top, false));
    EXPECT_TRUE(plat::set_scroll_bar(top, plat::ScrollAxis::Vertical, {true, 0, 10, 3}));
    EXPECT_TRUE(plat::set_cursor(top, "wait"));
    EXPECT_EQ(host.changes(), before + 4);
    EXPECT_EQ(plat::scroll_bar_of(top, plat::ScrollAxis::Vertical)->pos, 3);
    // A window that cannot be seen has nothing to show.
    EXPECT_TRUE(plat::present(top, {0, 0, 10, 10}));
    EXPECT_EQ(host.presents(), 0u);
    EXPECT_TRUE(plat::set_visible(top, true));
    EXPECT_TRUE(plat::present(top, {0, 0, 10, 10}));
    EXPECT_EQ(host.presents(), 1u);
    EXPECT_FALSE(plat::set_bounds(0xdead, {}));
}

TEST_F(Windows, SendOnOwnerThread_IsDirectAndReentrant) {
    EXPECT_EQ(plat::send(top, kMsgNested, 20, 0), 42);
    EXPECT_EQ(plat::send(plat::kNoWindow, kMsgEcho, 1, 0), 0);
}

TEST_F(Windows, SendFromOtherThread_WaitsForTheOwnersAnswer) {
    std::atomic<intptr_t> answer{-1};
    std::thread sender([&] { answer.store(plat::send(top, kMsgEcho, 21, 0)); });
    EXPECT_TRUE(host.pump_until([&] { return answer.load() != -1; }, test_support::kEventLimit));
    sender.join();
    EXPECT_EQ(answer.load(), 42);
}

// A program's host learns of every message from another thread so that its loop can pump.
TEST_F(Windows, MessagesFromOtherThreads_WakeTheHost) {
    struct WakingHost : plat::HeadlessHost {
        void wake() override { wakes.fetch_add(1); }
        std::atomic<int> wakes{0};
    };
    {
        WakingHost waking;
        std::atomic<intptr_t> answer{-1};
        std::thread sender([&] {
            plat::post(top, kMsgEcho, 1, 0);
            answer.store(plat::send(top, kMsgEcho, 2, 0));
        });
        EXPECT_TRUE(
            waking.pump_until([&] { return answer.load() != -1; }, test_support::kEventLimit));
        sender.join();
        EXPECT_EQ(waking.wakes.load(), 2);
    }
    plat::set_window_host(&host);
}

// A thread's batch holds its presents back until it is flushed (or closes), when they are shown
// together, and flushes them before the thread sends, so the receiver answers over what was drawn.
// Other threads' presents are not held.
TEST_F(Windows, PresentBatch_HoldsPresentsUntilFlushedOrASend) {
    std::atomic<uint64_t> seen_by_handler{0};
    ASSERT_TRUE(plat::register_class({"Seeing",
                                      [&](plat::Window, uint32_t, uintptr_t, intptr_t) {
                                          seen_by_handler.store(host.presents());
                                          return intptr_t{1};
                                      },
                                      ""}));
    const plat::Window seeing = plat::create_window("Seeing", "", plat::kNoWindow, {}, true);
    std::atomic<int> step{0};
    std::atomic<uint64_t> held_for_ns{0};
    std::thread drawer([&] {
        {
            plat::PresentBatch batch;
            EXPECT_EQ(batch.held_for(), std::chrono::steady_clock::duration::zero());
            for (int i = 0; i < 3; ++i) EXPECT_TRUE(plat::present(top, {i, i, 5, 5}));
            EXPECT_FALSE(plat::present(0xdead, {0, 0, 1, 1}));
            held_for_ns.store(batch.held_for().count() + 1);
            step.store(1);
            while (step.load() != 2) std::this_thread::yield();
            batch.flush();
            step.store(3);
            while (step.load() != 4) std::this_thread::yield();
            EXPECT_TRUE(plat::present(top, {0, 0, 1, 1}));
            EXPECT_EQ(plat::send(seeing, kMsgEcho, 0, 0), 1);
            EXPECT_TRUE(plat::present(top, {0, 0, 2, 2}));
        }
        step.store(5);
    });
    const auto at_step = [&](int wanted) {
        return host.pump_until([&] { return step.load() == wanted; }, test_support::kEventLimit);
    };
    const uint64_t before = host.presents(), shows_before = host.shows();
    ASSERT_TRUE(at_step(1));
    EXPECT_GT(held_for_ns.load(), 0u);
    EXPECT_EQ(host.presents(), before);
    EXPECT_TRUE(plat::present(top, {0, 0, 1, 1}));  // this thread has no batch
    EXPECT_EQ(host.presents(), before + 1);
    EXPECT_EQ(host.shows(), shows_before + 1);
    step.store(2);
    ASSERT_TRUE(at_step(3));
    EXPECT_EQ(host.presents(), before + 4);
    EXPECT_EQ(host.shows(), shows_before + 2);  // the batch's three areas in one show
    step.store(4);
    ASSERT_TRUE(at_step(5));
    drawer.join();
    EXPECT_EQ(seen_by_handler.load(), before + 5);  // the present made before the send
    EXPECT_EQ(host.presents(), before + 6);         // the one after it, when the batch closed
    plat::destroy_window(seeing);
    EXPECT_TRUE(plat::unregister_class("Seeing"));
}

TEST_F(Windows, Posts_AreFifoAndNeverBlock) {
    for (uintptr_t i = 0; i < 5; ++i) {
        EXPECT_TRUE(plat::post(top, kMsgEcho, i, 0, plat::text_payload(std::to_string(i))));
    }
    EXPECT_TRUE(texts.empty());
    EXPECT_EQ(plat::pump_messages(), 5u);
    EXPECT_EQ(texts, (std::vector<std::string>{"0", "1", "2", "3", "4"}));
}

TEST_F(Windows, Payloads_AreFreedOnDeliveryAndOnDiscard) {
    static std::atomic<int> freed{0};
    freed = 0;
    auto counted = [] {
        return plat::Payload(new int(7), [](void* p) {
            delete static_cast<int*>(p);
            freed.fetch_add(1);
        });
    };
    const plat::Window child = plat::create_window("TestWin", "c", top, {}, true);
    EXPECT_TRUE(plat::post(top, kMsgEcho, 0, 0, counted()));
    EXPECT_TRUE(plat::post(child, kMsgEcho, 0, 0, counted()));
    EXPECT_FALSE(plat::post(0xdead, kMsgEcho, 0, 0, counted()));  // no such window
    EXPECT_EQ(freed.load(), 1);
    plat::destroy_window(child);  // its queued post is dropped
    EXPECT_EQ(freed.load(), 2);
    plat::pump_messages();
    EXPECT_EQ(freed.load(), 3);
    EXPECT_TRUE(plat::post(top, kMsgEcho, 0, 0, counted()));
    plat::stop_serving();  // the thread stops: what waits is dropped, its windows are gone
    EXPECT_EQ(freed.load(), 4);
    EXPECT_FALSE(plat::is_window(top));
}

TEST_F(Windows, DeadTargets_FailFast) {
    const plat::Window child = plat::create_window("TestWin", "c", top, {}, true);
    std::atomic<intptr_t> answer{-1};
    // A send queued for a window that is destroyed before its turn is answered 0.
    std::thread sender([&] { answer.store(plat::send(child, kMsgEcho, 5, 0)); });
    while (!plat::wait_for_message(1ms)) {
    }
    plat::destroy_window(child);
    plat::pump_messages();
    sender.join();
    EXPECT_EQ(answer.load(), 0);

    // A thread that stopped serving answers 0 to the sender that waits and to later ones.
    std::atomic<plat::Window> remote{plat::kNoWindow};
    std::thread owner([&] {
        remote.store(plat::create_window("TestWin", "r", plat::kNoWindow, {}, true));
        // Ends without serving once the send waits for it.
        while (!plat::wait_for_message(1ms)) {
        }
    });
    while (remote.load() == plat::kNoWindow) std::this_thread::yield();
    std::thread waiting_sender([&] { answer.store(plat::send(remote.load(), kMsgEcho, 5, 0)); });
    owner.join();
    waiting_sender.join();
    EXPECT_EQ(answer.load(), 0);
    EXPECT_EQ(plat::send(remote.load(), kMsgEcho, 5, 0), 0);
    EXPECT_FALSE(plat::post(remote.load(), kMsgEcho, 5, 0));
}

}  // namespace
