// Lowering one thread's priority leaves the others alone.
#include "platform/thread_priority.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <thread>

namespace {

TEST(ThreadPriority, Lower_AffectsOnlyTheCallingThread) {
    const int before = getpriority(PRIO_PROCESS, 0);
    std::thread([] { EXPECT_TRUE(plat::lower_thread_priority()); }).join();
    EXPECT_EQ(getpriority(PRIO_PROCESS, 0), before);
}

}  // namespace
