// The family-tree window in the engine's own process: an open that cannot draw a tree (no
// ledgers here) or finds no memory for the window's view is refused and leaves no window behind
// and no memory held.
#include <vector>

#include "engine/lumarind_api.h"
#include "host_fixture.h"
#include "toolbox/memory.h"

using lumarind_api::kTreeOpen;

namespace {

using host_test::HostFixture;

class FamilyTreeWindow : public HostFixture {};

TEST_F(FamilyTreeWindow, AnOpenRefused_LeavesNoWindowAndNoMemoryHeld) {
    // Memory running out at each allocation of the open in turn; the last run has all it asks
    // for and finds no tree to show.
    for (long after = 0;; ++after) {
        SCOPED_TRACE(testing::Message() << "allocation " << after);
        ASSERT_LT(after, 20000);
        const size_t blocks = toolbox::pool().live_blocks();
        toolbox::pool().fail_after(after);
        EXPECT_EQ(FamilyTree(0, picture, kTreeOpen, 0), 0u);
        const bool failed = !toolbox::pool().failure_pending();
        toolbox::pool().fail_after(-1);
        EXPECT_EQ(plat::children_of(picture), std::vector<plat::Window>{tank});
        EXPECT_EQ(toolbox::pool().live_blocks(), blocks);
        if (!failed) break;  // the open made every allocation
    }
}

}  // namespace
