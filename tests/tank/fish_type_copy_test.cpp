// A fish type's family copied into an item file: what goes along, what may be missing, and that a
// failed copy leaves nothing of the family behind.
#include "tank/fish_type_copy.h"

#include "model/aquarium_file_source.h"
#include "tests/common/aquarium_file_in.h"
#include "tests/presentation/presentation_fixture.h"
#include "toolbox/pstring.h"
#include "toolbox/res/picture.h"
#include "toolbox/res/res_access.h"

using toolbox::Copy_C_To_PString;
using toolbox::CurrentResFile;
using toolbox::Four_CC;
using toolbox::Is_Picture_Res_Type;
using toolbox::kMsgResMissing;
using toolbox::kPStringBufferSize;
using toolbox::Res_Exists_In_Cur_File;
using toolbox::Res_Type;

using namespace model;

using namespace tank;

namespace {

using namespace presentation_test;

constexpr i16 kSpecies = 600;
// The members stored once under the species id.
constexpr Res_Type kSingles[] = {Four_CC("FsTH"), Four_CC("PrF#"), Four_CC("EGDP"),
                                 Four_CC("EGPC"), Four_CC("FADP"), Four_CC("FBDP"),
                                 Four_CC("FiVe"), Four_CC("EgTI")};

// The static file number connects the fixture to the aquarium source: each test calls
// open_aquarium first, then copies into a second, empty item file and asks that file what arrived.
class FishTypeCopy : public PresentationTest {
  protected:
    void SetUp() override {
        PresentationTest::SetUp();
        // Constructed once, in the first SetUp, while aquarium is still -1; later tests register
        // the same object again.
        static AquariumFileIn source(aquarium);
        Set_Open_Aquarium_File_Source(&source);
    }
    void TearDown() override {
        Set_Open_Aquarium_File_Source(nullptr);
        // The number is static and would otherwise carry over into the next test, which starts
        // with no aquarium open.
        aquarium = -1;
        PresentationTest::TearDown();
    }
    // The aquarium file with species 600 named "Guppy" and two egg stages; `without` is left out.
    void open_aquarium(Res_Type without = 0) {
        Bytes info(210, 0);
        // The species id sits at byte 164, low byte first: 600 is 0x0258, stored as 58 02. It
        // equals the id the record itself is added under.
        bytes::store_u16_le(info.data() + 164, kSpecies);
        std::vector<rez::Entry> entries{entry("LMCh", 128, {1, 0})};
        auto add = [&](Res_Type type, i32 id, Bytes data = {}, std::string name = {}) {
            // Empty data means a default: a small grey picture for picture types, two zero bytes
            // for the rest.
            if (data.empty())
                data = Is_Picture_Res_Type(type) ? grey_picture(2, 2, 7) : Bytes{0, 0};
            // The default 0 matches none of the types added here, so nothing is left out. LMCh is
            // placed in the list directly and cannot be omitted.
            if (type != without) {
                // The type is a number here, so the entry is made with a blank one that the next
                // line replaces.
                rez::Entry e = entry("    ", id, std::move(data), std::move(name));
                e.type = type;
                entries.push_back(std::move(e));
            }
        };
        add(Four_CC("FsTI"), kSpecies, info, "Guppy");
        for (Res_Type t : kSingles) add(t, kSpecies);
        add(Four_CC("AMV#"),
            kSpecies);  // its second table is missing: a range copies what is there
        add(Four_CC("ELRA"), kSpecies + 2);
        add(Four_CC("FsT3"), kSpecies);
        // kSingles already added EGPC 600; this adds 601, 602 and 603.
        for (i16 stage = 1; stage <= 3; ++stage)
            add(Four_CC("EGPC"), kSpecies + stage);  // 3: beyond
        add(Four_CC("FsTI"), 700);                   // another species
        aquarium = open_file(entries, "aquarium");
    }
    bool in(i16 file, Res_Type type, i16 id) {
        const CurrentResFile current(file);
        return Res_Exists_In_Cur_File(id, type) != 0;
    }
    // The buffer is returned by value, so name(...).data() is valid only until the end of the
    // calling statement.
    static std::array<u8, kPStringBufferSize> name(const char* text) {
        std::array<u8, kPStringBufferSize> out{};
        Copy_C_To_PString(text, out.data());
        return out;
    }
    static inline i16 aquarium = -1;
};

TEST_F(FishTypeCopy, TheFamilyGoesAlongWithItsEggStagesAndTheStamp) {
    open_aquarium();
    const i16 item = open_file({}, "item");
    ASSERT_EQ(Copy_Fish_Type_Res(name("Guppy").data(), item, 2), 0);
    for (Res_Type t : kSingles) EXPECT_TRUE(in(item, t, kSpecies)) << t;
    for (Res_Type t : {Four_CC("FsTI"), Four_CC("AMV#"), Four_CC("FsT3")})
        EXPECT_TRUE(in(item, t, kSpecies)) << t;
    EXPECT_TRUE(in(item, Four_CC("LMCh"), 128));
    EXPECT_TRUE(in(item, Four_CC("ELRA"), kSpecies + 2));
    EXPECT_TRUE(in(item, Four_CC("EGPC"), kSpecies + 1));
    EXPECT_TRUE(in(item, Four_CC("EGPC"), kSpecies + 2));
    // The aquarium does hold 603, so its absence shows that the copy stopped at the stage count of
    // 2.
    EXPECT_FALSE(in(item, Four_CC("EGPC"), kSpecies + 3));
    EXPECT_FALSE(in(item, Four_CC("FsTI"), 700));
}

TEST_F(FishTypeCopy, AMissingRequiredMember_LeavesNothingOfTheFamily) {
    open_aquarium(Four_CC("FiVe"));
    const i16 item = open_file({}, "item");
    EXPECT_EQ(Copy_Fish_Type_Res(name("Guppy").data(), item, 2), kMsgResMissing);
    for (Res_Type t : kSingles) EXPECT_FALSE(in(item, t, kSpecies)) << t;
    for (Res_Type t : {Four_CC("FsTI"), Four_CC("AMV#"), Four_CC("FsT3")})
        EXPECT_FALSE(in(item, t, kSpecies)) << t;
    EXPECT_FALSE(in(item, Four_CC("ELRA"), kSpecies + 2));

    // No resource in this aquarium is named Molly; an unknown name gives the same code as a
    // missing member.
    EXPECT_EQ(Copy_Fish_Type_Res(name("Molly").data(), item, 2), kMsgResMissing);
}

}  // namespace
