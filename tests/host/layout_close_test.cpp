// The layout editor while the worker is parked in a send (the write lock is not granted then):
// applying is refused, closing still frees the editor's model, and an open of the editor or of a
// family tree is refused without leaving a window behind.
#include <atomic>
#include <vector>

#include "engine/lumarind_api.h"
#include "host_fixture.h"
#include "presentation/layout_editor.h"

using lumarind_api::HOST_MSG_NAME_FISH;
using lumarind_api::kLayoutApply;
using lumarind_api::kLayoutClose;
using lumarind_api::kLayoutOpen;
using lumarind_api::kTreeOpen;

using host::Send_Host_Message;

using namespace model;

using namespace presentation;

namespace {

using host_test::HostFixture;

// Both tests follow one path: the worker's first tick sends a message to the picture window, and
// that message's handler makes the API calls while the sender is still waiting for its answer. The
// handler only records results; the checks follow once the pump has seen it finish.
class LayoutEditorClose : public HostFixture {};

TEST_F(LayoutEditorClose, WorkerParkedInSend_ApplyRefusedCloseStillFreesTheModel) {
    Layout_Editor& editor = layout_editor();
    // The model is filled by hand, with no editor opened, so that the close has three items and
    // two nonzero fields to clear.
    editor.items.resize(3);
    editor.active_count = 3;
    editor.delete_request = 1;
    std::atomic<bool> sent{false};
    steps.on_tick = [&] {
        // exchange returns the earlier value, so the first tick alone sends and later ticks pass
        // straight through.
        if (!sent.exchange(true)) Send_Host_Message(picture, HOST_MSG_NAME_FISH, 0, 0);
    };
    // Each result starts at a value its check rejects, so a call that never ran cannot pass.
    i32 write_result = -1;
    u32 apply_result = 99;
    u32 close_result = 0;
    size_t items_left = 99;
    std::atomic<bool> handled{false};
    handlers[HOST_MSG_NAME_FISH] = [&](uintptr_t, intptr_t) -> intptr_t {
        write_result = LMGetSignalObject();
        // A lock that was granted after all is given back, so that it does not affect the two
        // calls below.
        if (write_result == 1) LMReleaseSignalObject();
        apply_result = TankLayout(0, picture, kLayoutApply);
        close_result = TankLayout(0, picture, kLayoutClose);
        // Counted before the handler answers, so the items must go while the worker still waits.
        items_left = layout_editor().items.size();
        // Set last, because the pump stops on this flag and the results must be written by then.
        handled.store(true);
        return 1;
    };
    engine.start_worker();
    ASSERT_TRUE(pump_until([&] { return handled.load(); }));
    EXPECT_EQ(write_result, 0) << "the worker keeps the write lock while it waits";
    EXPECT_EQ(apply_result, 0u);
    EXPECT_EQ(close_result, 1u);
    EXPECT_EQ(items_left, 0u);
    EXPECT_EQ(layout_editor().active_count, 0);
    EXPECT_EQ(layout_editor().delete_request, 0);
}

TEST_F(LayoutEditorClose, WorkerParkedInSend_OpenRefusedAndNoWindowLeft) {
    std::atomic<bool> sent{false};
    steps.on_tick = [&] {
        if (!sent.exchange(true)) Send_Host_Message(picture, HOST_MSG_NAME_FISH, 0, 0);
    };
    u32 open_result = 99;
    u32 tree_result = 99;
    std::vector<plat::Window> windows;
    std::atomic<bool> handled{false};
    handlers[HOST_MSG_NAME_FISH] = [&](uintptr_t, intptr_t) -> intptr_t {
        open_result = TankLayout(0, picture, kLayoutOpen);
        tree_result = FamilyTree(0, picture, kTreeOpen, 0);
        // Listed inside the handler, right after both refusals, so a window left by either would
        // show up here.
        windows = plat::children_of(picture);
        handled.store(true);
        return 1;
    };
    engine.start_worker();
    ASSERT_TRUE(pump_until([&] { return handled.load(); }));
    EXPECT_EQ(open_result, 0u);
    EXPECT_EQ(tree_result, 0u);
    EXPECT_EQ(windows, std::vector<plat::Window>{tank}) << "only the tank window is left";
    EXPECT_EQ(layout_editor().window, plat::kNoWindow);
    // The editor's model is shared by the tests, so it is closed even though the open was refused.
    TankLayout(0, picture, kLayoutClose);
}

}  // namespace
