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
    const struct {
        const char* what;
        long fail_after;
    } cases[] = {
        {"no tree to show", -1},
        {"no memory for the window's view", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t blocks = toolbox::pool().live_blocks();
        toolbox::pool().fail_after(c.fail_after);
        EXPECT_EQ(FamilyTree(0, picture, kTreeOpen, 0), 0u);
        toolbox::pool().fail_after(-1);
        EXPECT_EQ(plat::children_of(picture), std::vector<plat::Window>{tank});
        EXPECT_EQ(toolbox::pool().live_blocks(), blocks);
    }
}

}  // namespace
