// Swimming zones: built-in zones, sizes by the number of fish, the centre's depth band and
// free points inside an area.
#include <gtest/gtest.h>

#include "model/item_access.h"
#include "simulation/swim_bounds.h"
#include "simulation/swim_zones.h"
#include "tests/simulation/food_fixture.h"

using namespace sim;

using namespace model;
using namespace toolbox;

namespace simtest {
namespace {

using toolbox::random_draw_for;
using Zones = FoodTank;

// Checks swimming zones on the shared tank fixture, from the zone a species is read with to the
// point a fish finally gets. The middle tests put an empty Group_Area on the fixture's species by
// hand, and Set_Species_Zone, Adjust_Species_Zone and Choose_Species_Zone then work on that one
// shared record. Where a choice is random, the draws are scripted in the order the code takes
// them, so a changed order of draws fails too. The last test needs no zone and passes plain
// rectangles.
TEST_F(Zones, WithoutAZoneResource_FiveSpeciesHaveBuiltInZones) {
    Species_Record s200;
    s200.id = 200;
    EXPECT_NE(Read_FsT3(200, s200), 0) << "the load failure is the status";
    ASSERT_TRUE(s200.zone);
    EXPECT_EQ(s200.zone_flag, 1);
    EXPECT_EQ(s200.zone->spacing, 30);
    EXPECT_EQ(s200.zone->height_percent, 85);
    EXPECT_EQ(s200.zone->band_lower, 80);
    EXPECT_EQ(s200.zone->members, 0);
    EXPECT_EQ(s200.sprites.adult_swim_area, (SwimArea{20, 60, 20}));
    EXPECT_EQ(s200.sprites.adultSwimPerc, 80);

    Species_Record s1200;
    Read_FsT3(1200, s1200);
    ASSERT_TRUE(s1200.zone);
    EXPECT_EQ(s1200.zone->width_percent, 110);
    EXPECT_EQ(s1200.sprites.adultSwimPerc, 160);

    // Species 600 stands for those without a built-in zone: flag and zone both stay unset, and the
    // status is the only result.
    Species_Record other;
    EXPECT_EQ(Read_FsT3(600, other), 51);
    EXPECT_EQ(other.zone_flag, 0);
    EXPECT_FALSE(other.zone);
}

TEST_F(Zones, SizeByMembers_RootOfTheCountTimesTheSpacingFactor) {
    Species_Record& s = world().species[species];
    s.zone_flag = 1;
    s.zone = Group_Area{};
    s.zone->spacing = 20;
    Set_Species_Zone(species, {200, 300}, 0, 0);
    EXPECT_EQ(s.zone->rect, (Rect16{200, 300, 200, 300})) << "no members: size 0 at its centre";
    for (int i = 0; i < 4; ++i) Adjust_Species_Zone(species, 1);
    // trunc(2 x 80 x 40 / 50) = 128 wide, trunc(2 x 80 x 30 / 50) = 96 high (frame 40 x 30).
    EXPECT_EQ(s.zone->base_width, 128);
    EXPECT_EQ(s.zone->base_height, 96);
    // Half of each size on either side of the centre: 200 - 48 = 152 and 200 + 48 = 248 down, 300
    // - 64 = 236 and 300 + 64 = 364 across.
    EXPECT_EQ(s.zone->rect, (Rect16{152, 236, 248, 364}));
    Set_Species_Zone(species, {200, 300}, 2, 1);
    // 1.4 x 1.4 wide, 1.4 x 0.95 high, in single precision.
    EXPECT_EQ(s.zone->rect.right - s.zone->rect.left, 250);
    EXPECT_EQ(s.zone->rect.bottom - s.zone->rect.top, 126);
    // Six removals against four members, so the last two meet a count that is already 0.
    for (int i = 0; i < 6; ++i) Adjust_Species_Zone(species, -1);
    EXPECT_EQ(s.zone->members, 0) << "never below 0";
}

TEST_F(Zones, ChooseZone_EachWeightAgainstTheRollOnItsOwn) {
    Species_Record& s = world().species[species];
    s.zone_flag = 1;
    s.zone = Group_Area{};
    // The weights are not added up: a roll of 51 misses 50, then misses 30 as well, and falls to
    // the lowest band. With running sums it would land in the middle band, 50 to 80.
    s.sprites.adult_swim_area = {50, 30, 20};
    // The inset tank: 30..430 high (gravel 20); bands at 25 % and 90 %: 130 and 390.
    struct Case {
        i16 roll, lo, hi;
    } cases[] = {{1, 30, 130}, {50, 30, 130}, {51, 390, 430}, {100, 390, 430}};
    for (const Case& c : cases) {
        // The draws come as across, weight roll, then depth within the chosen band.
        toolbox::script_random({random_draw_for(100, 540, 300), random_draw_for(1, 100, c.roll),
                                random_draw_for(c.lo, c.hi, c.hi)});
        Choose_Species_Zone(species);
        EXPECT_EQ(s.zone->centre, (Point16{c.hi, 300})) << "roll " << c.roll;
    }
}

TEST_F(Zones, RandomFreePoint_InsideTheArea_OrTheTankCentreNearTheFish) {
    const i16 f = add_fish();
    const Rect16 area{100, 100, 150, 200};
    for (int i = 0; i < 50; ++i) {
        const Point16 p = Random_Free_Point(area, f, Rect16{0, 0, 480, 640}, {120, 150});
        EXPECT_GE(p.v, 100);
        EXPECT_LE(p.v, 150);
        EXPECT_GE(p.h, 100);
        EXPECT_LE(p.h, 200);
    }
    auto filter = std::make_shared<Offscreen_Port>();
    filter->port_rect = {0, 0, 300, 300};
    world().filter.working_picture = filter;
    // The filter picture covers the whole area, so no point in it is free. The centre is then
    // pulled toward the fish at (10, 900): 10 + 80 = 90 down and 900 - 400 = 500 across.
    const Point16 p = Random_Free_Point(area, f, Rect16{0, 0, 480, 640}, {10, 900});
    EXPECT_EQ(p, (Point16{90, 500})) << "centre (240, 320), within 80 and 400 of the fish";
}

}  // namespace
}  // namespace simtest
