// The layout editor's engine-wide marks: removing the tank's own gravel marks it once and for all,
// and from then on the release of every drag of a gravel of the tank's own marks the backdrop
// pictures stale, in later openings of the editor too; a tank without gravel of its own marks
// nothing.
#include "engine/lumarind_api.h"
#include "host_fixture.h"
#include "presentation/layout_editor.h"

using lumarind_api::HOST_MSG_LAYOUT_DROP;
using lumarind_api::kLayoutClose;
using lumarind_api::kLayoutDeleteDropped;

using namespace presentation;

namespace {

using host_test::HostFixture;

class LayoutMarks : public HostFixture {
  protected:
    void SetUp() override {
        HostFixture::SetUp();
        layout_marks() = {};
        handlers[HOST_MSG_LAYOUT_DROP] = [this](uintptr_t, intptr_t) -> intptr_t {
            if (drop_on_bin) TankLayout(0, picture, kLayoutDeleteDropped);
            return 0;
        };
    }
    void TearDown() override {
        TankLayout(0, picture, kLayoutClose);
        layout_marks() = {};
        HostFixture::TearDown();
    }

    // An editor whose gravel (the tank's own when `own`) is being dragged, let go over the bin or
    // elsewhere.
    void release_gravel_drag(bool own) {
        Layout_Editor& ed = layout_editor();
        ed.gravel.present = own ? 1 : 0;
        Layout_Mouse& m = ed.mouse;
        m.drag_state = 1;
        m.phase = kPhaseMoving;
        m.target = kTargetGravel;
        m.slop = {0, 0, 181, 385};
        LayoutWndProc(tank, plat::kMsgLeftButtonUp, 0, plat::point_lparam(100, 60));
        ASSERT_EQ(m.drag_state, 0) << "the drag ended";
    }

    bool drop_on_bin = false;
};

TEST_F(LayoutMarks, GravelRemovedOnce_MarksTheBackdropPicturesStaleAtLaterGravelReleases) {
    // Before any removal a gravel drag marks nothing.
    release_gravel_drag(true);
    EXPECT_EQ(layout_marks().Gravel_Removed_Once, 0);
    EXPECT_EQ(layout_marks().Backdrop_Pictures_Stale, 0u);

    drop_on_bin = true;
    release_gravel_drag(true);
    EXPECT_EQ(layout_editor().gravel.removed, 1);
    EXPECT_EQ(layout_marks().Gravel_Removed_Once, 1);
    EXPECT_EQ(layout_marks().Backdrop_Pictures_Stale, 1u);

    // The editor closes (nothing applied) and opens again on the gravel still in the tank: its
    // drag, released anywhere, answers the earlier removal.
    TankLayout(0, picture, kLayoutClose);
    EXPECT_EQ(layout_marks().Gravel_Removed_Once, 1) << "closing keeps the marks";
    layout_marks().Backdrop_Pictures_Stale = 0;
    drop_on_bin = false;
    release_gravel_drag(true);
    EXPECT_EQ(layout_editor().gravel.removed, 0);
    EXPECT_EQ(layout_marks().Backdrop_Pictures_Stale, 1u);

    // Only the default gravel: no gravel drag answers.
    TankLayout(0, picture, kLayoutClose);
    layout_marks().Backdrop_Pictures_Stale = 0;
    release_gravel_drag(false);
    EXPECT_EQ(layout_marks().Backdrop_Pictures_Stale, 0u);
}

}  // namespace
