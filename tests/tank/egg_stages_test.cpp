// A species' clutch picture stages read from its 'EgTI': the count bounds what is taken, and
// species 10400 has built-in stages.
#include <gtest/gtest.h>

#include <vector>

#include "model/item_records.h"
#include "simulation/breeding/egg_stages.h"
#include "tank/aquarium_state.h"
#include "tests/tank/open_tank_fixture.h"
#include "toolbox/res/res_file.h"

using toolbox::CurrentResFile;
using toolbox::Four_CC;
using toolbox::Update_Res_File;

using namespace sim;

using namespace model;

using namespace tank;

namespace {

class EggStagesTest : public OpenTankTest {};

// Packs each value as two bytes, low byte first, the order in which these tests store 'EgTI'
// words: 12 becomes 0C 00 and -1 becomes FF FF.
std::vector<u8> words(const std::vector<i16>& values) {
    std::vector<u8> bytes;
    for (i16 v : values) {
        bytes.push_back(static_cast<u8>(v & 0xFF));
        bytes.push_back(static_cast<u8>((v >> 8) & 0xFF));
    }
    return bytes;
}

TEST_F(EggStagesTest, StoredThresholds_AreTakenUpToTheirCountAndTen) {
    struct Case {
        const char* what;
        u16 species;
        // The first word is the count, the words after it are the days, so {2, 2, 5} is two stages
        // at days 2 and 5. A count of 12 is cut to ten, and a count of 5 with two words behind it
        // yields those two.
        std::vector<i16> stored;  // empty: no 'EgTI'
        std::vector<i16> days;
    };
    const std::vector<Case> cases = {
        {"two stages", 1400, {2, 2, 5}, {2, 5}},
        {"twelve stages",
         1500,
         {12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"count beyond the data", 1600, {5, 3, 4}, {3, 4}},
        {"negative count", 1700, {-1, 3}, {}},
        {"species 10400 without a list", 10400, {}, {3, 6}},
        {"other species without a list", 1800, {}, {7}},
    };
    {
        CurrentResFile current(Aquarium_File());
        for (const Case& c : cases) {
            if (!c.stored.empty())
                add(Four_CC("EgTI"), static_cast<i16>(c.species), "", words(c.stored));
        }
        ASSERT_EQ(Update_Res_File(Aquarium_File()), 1);
    }
    for (const Case& c : cases) {
        Species_Record species;
        Init_Species_Record(species);
        species.id = c.species;
        // The preset tells two outcomes apart: a missing list leaves {7} in place, while a
        // negative count must empty it.
        species.egg_stage_days = {7};  // what a species without a list keeps
        species.egg_stages = 1;
        Load_Egg_Types(species);
        EXPECT_EQ(species.egg_stage_days, c.days) << c.what;
        // The stage count has to follow the days actually taken, not the stored count: for {5, 3,
        // 4} it is 2.
        EXPECT_EQ(species.egg_stages, static_cast<i16>(c.days.size())) << c.what;
    }
}

}  // namespace
