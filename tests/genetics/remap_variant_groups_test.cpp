// Tables as the pattern lookup hands them out. Tables that serve one look and shade for different
// variant groups (the lookup gives them to codes that differ only in the body digit) give the same
// new index to nearly all the indices that both list, differ in at most four of them, nearly always
// odd ones, and may differ more in which indices they list. And each id goes only with the sprite
// sets stated for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "genetics/pattern_lookup.h"
#include "tests/genetics/remap_fixture.h"

using namespace genetics;

using namespace remap_test;

namespace {

using IdPair = std::pair<int, int>;

// The 5,120 male codes that can be built: flag 0-1, body 0-3, band, T and S 0-3, and the ten
// pairs (X, Y).
std::vector<u32> buildable_male_codes() {
    constexpr u32 kXY[][2] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 1},
                              {2, 2}, {3, 3}, {1, 0}, {2, 0}, {3, 0}};
    std::vector<u32> codes;
    for (u32 f = 0; f <= 1; ++f)
        for (u32 b = 0; b <= 3; ++b)
            for (u32 m = 0; m <= 3; ++m)
                for (auto [x, y] : kXY)
                    for (u32 t = 0; t <= 3; ++t)
                        for (u32 s = 0; s <= 3; ++s)
                            codes.push_back(f * 1'000'000 + b * 100'000 + m * 10'000 + x * 1'000 +
                                            y * 100 + t * 10 + s);
    return codes;
}

u16 variant_of(u32 code) {
    u16 set = 0, variant = 0;
    Lookup_Phenotype_Code(code, set, variant);
    return variant;
}

// Every two different ids that the lookup gives to codes differing only in the body digit.
const std::set<IdPair>& ids_of_one_look_in_two_groups() {
    static const std::set<IdPair> pairs = [] {
        std::set<IdPair> found;
        for (u32 code : buildable_male_codes()) {
            const u16 v = variant_of(code);
            if (v == kNoColourVariant) continue;
            const u32 body = code / 100'000 % 10;
            for (u32 b = 0; b <= 3; ++b) {
                const u16 w = variant_of(code + b * 100'000 - body * 100'000);
                if (w != kNoColourVariant && w != v) found.insert({std::min(v, w), std::max(v, w)});
            }
        }
        return found;
    }();
    return pairs;
}

struct Comparison {
    int both_list = 0;
    std::vector<int> differ;  // indices that both list with different new indices
};

Comparison compare(int a, int b) {
    Comparison c;
    const Pairs *ta = table(a), *tb = table(b);
    for (auto [i, n] : *ta)
        if (auto it = tb->find(i); it != tb->end()) {
            ++c.both_list;
            if (it->second != n) c.differ.push_back(i);
        }
    return c;
}

std::string indices(const std::vector<int>& list) {
    std::string s;
    for (int i : list) s.append(" ").append(std::to_string(i));
    return s;
}

TEST(RemapVariantGroups, TablesOfOneLookDifferAtMostAtFourIndicesBothList) {
    const auto& pairs = ids_of_one_look_in_two_groups();
    ASSERT_FALSE(pairs.empty());
    for (auto [a, b] : pairs) {
        ASSERT_TRUE(table(a) && table(b)) << a << " or " << b << " has no table";
        const Comparison c = compare(a, b);
        EXPECT_LE(c.differ.size(), 4u) << a << " and " << b << " differ at" << indices(c.differ);
    }
}

// Over the family, 99 % of the indices that both tables of such a pair list get the same new
// index, and nine differences in ten or more lie at odd indices.
TEST(RemapVariantGroups, NearlyAllIndicesAgreeAndTheOthersAreMostlyOdd) {
    int both_list = 0, differ = 0, odd = 0;
    for (auto [a, b] : ids_of_one_look_in_two_groups()) {
        const Comparison c = compare(a, b);
        both_list += c.both_list;
        differ += static_cast<int>(c.differ.size());
        for (int i : c.differ) odd += i % 2;
    }
    ASSERT_GT(both_list, 0);
    EXPECT_GE(100 * (both_list - differ), 99 * both_list) << differ << " of " << both_list;
    EXPECT_GE(10 * odd, 9 * differ) << odd << " odd of " << differ;
}

// The sprite sets that the lookup gives together with each id, the flag and band digits (F, M) of
// the codes that get it, and their last four digits (X, Y, T, S: cell and shade digit).
struct Handed_Out {
    std::set<int> sets;
    std::set<std::pair<int, int>> flag_and_band;
    std::set<int> cells_and_shades;
};

const std::map<int, Handed_Out>& handed_out() {
    static const std::map<int, Handed_Out> ids = [] {
        std::map<int, Handed_Out> found;
        for (u32 code : buildable_male_codes()) {
            u16 set = 0, variant = 0;
            Lookup_Phenotype_Code(code, set, variant);
            if (variant == kNoColourVariant) continue;
            found[variant].sets.insert(set);
            found[variant].flag_and_band.insert(
                {static_cast<int>(code / 1'000'000), static_cast<int>(code / 10'000 % 10)});
            found[variant].cells_and_shades.insert(static_cast<int>(code % 10'000));
        }
        return found;
    }();
    return ids;
}

std::set<int> set_of(const std::string& text) {
    const auto list = index_list(text);
    return {list.begin(), list.end()};
}

// "ids: sets": every id of the runs goes with exactly these sprite sets.
TEST(RemapSpriteSets, EachIdGoesWithItsStatedSpriteSets) {
    const char* const rows[] = {
        "10-14 18 19: 3 11 15",
        "15-17: 3 7 11 15",
        "200-209: 7",
        "410 411 418 419: 22 30",
        "412-417: 22 26 30",
        "680-683: 19",
        "870-879: 17",
        "1000-1009: 25",
        "2580-2583: 37 38 44 46",
        "2584-2589: 44",
        "20-23: 3 11 15",
        "24-29: 3 7 11 15",
        "110: 6",
        "111-119 140-149 160-170: 2 6 10 14",
        "171-179: 2 10 14",
        "300-309 350-369 380-383: 18",
        "421-426: 22 26 30",
        "420 427-429: 22 30",
        "570 571 577: 40 45 47",
        "572 573 574 578: 24 32",
        "575 576 579: 24 28 32",
        "600-609 630-639: 19",
        "750 757-765 780-783: 23 27 31",
        "751-756 766-769: 23 31",
        "810-829: 17",
        "940-944 970-974: 21 25 29",
        "945-949 975-979: 21 29",
        "1010-1019: 25",
        "2000-2002 2009: 1 5 9 13",
        "2003-2008: 1 9 13",
        "2060-2069 2080-2083: 1 5 9 13",
        "2084-2099: 5",
        "2520-2529: 4 8 12 16",
        "2550-2554: 37 38 44 46",
        "2555-2559: 37 38 46",
        "3050-3052 3057-3059: 40",
        "3053-3056: 28",
        "3510-3519: 26",
        "0-5 9: 3 11 15",
        "6-8: 3 7 11 15",
        "50-59 80-83: 3 7 11 15",
        "87-89: 6",
        "120-129: 2 6 10 14",
        "210-217: 7",
        "330-339: 18",
        "400-402 409: 22 30",
        "403-408: 22 26 30",
        "450 457-459: 22 26 30",
        "451-456: 22 30",
        "460-465: 22 26 30",
        "466-469: 22 30",
        "480-483: 22 26 30",
        "510-516: 20",
        "517-519: 39",
        "522-526 528 529: 20",
        "520 521 527: 39",
        "640-649 670-679: 19",
        "703-708: 23 27 31",
        "700-702 709: 23 31",
        "730-735: 23 27 31",
        "736-739: 23 31",
        "850-869 880-883: 17",
        "910-914 918 919: 21 25 29",
        "915-917: 21 29",
        "920-923 927-929: 21 25 29",
        "924-926: 21 29",
        "981-983: 21 25 29",
        "980: 21 29",
        "1050-1059 1070-1079: 27",
        "2030-2047: 1 5 9 13",
        "2048 2049: 1 9 13",
        "2100 2101: 5",
        "2501-2509: 4 8 12 16",
        "2560 2564-2569: 37 38 46",
        "2561-2563: 37 38 44 46",
        "2590-2599: 44",
    };
    for (const std::string row : rows) {
        const auto colon = row.find(':');
        const std::set<int> sets = set_of(row.substr(colon + 1));
        for (int id : id_runs(row.substr(0, colon))) {
            auto it = handed_out().find(id);
            ASSERT_NE(it, handed_out().end()) << id << " is never handed out";
            EXPECT_EQ(it->second.sets, sets) << id;
        }
    }
}

// Sprite set 18 gets no id outside 300-383, and every id of 400-483 goes to sets 22 and 30.
TEST(RemapSpriteSets, SetEighteenKeepsItsOwnIds) {
    for (const auto& [id, out] : handed_out()) {
        if (out.sets.count(18)) {
            EXPECT_TRUE(id >= 300 && id <= 383) << id;
        }
        if (id >= 400 && id <= 483) {
            EXPECT_TRUE(out.sets.count(22) && out.sets.count(30)) << id;
        }
    }
}

// The blocks of the first share: the sprite sets that their ids go with together, and the flag
// and band digits of the codes that get them.
TEST(RemapSpriteSets, FirstShareBlocksGoWithTheirSetsAndDigits) {
    const char* const rows[] = {
        "40-49: 0 3: 3 7 11 15",     "60-69: 0 3: 3 7 11 15",
        "70-79: 0 3: 3 7 11 15",     "130-139: 0 2: 2 6 10 14",
        "320-329: 1 2: 18",          "440-449: 1 2: 22 26 30",
        "470-479: 1 2: 22 26 30",    "530-539: 1 0: 20 39",
        "650-659: 1 3: 19",          "660-669: 1 3: 19",
        "710-719: 1 3: 23 27 31",    "720-729: 1 3: 23 27 31",
        "840-849: 1 1: 17",          "900-909: 1 1: 21 25 29",
        "930-939: 1 1: 21 25 29",    "1060-1069: 1 3: 27",
        "2020-2029: 0 1: 1 5 9 13",  "2050-2059: 0 1: 1 5 9 13",
        "2510-2519: 0 0: 4 8 12 16", "2570-2579: 0 0: 37 38 44 46",
        "3500-3509: 1 2: 26",
    };
    for (const std::string row : rows) {
        const auto first = row.find(':'), second = row.find(':', first + 1);
        const auto digits = index_list(row.substr(first + 1, second - first - 1));
        const std::set<int> sets = set_of(row.substr(second + 1));
        std::set<int> block_sets;
        std::set<std::pair<int, int>> block_digits;
        for (int id : id_runs(row.substr(0, first))) {
            auto it = handed_out().find(id);
            ASSERT_NE(it, handed_out().end()) << id << " is never handed out";
            block_sets.insert(it->second.sets.begin(), it->second.sets.end());
            block_digits.insert(it->second.flag_and_band.begin(), it->second.flag_and_band.end());
        }
        EXPECT_EQ(block_sets, sets) << row;
        EXPECT_EQ(block_digits, (std::set<std::pair<int, int>>{{digits[0], digits[1]}})) << row;
    }
}

// A block of ten may begin or end inside a look: 2020 is shade 2 of look 300 (F = 0, so the shade
// is the S digit), 2021-2023 are look 110 in shades 0 to 2.
TEST(RemapSpriteSets, BlocksCutThroughLooks) {
    const std::pair<int, int> rows[] = {{2020, 3002}, {2021, 1100}, {2022, 1101}, {2023, 1102}};
    for (auto [id, digits] : rows) {
        auto it = handed_out().find(id);
        ASSERT_NE(it, handed_out().end()) << id;
        EXPECT_EQ(it->second.cells_and_shades, std::set<int>{digits}) << id;
        EXPECT_EQ(it->second.flag_and_band, (std::set<std::pair<int, int>>{{0, 1}})) << id;
    }
}

// Tables of different band digits, or of different flag digits, give the same new index to well
// under a third of the indices that both list, for codes that agree in every other digit (counted
// over the different id pairs).
TEST(RemapSpriteSets, OtherBandsAndFlagsShareLittle) {
    for (u32 place : {10'000u, 1'000'000u}) {
        const u32 top = place == 10'000u ? 3 : 1;
        std::set<IdPair> pairs;
        for (u32 code : buildable_male_codes()) {
            const u16 v = variant_of(code);
            if (v == kNoColourVariant) continue;
            const u32 digit = code / place % 10;
            for (u32 d = 0; d <= top; ++d) {
                const u16 w = variant_of(code - digit * place + d * place);
                if (w != kNoColourVariant && w != v) pairs.insert({std::min(v, w), std::max(v, w)});
            }
        }
        ASSERT_FALSE(pairs.empty());
        int both_list = 0, same = 0;
        for (auto [a, b] : pairs) {
            const Comparison c = compare(a, b);
            both_list += c.both_list;
            same += c.both_list - static_cast<int>(c.differ.size());
        }
        EXPECT_LT(3 * same, both_list)
            << (place == 10'000u ? "band" : "flag") << ": " << same << " of " << both_list;
    }
}

// The pairs of ids that the lookup gives to one look in successive shades, lower shade first. With
// F = 0 the shade is S (S = 3 has no variant); with F = 1 and M above 0, S 0 and 1 are shade 0,
// S 2 shade 1 and S 3 shade 2; with F = 1 and M = 0 there is one shade.
const std::set<IdPair>& successive_shade_pairs() {
    static const std::set<IdPair> pairs = [] {
        auto shade = [](u32 code) {
            const u32 f = code / 1'000'000, m = code / 10'000 % 10, s = code % 10;
            if (f == 0) return s == 3 ? -1 : static_cast<int>(s);
            if (m == 0) return 0;
            return s <= 1 ? 0 : static_cast<int>(s) - 1;
        };
        std::set<IdPair> found;
        for (u32 code : buildable_male_codes()) {
            const u16 v = variant_of(code);
            const int sh = shade(code);
            if (v == kNoColourVariant || sh < 0) continue;
            for (u32 s = 0; s <= 3; ++s) {
                const u32 next = code - code % 10 + s;
                const u16 w = variant_of(next);
                if (shade(next) == sh + 1 && w != kNoColourVariant && w != v) found.insert({v, w});
            }
        }
        return found;
    }();
    return pairs;
}

// Tables of one look in successive shades list nearly the same indices (more than 90 % in common on
// average, counted over the indices that either lists) and give about half of the common indices
// different new indices (read here as between two and three in five).
TEST(RemapSpriteSets, SuccessiveShadesListTheSameIndicesAndChangeAboutHalf) {
    const auto& pairs = successive_shade_pairs();
    ASSERT_FALSE(pairs.empty());
    double in_common = 0, changed = 0;
    for (auto [a, b] : pairs) {
        const Comparison c = compare(a, b);
        const auto either = table(a)->size() + table(b)->size() - c.both_list;
        in_common += static_cast<double>(c.both_list) / either;
        changed += static_cast<double>(c.differ.size()) / c.both_list;
    }
    const auto n = static_cast<double>(pairs.size());
    EXPECT_GT(in_common / n, 0.9);
    EXPECT_GT(changed / n, 0.4);
    EXPECT_LT(changed / n, 0.6);
}

// From one shade to the next, the darkest keys (440000, 000033, 111111 and black) change most
// often, about four times in five (read here as between three in four and nine in ten), and the
// lightest (FFCCFF, DDDDDD, 66CCFF) least, under one time in three: counted over the successive
// shades of which either table lists the key.
TEST(RemapSpriteSets, DarkestKeysChangeMostFromShadeToShadeAndLightestLeast) {
    struct Rate {
        int listed = 0, changed = 0;
    };
    auto rate = [](int key) {
        Rate r;
        for (auto [a, b] : successive_shade_pairs()) {
            const Pairs &ta = *table(a), &tb = *table(b);
            if (!ta.contains(key) && !tb.contains(key)) continue;
            ++r.listed;
            r.changed += result_of(ta, key) != result_of(tb, key);
        }
        return r;
    };
    for (int key : {222, 214, 254, 255}) {
        const Rate r = rate(key);
        EXPECT_GE(4 * r.changed, 3 * r.listed) << key << ": " << r.changed << " of " << r.listed;
        EXPECT_LE(10 * r.changed, 9 * r.listed) << key << ": " << r.changed << " of " << r.listed;
    }
    for (int key : {6, 246, 114}) {
        const Rate r = rate(key);
        EXPECT_LT(3 * r.changed, r.listed) << key << ": " << r.changed << " of " << r.listed;
    }
}

// The most frequent new colours of the looks with one pigment (digits X, Y and T of the code, the
// other two 0), over the family: the pairs of each buildable code's table counted once per code.
// Each look's three stated colours are its three commonest, in that order, each strictly more
// frequent than the next.
TEST(RemapSpriteSets, OnePigmentLooksHaveTheirStatedCommonestColours) {
    struct Row {
        u32 x, y, t;
        int first, second, third;
    };
    // Mac palette indices: FFCCCC 7, FF9999 14, CC9966 51, FF6666 21, CC3333 64, FF3300 29,
    // CC0000 71, 990000 107, 66CCCC 115, 99CCCC 79, FFFFCC 1, 3399CC 157, 66CCFF 114, 99FFFF 72,
    // 006699 200, 0099CC 193, FFFF99 2, FFCC66 9, FFCC00 11, FFFF66 3, FFFF00 5.
    const Row rows[] = {{1, 0, 0, 7, 14, 51},  {2, 0, 0, 21, 14, 64},   {3, 0, 0, 29, 71, 107},
                        {0, 1, 0, 115, 79, 1}, {0, 2, 0, 157, 114, 72}, {0, 3, 0, 200, 193, 114},
                        {0, 0, 1, 2, 1, 9},    {0, 0, 2, 2, 11, 3},     {0, 0, 3, 5, 11, 1}};
    for (const Row& row : rows) {
        std::map<int, int> uses;
        for (u32 code : buildable_male_codes()) {
            if (code / 1'000 % 10 != row.x || code / 100 % 10 != row.y || code / 10 % 10 != row.t)
                continue;
            const u16 v = variant_of(code);
            if (v == kNoColourVariant) continue;
            for (auto [i, n] : *table(v)) ++uses[n];
        }
        std::vector<std::pair<int, int>> ranked;  // (uses, colour), commonest first
        for (auto [colour, count] : uses) ranked.push_back({count, colour});
        std::sort(ranked.rbegin(), ranked.rend());
        ASSERT_GE(ranked.size(), 4u);
        const std::string look =
            std::to_string(row.x) + std::to_string(row.y) + std::to_string(row.t);
        EXPECT_EQ(ranked[0].second, row.first) << look;
        EXPECT_EQ(ranked[1].second, row.second) << look;
        EXPECT_EQ(ranked[2].second, row.third) << look;
        for (size_t i = 0; i < 3; ++i)
            EXPECT_GT(ranked[i].first, ranked[i + 1].first) << look << " rank " << i + 1;
    }
}
}  // namespace
