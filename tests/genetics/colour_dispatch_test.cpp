// The colour-variant dispatch: which numbers name a table, and the pixels a sprite draw writes
// through it.
#include <gtest/gtest.h>

#include "genetics/colour_variants.h"
#include "genetics/remap/remap_tables.h"
#include "genetics/remap/remap_variants.h"
#include "tests/presentation/presentation_fixture.h"
#include "toolbox/draw/sprite.h"

using namespace genetics;
using namespace toolbox;

namespace {

TEST(ColourDispatch, OnlyVariantIdsNameATable) {
    for (i16 none : {-1, -2, -32768, 84, 86, 189, 1080, 2500, 3069, 3530, 32767})
        EXPECT_EQ(Colour_Variant_Table(none), nullptr) << none;
    // Every generated table is reached by its id and applies its routine to each index; no
    // table changes white (Mac index 0), the transparent colour.
    ASSERT_FALSE(Remap_Tables().empty());
    for (const Remap_Table_Entry& e : Remap_Tables()) {
        const u8* table = Colour_Variant_Table(e.variant_id);
        ASSERT_NE(table, nullptr) << e.variant_id;
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(table[i], e.routine(static_cast<u8>(i))) << e.variant_id << " at " << i;
        EXPECT_EQ(table[0], 0) << e.variant_id;
    }
}

class ColourDispatchDraw : public presentation_test::PresentationTest {
  protected:
    void SetUp() override {
        PresentationTest::SetUp();
        Set_Colour_Variant_Tables(&Genetics_Colour_Variant_Tables());
        const Rect16 bounds{0, 0, 1, 4};
        New_Offscreen(&tank_, 8, &bounds);
        Attach_Port_To_Dib(tank_);
    }
    void TearDown() override {
        Set_Colour_Variant_Tables(nullptr);
        Set_Port(nullptr);
        Dispose_Offscreen(tank_);
        PresentationTest::TearDown();
    }
    // Fills the tank with `background`, draws the one-row sprite of `pixels` at full size in
    // `variant`, and gives the tank's row.
    std::vector<u8> draw(const std::vector<u8>& pixels, u8 background, i16 variant) {
        Surface_Fill(background);
        presentation_test::Bytes stream;
        presentation_test::put16(stream, static_cast<i32>(pixels.size()));
        stream.insert(stream.end(), pixels.begin(), pixels.end());
        presentation_test::put16(stream, 0);
        Packed_Sprite sprite{{0, 0, 1, static_cast<i16>(pixels.size())},
                             0,
                             New_Handle(static_cast<i32>(stream.size())),
                             static_cast<u32>(stream.size())};
        std::copy(stream.begin(), stream.end(), *sprite.stream);
        const Rect16 at{0, 0, 1, static_cast<i16>(pixels.size())};
        Draw_Sprite_Scaled(variant, &at, sprite, tank_);
        Dispose_Handle(sprite.stream);
        std::vector<u8> row;
        const plat::Surface s = Pixel_Map_Surface(*Port_Pixel_Map(tank_));
        for (int x = 0; x < 4; ++x) row.push_back(s.at(x, 0));
        return row;
    }
    void Surface_Fill(u8 colour) {
        plat::Surface s = Pixel_Map_Surface(*Port_Pixel_Map(tank_));
        for (int x = 0; x < 4; ++x) s.at(x, 0) = colour;
    }
    Offscreen_Port* tank_ = nullptr;
};

TEST_F(ColourDispatchDraw, VariantPixelsGoThroughTheirTableAndBack) {
    const u8* to_engine = Get_Mac_To_System_Map();
    const u8 transparent = Get_Transparent_Index();
    // Table 2519 turns Mac index 2 (FFFF99) into 17 (FF9900); find an index it leaves alone.
    ASSERT_EQ(Remap_Variant_2519(2), 17);
    u8 unlisted = 1;
    while (Remap_Variant_2519(unlisted) != unlisted) ++unlisted;
    const u8 background = to_engine[255];
    const std::vector<u8> sprite{to_engine[2], transparent, to_engine[unlisted], to_engine[2]};

    struct Case {
        const char* what;
        i16 variant;
        std::vector<u8> row;
    } cases[] = {
        {"variant 2519", 2519, {to_engine[17], background, to_engine[unlisted], to_engine[17]}},
        {"no variant", -1, {to_engine[2], background, to_engine[unlisted], to_engine[2]}},
        {"a number that is no variant id",
         1080,
         {to_engine[2], background, to_engine[unlisted], to_engine[2]}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(draw(sprite, background, c.variant), c.row) << c.what;
        EXPECT_EQ(Get_Colour_Variant(), -1) << c.what;
    }
}

}  // namespace
