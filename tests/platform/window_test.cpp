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
