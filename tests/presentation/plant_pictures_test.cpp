// Plant size variants: the default tables, building a type's variants and the records kept in
// the aquarium file.
#include "presentation/plant_pictures.h"

#include "model/aquarium_file_source.h"
#include "model/lifecycle.h"
#include "presentation/tank_file.h"
#include "tests/common/aquarium_file_in.h"
#include "tests/presentation/presentation_fixture.h"
#include "toolbox/res/res_access.h"

using namespace model;
using namespace toolbox;

using namespace presentation;

namespace {

using namespace presentation_test;

// The tank file opened last, kept at namespace scope because the source object built from it in
// open_tank is a static that outlives each fixture.
i16 g_tank = -1;

// Fixture for building a type's variants against a tank file made by the test. The helpers read
// back what the writers left there by resource type and id, so a test can compare the list in
// memory with the stored records.
class PlantPictures : public PresentationTest {
  protected:
    // A tank file holding the plant picture 'PLPC' `code` (60 x 150) and `extra` entries; it is
    // the file the writers write into. Returns its path.
    std::string open_tank(i16 code, std::vector<rez::Entry> extra = {}) {
        // `extra` is taken by value, so adding the picture leaves the caller's entries alone. No
        // default size checked here is 60 by 150, so a variant of that size must have kept the
        // picture's own.
        extra.push_back(entry(
            "PLPC", code, picture_bytes(60, 150, [](int x, int) { return x < 30 ? 40 : 255; })));
        tank_ = open_file(extra, "tank");
        g_tank = tank_;
        // Constructed on the first call only; later calls set the same object again, after g_tank
        // has been given the new file.
        static AquariumFileIn source(g_tank);
        Set_Open_Aquarium_File_Source(&source);
        return dir_;
    }
    void TearDown() override {
        // Withdrawn before the base fixture tears down, so that no test starts with the source of
        // the one before it.
        Set_Open_Aquarium_File_Source(nullptr);
        PresentationTest::TearDown();
    }
    // The 8-byte 'PlPS' record of `id` in the tank file, as a rectangle (empty when missing).
    static Rect16 stored_size(i16 id) {
        Mem_Handle h = nullptr;
        if (Load_Cur_File_Res_By_Id(&h, Four_CC("PlPS"), id) != 0) return {};
        // The record is four little-endian 16-bit values in the order top, left, bottom, right.
        // They are copied out before the handle is released.
        const u8* p = *h;
        const Rect16 r{bytes::load_i16_le(p), bytes::load_i16_le(p + 2), bytes::load_i16_le(p + 4),
                       bytes::load_i16_le(p + 6)};
        Release_Res(h);
        return r;
    }
    static std::string name_of(i16 id, Res_Type type) {
        Mem_Handle h = nullptr;
        if (Load_Cur_File_Res_By_Id(&h, type, id) != 0) return {};
        // Room for a Pascal string's length byte and its longest text of 255 characters. A missing
        // resource and one without a name both give an empty string.
        u8 name[256] = {};
        Get_Res_Name(name, h);
        Release_Res(h);
        return std::string(reinterpret_cast<char*>(name + 1), name[0]);
    }
    static Rect16 size_of(const Picture_List& list, int i) {
        return list.entries[static_cast<size_t>(i)].picture->port_rect;
    }
    // Takes width before height, while Rect16 starts with top and left: rect(55, 27) is {0, 0, 27,
    // 55}.
    static Rect16 rect(i16 w, i16 h) { return {0, 0, h, w}; }
    static restest::PStr pname(const char* text) { return restest::PStr(text); }

    i16 tank_ = -1;
};

TEST_F(PlantPictures, DefaultTables_GiveCountsSizesAndShapes) {
    EXPECT_EQ(Plant_Class_For_Type(300), 4);
    for (i16 code : {600, 1600, 1800}) EXPECT_EQ(Plant_Class_For_Type(code), 3);
    for (i16 code : {200, 1100, 3800}) EXPECT_EQ(Plant_Class_For_Type(code), 2);
    for (i16 code : {1300, 3250, 6400, 4200}) EXPECT_EQ(Plant_Class_For_Type(code), 1);
    Rect16 r;
    Plant_Segment_Default_Size(800, 1, r);
    EXPECT_EQ(r, rect(55, 27));
    // Segments count from 0 and type 600 has three, so 3 is the first one past its table and gives
    // an empty rectangle.
    Plant_Segment_Default_Size(600, 3, r);
    EXPECT_EQ(r, Rect16{});
    EXPECT_EQ(Plant_Shape_For_Size(rect(288, 114)), 2);
    EXPECT_EQ(Plant_Shape_For_Size(rect(384, 152)), 3);
    EXPECT_EQ(Plant_Shape_For_Size(rect(67, 27)), 1);
    EXPECT_EQ(Plant_Shape_For_Size(rect(100, 100)), 0);
    // Height 124 - 10 = 114 and width 298 - 10 = 288, the size that gave shape 2 above.
    EXPECT_EQ(Plant_Shape_For_Size(Rect16{10, 10, 124, 298}), 2);  // the size, not the place
}

TEST_F(PlantPictures, FirstLoadOfType600_BuildsAndKeepsThreeVariants) {
    open_tank(600);
    const auto name = pname("Java Fern");
    Picture_List list;
    ASSERT_EQ(Build_Plant(600, Plant_Class_For_Type(600), Four_CC("PLPC"), list, name), 0);
    ASSERT_EQ(Write_Plant_Picture_Name_Res(600, 3, name), 0);
    ASSERT_EQ(list.count, 3);
    const Rect16 expected[] = {rect(121, 327), rect(131, 312), rect(112, 279)};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(size_of(list, i), expected[i]);
        EXPECT_EQ(stored_size(static_cast<i16>(600 + i)), expected[i]);
        EXPECT_EQ(name_of(static_cast<i16>(600 + i), Four_CC("PlPS")), "Java Fern");
    }
    // The centre is half the size, rounded down, with the vertical part first: 327 / 2 = 163 and
    // 121 / 2 = 60.
    EXPECT_EQ(list.entries[0].centre, (Point16{163, 60}));
    EXPECT_EQ(name_of(600, Four_CC("PTSN")), "Java Fern");
    snapshot(list.entries[0].picture.get(), "plant_600_variant_0");
    Free_Picture_List(list);

    // A later load finds the stored sizes; a stored size overrides the default.
    Mem_Handle h = nullptr;
    ASSERT_EQ(Load_Cur_File_Res_By_Id(&h, Four_CC("PlPS"), 601), 0);
    // Offsets 4 and 6 are bottom and right. With top and left at 0 the record becomes 40 wide and
    // 50 high, and id 601 is variant 1 of type 600.
    bytes::store_i16_le(*h + 4, 50);
    bytes::store_i16_le(*h + 6, 40);
    ASSERT_EQ(Mark_And_Write_Res(h), 0);
    Picture_List again;
    ASSERT_EQ(Build_Plant(600, 3, Four_CC("PLPC"), again, name), 0);
    EXPECT_EQ(size_of(again, 1), rect(40, 50));
    Free_Picture_List(again);
}

TEST_F(PlantPictures, VariantSizes_ByCaseOfTypeAndStoredRecords) {
    // Both records are bad by their bottom and right alone: zero for the empty one, 30000 each way
    // for the huge one.
    Bytes empty_size(8, 0), huge_size(8, 0);
    bytes::store_i16_le(huge_size.data() + 4, 30000);
    bytes::store_i16_le(huge_size.data() + 6, 30000);
    struct Case {
        const char* what;
        i16 code;
        const char* name;
        i16 count;
        std::vector<rez::Entry> stored;
        std::vector<Rect16> expected;
    };
    // The two cases of code 3200 differ only in the name, which therefore decides whose size is
    // taken. With count 0 the list gets four variants: 600 has defaults for the first three, and
    // the fourth falls back to the picture's 60 by 150.
    const std::vector<Case> cases = {
        {"BoiviniBIG takes 3250's size for every variant",
         3200,
         "BoiviniBIG",
         2,
         {},
         {rect(290, 565), rect(290, 565)}},
        {"another 3200 keeps its own sizes",
         3200,
         "Boivinianus",
         2,
         {},
         {rect(227, 370), rect(159, 259)}},
        {"a code without defaults keeps its picture's size",
         4200,
         "Cabomba",
         1,
         {},
         {rect(60, 150)}},
        {"count 0 is cut to four variants",
         600,
         "Java Fern",
         0,
         {},
         {rect(121, 327), rect(131, 312), rect(112, 279), rect(60, 150)}},
        {"an empty stored size is not used",
         600,
         "Java Fern",
         1,
         {entry("PlPS", 600, empty_size)},
         {rect(121, 327)}},
        {"an oversized stored size is not used",
         600,
         "Java Fern",
         1,
         {entry("PlPS", 600, huge_size)},
         {rect(121, 327)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open_tank(c.code, c.stored);
        Picture_List list;
        ASSERT_EQ(Build_Plant(c.code, c.count, Four_CC("PLPC"), list, pname(c.name)), 0);
        ASSERT_EQ(list.count, static_cast<i16>(c.expected.size()));
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(size_of(list, static_cast<int>(i)), c.expected[i]) << "variant " << i;
        // A rejected record is passed over, not repaired: the default size goes to the variant in
        // memory, while the file keeps the bytes the case put there.
        if (!c.stored.empty()) {
            // The stored record stays as it was.
            EXPECT_EQ(stored_size(c.code),
                      (Rect16{0, 0, bytes::load_i16_le(c.stored[0].data.data() + 4),
                              bytes::load_i16_le(c.stored[0].data.data() + 6)}));
        }
        Free_Picture_List(list);
        // open_tank does not close the file before it, and three cases use code 600, so each case
        // closes its own tank before the next brings the same ids.
        Close_Res_File(tank_);
    }
}

TEST_F(PlantPictures, Failures_LeaveAnEmptyList) {
    open_tank(600);
    // Counted once the tank is open, so the final comparison covers only what the failing builds
    // allocate.
    const size_t before = live_blocks();
    Picture_List list;
    EXPECT_EQ(Build_Plant(600, -1, Four_CC("PLPC"), list, pname("x")), kErrNoPlantVariant);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(Build_Plant(700, 2, Four_CC("PLPC"), list, pname("x")), 3);  // no picture
    EXPECT_EQ(list.count, 0);
    // The picture and the count are good this time, so it is keeping the sizes that fails. The
    // list must still end with no count and no picture in its first entry.
    Set_Open_Aquarium_File_Source(nullptr);  // nowhere to keep the sizes
    EXPECT_NE(Build_Plant(600, 2, Four_CC("PLPC"), list, pname("x")), 0);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.entries[0].picture, nullptr);
    EXPECT_EQ(live_blocks(), before);
}

TEST_F(PlantPictures, Writers_KeepOriginsAndImportedSegments) {
    // An imported type 900 with two plants 'PlPI' 128 and 129 holding their rectangles.
    auto plant = [](i16 w, i16 h) {
        // The rectangle starts at byte 256, so bottom is at 260 and right at 262; the bytes around
        // it stay zero.
        Bytes b(270, 0);
        bytes::store_i16_le(b.data() + 256 + 4, h);
        bytes::store_i16_le(b.data() + 256 + 6, w);
        return b;
    };
    open_tank(900, {entry("PlPI", 128, plant(219, 60), "Dwarf A"),
                    entry("PlPI", 129, plant(175, 48), "Dwarf B")});
    ASSERT_EQ(Write_Plant_Origin_Res(1, 300), 0);
    Mem_Handle h = nullptr;
    ASSERT_EQ(Load_Cur_File_Res_By_Id(&h, Four_CC("PlPO"), 300), 0);
    EXPECT_EQ(bytes::load_u16_le(*h), 1);
    Release_Res(h);

    ASSERT_EQ(Load_Cur_File_Res_By_Id(&h, Four_CC("PlPI"), 129), 0);
    // One call writes both records: given the last plant, 129, and the count 2, it stores 128's
    // rectangle and name under 900 and 129's rectangle under 901.
    ASSERT_EQ(Write_Plant_Segment_Res(900, 129, 2, h), 0);
    Release_Res(h);
    EXPECT_EQ(stored_size(901), rect(175, 48));
    EXPECT_EQ(stored_size(900), rect(219, 60));
    EXPECT_EQ(name_of(900, Four_CC("PlPS")), "Dwarf A");
    EXPECT_EQ(Write_Plant_Segment_Res(900, 129, 0, h), 0);
}

}  // namespace
