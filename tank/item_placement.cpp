// Where an item added to the tank stands, and the clock an addition sets.
#include <algorithm>

#include "model/world.h"
#include "tank/item_adding.h"
#include "toolbox/clock.h"
#include "toolbox/draw/geometry.h"
#include "toolbox/random.h"

using model::world;
using toolbox::Equal_Rect;
using toolbox::Get_Current_Seconds;
using toolbox::Ranged_Random;
using toolbox::Rect16;
using toolbox::Union_Rect;

namespace tank {

namespace {

constexpr i16 kMargin = 15;
constexpr i16 kNewItemDepthLow = 390;
constexpr i16 kNewItemDepthHigh = 400;

}  // namespace

void Set_Clock_To_Now() {
    u32& clock = world().aquarium.clock;
    clock = std::max(clock, Get_Current_Seconds());
}

Standing_Place New_Standing_Place(const Rect16& size) {
    const Rect16 tank = world().aquarium.tank_rect;
    const auto high = static_cast<i16>(tank.right - kMargin - size.right);
    // A picture too wide for both margins would make the random range run backwards.
    const i16 left = high < kMargin ? std::max(tank.left, static_cast<i16>(tank.right - size.right))
                                    : Ranged_Random(kMargin, high);
    return {left, static_cast<i16>(tank.bottom - size.bottom),
            Ranged_Random(kNewItemDepthLow, kNewItemDepthHigh)};
}

bool Fits_Tank(const Rect16& size) {
    const Rect16 tank = world().aquarium.tank_rect;
    Rect16 both{};
    Union_Rect(&size, &tank, &both);
    return Equal_Rect(&both, &tank) != 0;
}

}  // namespace tank
