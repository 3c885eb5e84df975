// The Macintosh palette the tables work in, and the exact conversion between it and the engine
// palette that the drawing layer holds.
#include <gtest/gtest.h>

#include <set>

#include "toolbox/draw/engine_palette.h"

using namespace toolbox;

namespace {

// Each cast keeps the lowest byte, so 0xFFCC99 splits into FF, CC and 99.
plat::Rgb hex(unsigned rgb) {
    return {static_cast<u8>(rgb >> 16), static_cast<u8>(rgb >> 8), static_cast<u8>(rgb)};
}

TEST(MacPalette, FollowsItsRule) {
    const auto mac = Make_Mac_Colour_Table();
    constexpr u8 kCube[6] = {0xFF, 0xCC, 0x99, 0x66, 0x33, 0x00};
    // Blue changes fastest, then green, then red: 43 gives 43 / 36 = 1, 43 / 6 % 6 = 1 and 43 % 6
    // = 1, so CCCCCC. The loop ends before the 216th combination, black, which sits at 255
    // instead.
    for (int i = 0; i < 215; ++i)
        EXPECT_EQ(mac[i], (plat::Rgb{kCube[i / 36], kCube[i / 6 % 6], kCube[i % 6]})) << i;
    constexpr u8 kRamp[10] = {0xEE, 0xDD, 0xBB, 0xAA, 0x88, 0x77, 0x55, 0x44, 0x22, 0x11};
    // Four ramps of ten follow the cube, in red, green, blue and grey; their steps leave out the
    // levels that the cube already has.
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(mac[215 + k], (plat::Rgb{kRamp[k], 0, 0}));
        EXPECT_EQ(mac[225 + k], (plat::Rgb{0, kRamp[k], 0}));
        EXPECT_EQ(mac[235 + k], (plat::Rgb{0, 0, kRamp[k]}));
        EXPECT_EQ(mac[245 + k], (plat::Rgb{kRamp[k], kRamp[k], kRamp[k]}));
    }
    const std::pair<int, unsigned> named[] = {
        {0, 0xFFFFFF},   {1, 0xFFFFCC},   {5, 0xFFFF00},   {6, 0xFFCCFF},   {35, 0xFF0000},
        {36, 0xCCFFFF},  {43, 0xCCCCCC},  {129, 0x666666}, {172, 0x333333}, {180, 0x00FFFF},
        {185, 0x00FF00}, {210, 0x0000FF}, {214, 0x000033}, {215, 0xEE0000}, {224, 0x110000},
        {225, 0x00EE00}, {235, 0x0000EE}, {244, 0x000011}, {245, 0xEEEEEE}, {254, 0x111111},
        {255, 0x000000}};
    for (auto [i, rgb] : named) EXPECT_EQ(mac[i], hex(rgb)) << i;
}

TEST(MacPalette, EngineAndMacIndicesConvertExactlyBothWays) {
    Init_Drawing();
    const u8* mac_to_engine = Get_Mac_To_System_Map();
    const u8* engine_to_mac = Get_System_To_Mac_Map();
    // A null map ends the test here, before the loops read through it.
    ASSERT_NE(mac_to_engine, nullptr);
    ASSERT_NE(engine_to_mac, nullptr);
    const auto mac = Make_Mac_Colour_Table();
    const auto& engine = Engine_Colours();
    std::set<int> hit;
    for (int m = 0; m < 256; ++m) {
        EXPECT_EQ(engine[mac_to_engine[m]], mac[m]) << m;
        EXPECT_EQ(engine_to_mac[mac_to_engine[m]], m) << m;
        hit.insert(mac_to_engine[m]);
    }
    EXPECT_EQ(hit.size(), 256u);  // one-to-one: every engine index is some Mac index
    // The way back, starting from the engine side, so that neither map can send two indices to
    // one.
    for (int e = 0; e < 256; ++e) EXPECT_EQ(mac_to_engine[engine_to_mac[e]], e) << e;
    Shutdown_Graphics();
}

}  // namespace
