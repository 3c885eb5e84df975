// Figures that hold over whole shares of the remap family: which colours they list and how widely,
// which pairs recur most, and where their tables open and end.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <utility>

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

// The further colours that the family lists besides the keys: 47 cube colours whose blue level is
// CC, 66 or 00, 25 cube colours whose blue level is FF, 99 or 33 and whose red level is not above
// their green level, and BB0000, 880000, 550000, 000055, EEEEEE, BBBBBB, 888888 and 555555.
TEST(RemapShares, TheFurtherColoursAreOfTheStatedKinds) {
    const std::set<int> keys = key_colours();
    int odd_blue = 0, even_blue = 0;  // the cube's blue level is FF, CC, ... 00 for i % 6 = 0 ... 5
    std::set<int> ramp;
    for (auto [i, n] : listings(family_ids())) {
        if (keys.count(i)) continue;
        if (i >= 215)
            ramp.insert(i);
        else if (i % 6 % 2 == 1)
            ++odd_blue;
        else
            ++even_blue;
    }
    EXPECT_EQ(odd_blue, 47);
    EXPECT_EQ(even_blue, 25);
    EXPECT_EQ(ramp, (std::set<int>{217, 219, 221, 241, 245, 247, 249, 251}));
}

// The first share's tables hold 68 pairs at the median.
TEST(RemapShares, TheFirstShareHasItsMedianSize) {
    std::vector<int> sizes;
    for (int id : share_ids("first share"))
        if (const Pairs* t = table(id)) sizes.push_back(static_cast<int>(t->size()));
    ASSERT_EQ(sizes.size(), 210u);
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes[104] + sizes[105], 2 * 68);
}

// The lightest keys FFCCFF (6) and DDDDDD (246) become EEEEEE (245) or FFFFCC (1) in more than
// two of every five tables that list them.
TEST(RemapShares, TheLightestKeysBecomeHighlights) {
    for (int key : {6, 246}) {
        int listing = 0, highlight = 0;
        for (const auto& [id, t] : family())
            if (auto it = t.find(key); it != t.end()) {
                ++listing;
                highlight += it->second == 245 || it->second == 1;
            }
        EXPECT_GT(5 * highlight, 2 * listing) << key << ": " << highlight << " of " << listing;
    }
}

// The tables of look 000 (67, 68 and 69) draw chiefly in greys: most of their pairs give a grey
// (a cube colour of equal levels, a ramp grey or black).
TEST(RemapShares, LookZeroDrawsInGreys) {
    auto grey = [](int n) {
        return (n < 215 && n / 36 == n / 6 % 6 && n / 6 % 6 == n % 6) || n >= 245;
    };
    for (int id : {67, 68, 69}) {
        const Pairs* t = table(id);
        ASSERT_NE(t, nullptr) << id;
        const auto greys =
            std::count_if(t->begin(), t->end(), [&](auto p) { return grey(p.second); });
        EXPECT_GT(2 * greys, static_cast<long>(t->size())) << id;
    }
}

// 94 of the indices that the third quarter lists are even, and 91 % of its pairs list an even
// index.
TEST(RemapShares, TheThirdQuarterListsMostlyEvenIndices) {
    int even_indices = 0, even_pairs = 0, pairs = 0;
    for (auto [i, n] : listings(share_ids("third quarter"))) {
        even_indices += i % 2 == 0;
        if (i % 2 == 0) even_pairs += n;
        pairs += n;
    }
    EXPECT_EQ(even_indices, 94);
    EXPECT_EQ((200 * even_pairs + pairs) / (2 * pairs), 91) << even_pairs << " of " << pairs;
}

// The pairs that recur most over the first share, in order, and two widely listed indices: how many
// of its tables list each and how many different new indices they get there.
TEST(RemapShares, TheFirstShareRepeatsItsCommonestPairs) {
    std::map<std::pair<int, int>, int> held;
    std::map<int, int> listing;
    std::map<int, std::set<int>> new_indices;
    for (int id : share_ids("first share"))
        for (auto [i, n] : *table(id)) {
            ++held[{i, n}];
            ++listing[i];
            new_indices[i].insert(n);
        }

    const struct {
        int index, new_index, tables;
    } commonest[] = {{246, 245, 51}, {16, 1, 47}, {6, 245, 44}, {248, 43, 40}};
    for (const auto& c : commonest)
        EXPECT_EQ(held[std::make_pair(c.index, c.new_index)], c.tables)
            << c.index << " to " << c.new_index;
    for (auto [pair, tables] : held) {
        const bool named = std::any_of(std::begin(commonest), std::end(commonest), [&](auto c) {
            return pair == std::make_pair(c.index, c.new_index);
        });
        if (!named) {
            EXPECT_LT(tables, 40) << pair.first << " to " << pair.second;
        }
    }

    const struct { int index, tables, new_indices; } widest[] = {{28, 208, 44}, {62, 206, 67}};
    for (const auto& w : widest) {
        EXPECT_EQ(listing[w.index], w.tables) << w.index;
        EXPECT_EQ(new_indices[w.index].size(), static_cast<std::size_t>(w.new_indices)) << w.index;
    }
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
