// Figures that hold over whole shares of the remap family: which colours they list and how widely,
// and where their tables open and end.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "tests/genetics/remap_figures.h"
#include "tests/genetics/remap_fixture.h"

namespace remap_test {
namespace {

const std::vector<int>& share_ids(const std::string& name) {
    for (const Share_Figure& s : share_figures())
        if (s.name == name) return s.ids;
    ADD_FAILURE() << "no share " << name;
    static const std::vector<int> none;
    return none;
}

// How many of `ids` list each index.
std::map<int, int> listings(const std::vector<int>& ids) {
    std::map<int, int> count;
    for (int id : ids)
        if (const Pairs* t = table(id))
            for (auto [i, n] : *t) ++count[i];
    return count;
}

// The colours the pattern art is built on: the cube colours whose blue level is FF, 99 or 33 and
// whose red level is above their green level, ten further cube colours, and sixteen ramp colours
// with black.
std::set<int> key_colours() {
    std::set<int> keys;
    for (int i = 0; i < 215; ++i) {
        const int red = i / 36, green = i / 6 % 6, blue = i % 6;  // 0 is FF, 5 is 00
        if (blue % 2 == 0 && red < green) keys.insert(i);
    }
    // CCCC99 999999 999933 666699 666633 336633 333399 333333 003333 000033
    for (int i : {44, 86, 88, 128, 130, 166, 170, 172, 208, 214}) keys.insert(i);
    for (int i : index_list("216 218 220 222 224 232 234 240 242 244 246 248 250 252 254 255"))
        keys.insert(i);
    return keys;
}

TEST(RemapShares, KeyColoursAreListedWidelyAndTheOthersSparingly) {
    const std::set<int> keys = key_colours();
    ASSERT_EQ(keys.size(), 71u);
    const auto in_family = listings(family_ids());
    const auto in_first = listings(share_ids("first share"));
    for (auto [i, n] : in_family) {
        const int first = in_first.count(i) ? in_first.at(i) : 0;
        if (keys.count(i)) {
            EXPECT_GE(n, 532) << i;
            EXPECT_GE(first, 99) << i;
        } else {
            EXPECT_LE(n, 392) << i;
            EXPECT_LE(first, 66) << i;
        }
    }
    for (int k : keys) EXPECT_TRUE(in_family.count(k)) << k;
}

// Where the tables of a share open and end: the lowest and highest first and last listed index,
// and for the middle share the only first and last indices there are and how often the
// commonest occurs.
TEST(RemapShares, TablesOpenAndEndWithinTheirShareBounds) {
    const struct {
        const char* share;
        int first_low, first_high, last_low, last_high;
    } bounds[] = {
        {"first share", 1, 16, 176, 255},
        {"third quarter", 1, 22, 216, 255},
    };
    for (const auto& b : bounds)
        for (int id : share_ids(b.share)) {
            const Pairs& t = *table(id);
            EXPECT_GE(t.begin()->first, b.first_low) << id;
            EXPECT_LE(t.begin()->first, b.first_high) << id;
            EXPECT_GE(t.rbegin()->first, b.last_low) << id;
            EXPECT_LE(t.rbegin()->first, b.last_high) << id;
        }

    const std::set<int> firsts{1, 2, 3, 6, 7, 8, 9, 10, 12, 14, 15, 16};
    const std::set<int> lasts{216, 242, 250, 252, 254, 255};
    std::map<int, int> opening, ending;
    for (int id : share_ids("middle share")) {
        const Pairs& t = *table(id);
        ++opening[t.begin()->first];
        ++ending[t.rbegin()->first];
        EXPECT_TRUE(firsts.count(t.begin()->first)) << id;
        EXPECT_TRUE(lasts.count(t.rbegin()->first)) << id;
    }
    EXPECT_EQ(opening[6], 199);
    EXPECT_EQ(ending[255], 202);
}

// The middle share lists 149 different indices, and exactly five of them are listed by at least
// 335 of its 342 tables.
TEST(RemapShares, TheMiddleShareListsItsStatedSources) {
    const auto count = listings(share_ids("middle share"));
    EXPECT_EQ(count.size(), 149u);
    std::vector<int> widest;
    for (auto [i, n] : count)
        if (n >= 335) widest.push_back(i);
    EXPECT_EQ(widest, index_list("20 26 28 62 250"));
}

// How many different indices the family and the shares list. The third quarter lists only its
// reference indices (checked with the other statements), so its count makes it list every one.
TEST(RemapShares, SharesListTheirStatedNumberOfIndices) {
    EXPECT_EQ(listings(family_ids()).size(), 151u);
    EXPECT_EQ(listings(share_ids("first share")).size(), 148u);
    EXPECT_EQ(listings(share_ids("third quarter")).size(), 148u);
}

// 77 of the 80 further colours occur in the first share, and the key colours are the listed
// indices of 12,348 of its pairs.
TEST(RemapShares, TheFirstShareHoldsItsFurtherColoursAndKeyPairs) {
    const std::set<int> keys = key_colours();
    int further = 0, key_pairs = 0;
    for (auto [i, n] : listings(share_ids("first share"))) {
        if (keys.count(i))
            key_pairs += n;
        else
            ++further;
    }
    EXPECT_EQ(further, 77);
    EXPECT_EQ(key_pairs, 12348);
}

// 129 tables of the third quarter list odd indices other than black; the others only even ones
// and black.
TEST(RemapShares, TheThirdQuarterHasItsTablesWithOddSources) {
    int with_odd = 0;
    for (int id : share_ids("third quarter")) {
        const Pairs& t = *table(id);
        with_odd += std::any_of(t.begin(), t.end(),
                                [](auto p) { return p.first % 2 == 1 && p.first != 255; });
    }
    EXPECT_EQ(with_odd, 129);
}

// 17,831 of the last quarter's 19,425 pairs list an even index, and no odd index other than black
// is listed by more than 73 of its tables.
TEST(RemapShares, TheLastQuarterListsMostlyEvenIndices) {
    int even = 0;
    for (auto [i, n] : listings(share_ids("last quarter"))) {
        if (i % 2 == 0) {
            even += n;
        } else if (i != 255) {
            EXPECT_LE(n, 73) << i;
        }
    }
    EXPECT_EQ(even, 17831);
}

}  // namespace
}  // namespace remap_test
