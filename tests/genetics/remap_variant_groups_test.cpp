// Tables that serve one look and shade for different variant groups: the pattern lookup gives
// them to codes that differ only in the body digit. They give the same new index to nearly all the
// indices that both list, differ in at most four of them, nearly always odd ones, and may differ
// more in which indices they list.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "genetics/pattern_lookup.h"
#include "tests/genetics/remap_fixture.h"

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

}  // namespace
