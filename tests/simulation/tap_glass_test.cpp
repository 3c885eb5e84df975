// Tapping the glass: the sound by place, fish fleeing away from the tap, quick taps and stress.
#include <gtest/gtest.h>

#include "simulation/tap_glass.h"
#include "tests/simulation/food_fixture.h"

using namespace sim;

using namespace model;
using namespace toolbox;

namespace simtest {
namespace {

using TapGlass = FoodTank;

TEST_F(TapGlass, SoundByWhereTheTapLands) {
    // Tank 640 wide: the margin is trunc(640 x 0.15) = 96.
    struct Case {
        Point16 p;
        i16 sound;
    } cases[] = {{{200, 96}, kTapSoundSideGlass}, {{200, 97}, kTapSoundWater},
                 {{200, 543}, kTapSoundWater},    {{200, 544}, kTapSoundSideGlass},
                 {{95, 300}, kTapSoundTop},       {{96, 300}, kTapSoundWater},
                 {{20, 50}, kTapSoundSideGlass}};
    for (const Case& c : cases) EXPECT_EQ(Tap_Sound_Id(c.p), c.sound) << c.p.v << "," << c.p.h;
}

TEST_F(TapGlass, FishNearTheTapFleeAway_FarFishDoNot) {
    world().aquarium.speed = 0;  // no stress roll
    struct Case {
        Point16 fish;
        bool left, up;  // where its new target must lie, seen from the fish
    } cases[] = {{{200, 250}, true, true},
                 {{260, 350}, false, false},
                 {{150, 330}, false, true},
                 {{250, 260}, true, false}};
    u64 now = 1000;
    for (const Case& c : cases) {
        const i16 f = add_swimming_fish(c.fish);
        Scene_Object& o = object_of(f);
        o.mover = kMoverWandering;
        EXPECT_EQ(Tap_Glass({220, 300}, now += 10, false), kTapSoundWater);
        EXPECT_EQ(o.move_state, 1);
        EXPECT_EQ(o.need_move, 0);
        EXPECT_EQ(o.mover, kMoverFree) << "a wandering fish becomes free";
        EXPECT_TRUE(c.left ? o.target.h <= c.fish.h : o.target.h >= c.fish.h)
            << "horizontally away";
        EXPECT_TRUE(c.up ? o.target.v <= c.fish.v : o.target.v >= c.fish.v) << "vertically away";
        o.target = {1, 1};  // marks it for the next cases
    }
    const i16 far = add_swimming_fish({200, 500});
    object_of(far).target = {7, 7};
    Tap_Glass({220, 300}, now += 10, false);
    EXPECT_EQ(object_of(far).target, (Point16{7, 7}));
}

TEST_F(TapGlass, QuickSecondTap_GravelAndShownNames_StartleNobody) {
    world().aquarium.speed = 0;
    const i16 f = add_swimming_fish({200, 300});
    Scene_Object& o = object_of(f);
    Tap_Glass({200, 320}, 1000, false);
    o.target = {7, 7};
    Tap_Glass({200, 320}, 1003, false);
    EXPECT_EQ(o.target, (Point16{7, 7})) << "within 3 ticks of the last tap";
    EXPECT_EQ(Tap_Glass({470, 300}, 2000, false), kTapSoundGravel);
    EXPECT_EQ(o.target, (Point16{7, 7}));
    EXPECT_EQ(Tap_Glass({200, 320}, 3000, true), kTapSoundWater);
    EXPECT_EQ(o.target, (Point16{7, 7})) << "the names are shown";
}

// The gravel lies below its top line: a tap on the line is water and startles, one below is not.
TEST_F(TapGlass, TheGravelBeginsBelowItsTopLine) {
    world().aquarium.speed = 0;
    const i16 line = static_cast<i16>(world().aquarium.tank_rect.bottom - world().display.gravel.height);
    const i16 f = add_swimming_fish({static_cast<i16>(line - 40), 300});
    Scene_Object& o = object_of(f);
    u64 now = 1000;
    for (const auto& [v, sound] : {std::pair{line, kTapSoundWater}, {line + 1, kTapSoundGravel}}) {
        o.target = {7, 7};
        EXPECT_EQ(Tap_Glass({static_cast<i16>(v), 300}, now += 10, false), sound) << v;
        EXPECT_EQ(o.target != (Point16{7, 7}), sound == kTapSoundWater) << v;
    }
}

TEST_F(TapGlass, Stress_OnlyWhileTheSimulationRuns_QuickTapsOfTimidFishHurt) {
    const i16 f = add_swimming_fish({200, 300});
    fish(f).condition.courage = 0;
    fish(f).condition.health = 80;
    // Close, timid and quick: a chance of 100/15 + 100/15 + 100/20 = 18.3 in 400 per tap.
    world().aquarium.speed = 0;
    for (u64 i = 0; i < 400; ++i) Tap_Glass({200, 300}, 10000 + i, false);
    EXPECT_EQ(fish(f).condition.health, 80) << "paused: fish flee but are not stressed";
    world().aquarium.speed = 1;
    for (u64 i = 0; i < 400; ++i) Tap_Glass({200, 300}, 20000 + i, false);
    EXPECT_LT(fish(f).condition.health, 80);
}

}  // namespace
}  // namespace simtest
