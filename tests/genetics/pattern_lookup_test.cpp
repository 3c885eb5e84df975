// The pattern lookup: the telling rows and edges of every code class, and a sweep over every
// code that can be built.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "genetics/pattern_lookup.h"

using namespace genetics;

namespace {

// Tests the lookup that turns a phenotype code into a sprite set and a colour variant. Chosen rows
// pin single results, a second test walks the borders of the ranges, and a sweep runs each
// buildable code and compares the totals with a list of ids and a count for each set. The sweep
// alone would miss two ids swapped within a set, which the rows can catch, while the rows alone
// would miss gaps. This constant marks a code whose set is drawn without a variant.
constexpr u16 kNone = kNoColourVariant;

struct Found {
    u16 set;
    u16 variant;
};

// Starts both results at 9999, which no test expects, so an output left unwritten fails the
// comparison. Status 0 is required for every code, even one that falls to the default.
Found lookup(u32 code) {
    Found f{9999, 9999};
    EXPECT_EQ(Lookup_Phenotype_Code(code, f.set, f.variant), 0);
    return f;
}

// A code is read digit by digit as F, B, M, X, Y, T, S. For 1'233'023 that is flag 1, body 2, band
// 3, then X 3, Y 0, T 2, which make look 302, and S 3, which gives shade 2 under flag 1. The
// result is set 27, variant 1069.
TEST(PatternLookup, EveryCodeClassGivesItsSetAndVariant) {
    struct Case {
        u32 code;
        u16 set;
        u16 variant;
        const char* reading;
    } cases[] = {
        {0, 37, 2549, "plain, look 000, common group of flag 0 band 0"},
        {3, 41, kNone, "S = 3 under flag 0, body 0: its own entry"},
        {4, 41, kNone, "the default: a digit above 3"},
        {200'003, 0, kNone, "S = 3 under flag 0, body 2"},
        {1'100, 4, 2516, "band 0, shape both: look 110"},
        {200, 37, 2555, "shape 100s-only with T 0: look 020"},
        {3'010, 37, kNone, "look 302 has no shade 0"},
        {3'020, 37, kNone, "look 302 has no shade 0"},
        {3'011, 37, 2579, "look 302, shade 1"},
        {3'022, 37, 2580, "look 302, shade 2"},
        {3'030, 37, 2581, "look 303 follows without a gap"},
        {33'000, 3, 0, "common group of band 3, look 300"},
        {31'102, 3, 27, "look 110, shade 2 takes the skipped 27"},
        {31'100, 3, 82, "look 110, shade 0"},
        {133'000, 7, 200, "body 1, look 300: body-1 group"},
        {130'000, 7, 67, "body 1, look 000: common group"},
        {30'000, 3, 67, "body 0, look 000"},
        {110'020, 5, 2090, "band 1, body-1 look 002"},
        {20'000, 2, 168, "band 2, look 000"},
        {120'020, 6, 108, "band 2, body-1 look 002, shade 0"},
        {1'000'000, 39, 527, "flag 1, band 0: one shade"},
        {1'000'003, 39, 527, "flag 1, band 0: one shade"},
        {1'033'000, 19, 600, "flag 1: S 0 and 1 share shade 0"},
        {1'033'001, 19, 600, "flag 1: S 0 and 1 share shade 0"},
        {1'033'002, 19, 601, "S 2 gives shade 1"},
        {1'033'003, 19, 602, "S 3 gives shade 2"},
        {1'233'000, 27, 1050, "body 2, look 300: body-2 group"},
        {1'130'000, 23, 783, "body 1, look 000: common, downward ids"},
        {1'230'000, 27, 783, "body 2, look 000: common"},
        {1'030'003, 19, 681, "look 000, shade 2, downward"},
        {1'233'020, 27, 1068, "body 2, band 3, look 302 shade 0"},
        {1'233'023, 27, 1069, "look 302 shade 2"},
        {1'233'030, 27, 1071, "look 303 shade 0"},
        {1'233'032, 27, 1070, "look 303 shade 1"},
        {1'201'130, 28, 3068, "flag 1 band 0 body 2: cell 113"},
        {1'201'100, 28, 561, "flag 1 band 0 body 2: cell 110 has no 3: common"},
        {1'111'100, 21, 927, "flag 1 band 1 body 1: common"},
        {1'311'100, 29, 927, "flag 1 band 1 body 3: common"},
        {1'011'000, 17, 800, "flag 1 band 1 body 0: body-0 group"},
        {1'333'333, 31, 768, "the highest explicit entry"},
        {450'000, 36, kNone, "female range"},
        {1'599'999, 35, kNone, "female range, upper bound"},
        {1'200, 41, kNone, "the default: pair (1, 2)"},
        {1'600'000, 41, kNone, "the default"},
    };
    for (const Case& c : cases) {
        const Found f = lookup(c.code);
        EXPECT_EQ(f.set, c.set) << c.code << ": " << c.reading;
        EXPECT_EQ(f.variant, c.variant) << c.code << ": " << c.reading;
    }
}

// Takes the first and last code of both female ranges and the codes just outside them. 1'333'334
// lies one above the highest explicit entry, the largest 32-bit value shows that nothing wraps,
// and 1'032'300 has the pair (2, 3), which no phenotype gives.
TEST(PatternLookup, RangeEdgesAndTheDefault) {
    struct Case {
        u32 code;
        u16 set;
    } cases[] = {{399'999, 41},   {400'000, 36},   {599'999, 36},        {600'000, 41},
                 {1'399'999, 41}, {1'400'000, 35}, {1'599'999, 35},      {1'600'000, 41},
                 {1'333'334, 41}, {2'000'000, 41}, {4'294'967'295u, 41}, {1'032'300, 41}};
    for (const Case& c : cases) {
        const Found f = lookup(c.code);
        EXPECT_EQ(f.set, c.set) << c.code;
        EXPECT_EQ(f.variant, kNone) << c.code;
    }
}

// Every code that the phenotype can give: F 0-1, B 0-5, M 0-3, ten (X, Y) pairs, T and S 0-3.
std::vector<u32> buildable_codes() {
    // Either one of X and Y is 0 or the two are equal. Mixed pairs such as (1, 2) are left out, as
    // they would fall to the default.
    const std::pair<u32, u32> pairs[] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0},
                                         {2, 0}, {3, 0}, {1, 1}, {2, 2}, {3, 3}};
    // The loops give 2 * 6 * 4 * 10 * 4 * 4 = 7,680 codes, with no repeats because each part has
    // its own decimal digit.
    std::vector<u32> codes;
    for (u32 f = 0; f < 2; ++f)
        for (u32 b = 0; b < 6; ++b)
            for (u32 m = 0; m < 4; ++m)
                for (auto [x, y] : pairs)
                    for (u32 t = 0; t < 4; ++t)
                        for (u32 s = 0; s < 4; ++s)
                            codes.push_back(f * 1'000'000 + b * 100'000 + m * 10'000 + x * 1'000 +
                                            y * 100 + t * 10 + s);
    return codes;
}

// The 1,100 ids of the remap family.
std::set<u16> family_ids() {
    // Both ends are included, so {0, 83} stands for 84 ids. The gaps between ranges matter: an id
    // such as 84 or 189 must never come out of the lookup.
    const std::pair<u16, u16> ranges[] = {
        {0, 83},      {87, 188},    {200, 217},   {300, 383},   {400, 483},  {500, 539},
        {550, 589},   {600, 683},   {700, 783},   {800, 883},   {900, 983},  {1000, 1029},
        {1050, 1079}, {2000, 2101}, {2501, 2601}, {3050, 3068}, {3500, 3529}};
    std::set<u16> ids;
    for (auto [lo, hi] : ranges)
        for (u32 v = lo; v <= hi; ++v) ids.insert(static_cast<u16>(v));
    return ids;
}

TEST(PatternLookup, SweepReachesEveryIdAndNoBuildableCodeTheDefault) {
    // Filled only for codes that have a variant, whereas the map for sets counts every code.
    std::map<u16, int> codes_per_id;
    std::map<u16, int> codes_per_set;
    int with_variant = 0;
    const auto codes = buildable_codes();
    ASSERT_EQ(codes.size(), 7'680u);
    for (u32 code : codes) {
        const Found f = lookup(code);
        ++codes_per_set[f.set];
        if (f.variant != kNone) {
            ++with_variant;
            ++codes_per_id[f.variant];
        }
        // The body digit: 1'533'000 / 100'000 is 15, and its last digit is 5. Bodies 4 and 5 are
        // the female ranges, where the flag alone picks the set and no variant is given.
        const u32 b = code / 100'000 % 10;
        if (b >= 4) {
            EXPECT_EQ(f.set, code < 1'000'000 ? 36 : 35) << code;
            EXPECT_EQ(f.variant, kNone) << code;
        }
    }
    EXPECT_EQ(with_variant, 4'472);
    std::set<u16> given;
    for (auto [id, n] : codes_per_id) {
        given.insert(id);
        // Several codes may share an id, but never more than 18.
        EXPECT_LE(n, 18) << id;
    }
    EXPECT_EQ(given.size(), 1'100u);
    // Compares the sets both ways: the count above would not notice one id missing and a foreign
    // one in its place.
    EXPECT_EQ(given, family_ids());

    // Codes per set; set 41's 160 are explicit entries, so no buildable code takes the default.
    std::map<u16, int> expected;
    // Under flag 0 a body and band have 10 pairs * 4 T * 3 S = 120 codes, as S 3 goes to a set of
    // its own. Flag 1 keeps all four S values, hence 160. Band 0 is split between two sets, 63 +
    // 57 = 120 and 84 + 76 = 160.
    for (u16 s : {1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15}) expected[s] = 120;
    for (u16 s : {4, 8, 12, 16}) expected[s] = 63;
    for (u16 s : {17, 18, 19, 21, 22, 23, 25, 26, 27, 29, 30, 31}) expected[s] = 160;
    for (u16 s : {20, 24, 28, 32}) expected[s] = 84;
    for (u16 s : {37, 38, 44, 46}) expected[s] = 57;
    for (u16 s : {39, 40, 45, 47}) expected[s] = 76;
    for (u16 s : {0, 41, 42, 43}) expected[s] = 160;
    // Each female set takes 2 bodies * 4 bands * 10 pairs * 16 = 1,280 codes. With these the
    // expected counts add up to 7,680, so each code is accounted for once.
    expected[35] = expected[36] = 1'280;
    EXPECT_EQ(codes_per_set, expected);
}

}  // namespace
