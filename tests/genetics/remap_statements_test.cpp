// What the blocks state beyond each table's size: pairs that every member of a run holds, groups
// that a run moves whole, indices that only some members list, how many new indices a table uses
// and how many indices its main tones take.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "tests/genetics/remap_figures.h"
#include "tests/genetics/remap_fixture.h"

using namespace remap_test;

namespace {

// The tables of ids "first-last" that exist.
std::vector<std::pair<int, const Pairs*>> members(int first, int last) {
    std::vector<std::pair<int, const Pairs*>> out;
    for (int id = first; id <= last; ++id)
        if (const Pairs* t = table(id)) out.push_back({id, t});
    return out;
}

struct Id_Run {
    int first;
    int last;
};

// The further colours of sprite sets 1, 5, 9 and 13 that 2020-2022 and 2050-2059 colour alike.
constexpr const char* kSetOneGreys =
    "57>249 65>249 85>249 133>249 29>250 59>250 135>250 217>251 63>252 169>252 171>253 207>253 "
    "101>87 241>221";

// The four darkest ramp steps, black in every table of 110-179 that lists them.
constexpr const char* kNearBlacksToBlack = "224>255 234>255 244>255 254>255";

TEST(RemapStatements, RunsHoldTheirSharedPairs) {
    const std::pair<Id_Run, const char*> shared[] = {
        {{2581, 2583}, "29>249 63>248 65>250 101>252 219>250 94>59 220>101"},
        {{2584, 2589}, "51>11 65>137 93>53 101>131 171>131 217>131 219>95"},
        {{572, 572}, "6>145 12>83 54>114 92>122 14>9 2>17 22>17 50>17 58>17 70>29 216>29 255>29"},
        {{573, 573}, "6>157 178>157 12>54 104>54 54>114 92>122 255>216"},
        {{574, 574}, "6>157 12>77 54>114 92>122 14>3"},
        {{575, 575}, "6>145 12>39 78>39 245>39 246>39 54>114 92>122 14>1 2>8 22>8 255>23"},
        {{576, 576}, "6>79 12>37 54>72 92>248 122>248 232>248 254>248 14>1"},
        {{578, 579}, "30>83 60>83 128>83 6>39 120>39 48>121 250>121"},
        {{578, 578}, "156>9 204>9 206>9 255>193 248>120"},
        {{579, 579}, "156>45 204>45 206>45 255>164 114>73"},
        {{2550, 2551},
         "29>249 63>248 142>248 65>250 136>250 219>250 252>250 101>252 166>251 232>251"},
        {{2552, 2559}, "29>198 63>162 65>206 219>235"},
        {{2558, 2559}, "6>72 14>72 29>198 142>198 70>192 98>192 134>168 172>165"},
        {{2558, 2558},
         "52>121 64>121 86>121 130>121 250>121 44>78 48>78 50>78 246>78 26>193 28>193"},
        {{2559, 2559},
         "52>156 64>156 86>156 130>156 250>156 44>114 48>114 50>114 246>114 26>201 28>201"},
        {{3054, 3056},
         "2>114 22>114 58>114 8>72 14>72 10>193 28>193 70>193 94>193 255>193 48>121 64>121 86>121 "
         "92>121 250>121 100>200 142>200 216>200 218>200 30>83 60>83 68>83 84>83 128>83 32>119 "
         "66>119 134>119 24>124 62>160 98>154 102>161 140>167"},
        {{3054, 3054}, "162>5 164>5 168>5 198>5 156>41 200>41 204>41 206>41 172>121"},
        {{3055, 3055}, "162>2 168>2 156>9 164>9 198>9 200>9 204>9 206>9 172>245"},
        {{3058, 3059}, "86>56 100>28 172>28 136>64 252>64 166>58 254>58 250>50 255>216"},
        {{2020, 2022}, kSetOneGreys},
        {{2050, 2059}, kSetOneGreys},
        {{330, 339}, "6>245 246>245"},
        {{440, 449}, "6>245 8>2 44>2 50>78 70>115 246>245 248>43 250>37"},
        {{3512, 3517},
         "6>245 246>245 248>43 14>193 20>193 28>193 48>193 56>193 64>193 22>72 "
         "52>72 58>72 62>200 216>200 94>158 100>158"},
        {{3512, 3514},
         "90>193 12>72 16>72 18>40 24>41 30>41 26>113 32>113 60>5 66>5 96>5 138>5 "
         "68>119 98>83 102>11 104>89 140>89"},
        {{3513, 3513}, "86>208 8>158 10>158 44>158"},
        {{3515, 3517},
         "18>2 24>2 54>2 60>2 30>3 66>3 98>3 26>38 32>39 68>39 90>8 96>8 132>8 "
         "102>9 134>9 138>9 104>4 140>10 176>16"},
        {{40, 49}, "242>223"},
        {{50, 57}, "86>51 242>223"},
        {{120, 129},
         "6>245 86>248 172>253 178>253 208>243 224>255 232>209 234>255 244>255 "
         "246>245 248>43 252>172 254>255"},
        {{130, 139}, "6>245 208>243 224>255 234>255 244>255 246>245 254>255"},
        {{470, 479}, "246>245 248>43"},
        {{2570, 2579}, "29>249 63>248 65>250 101>252 219>250"},
        {{640, 649}, "8>194"},
        {{2501, 2509}, "29>207 65>200 101>200 133>95 165>131 169>131 171>232 217>207 248>120"},
        {{111, 111}, kNearBlacksToBlack},
        {{114, 119}, kNearBlacksToBlack},
        {{140, 149}, kNearBlacksToBlack},
        {{160, 161}, kNearBlacksToBlack},
        {{163, 179}, kNearBlacksToBlack},
    };
    for (const auto& [run, pairs] : shared)
        for (const auto& [id, t] : members(run.first, run.last))
            for (auto [i, n] : pair_list(pairs)) {
                auto it = t->find(i);
                EXPECT_TRUE(it != t->end() && it->second == n) << id << " at " << i;
            }
}

// Each group goes whole to one new index in every member that lists any of it.
TEST(RemapStatements, RunsMoveTheirGroupsWhole) {
    const std::pair<Id_Run, std::vector<const char*>> runs[] = {
        {{2580, 2589}, {"28 58", "171 217"}},
        {{2580, 2583},
         {"22 86 92 250", "2 8", "16 88", "20 50", "26 216", "28 58", "64 218", "65 219",
          "130 136"}},
        {{2584, 2589},
         {"20 28 58 94", "64 106 216 254", "101 171 217", "14 86", "22 246", "44 248", "48 98"}},
        {{572, 576},
         {"6 30 34 42 48 60 66 102 120 128 130 132 156 164 168 198 204 206 250", "12 18 24 26 84",
          "54 96 126 162", "92 134 140 200 252", "14 16 20"}},
    };
    for (const auto& [run, groups] : runs)
        for (const auto& [id, t] : members(run.first, run.last))
            for (const char* g : groups) {
                std::set<int> listed, targets;
                const std::vector<int> indices = index_list(g);
                for (int i : indices)
                    if (auto it = t->find(i); it != t->end()) {
                        listed.insert(i);
                        targets.insert(it->second);
                    }
                if (listed.empty()) continue;
                EXPECT_EQ(listed.size(), indices.size()) << id << " lists part of " << g;
                EXPECT_EQ(targets.size(), 1u) << id << " splits " << g;
            }
}

// Roles that map alike in every table of a run: each source of a role comes out as the same
// index, an unlisted source counting as itself.
TEST(RemapStatements, RolesMapAlikeInEveryTable) {
    const Id_Run runs[] = {{300, 309}, {350, 369}, {380, 383}, {420, 429}};
    const char* const roles[] = {"6 246",   "8 44",       "14 20 28 56 64", "16 22 52 58",
                                 "34 92",   "62 132 216", "94 100",         "130 136",
                                 "172 178", "208 214",    "222 232 242",    "224 234 244 254 255"};
    for (const Id_Run& run : runs)
        for (const auto& [id, t] : members(run.first, run.last))
            for (const char* role : roles) {
                std::set<int> results;
                for (int i : index_list(role)) {
                    auto it = t->find(i);
                    results.insert(it == t->end() ? i : it->second);
                }
                EXPECT_EQ(results.size(), 1u) << id << " splits " << role;
            }
}

// Indices that, within a block, only the members of one run list.
TEST(RemapStatements, SomeIndicesAreListedByOneRunOnly) {
    const struct {
        Id_Run block;
        Id_Run run;
        const char* indices;
    } cases[] = {
        {{2580, 2589}, {2584, 2589}, "51 93 134 142 171 172 178 217 222 224 254"},
        {{2580, 2589}, {2580, 2583}, "29 63"},
        {{2580, 2580}, {0, -1}, "29 63 65 101 219"},
        {{2520, 2529}, {2520, 2524}, "46 88 254"},
        {{2520, 2524}, {2521, 2521}, "29"},
        {{2520, 2529}, {2523, 2523}, "254"},
        {{2520, 2529}, {2524, 2524}, "46"},
        {{570, 579}, {579, 579}, "114"},
        {{570, 579}, {572, 576}, "245"},
        {{573, 573}, {0, -1}, "2 8 14 16 20 22 28 50 58 64 70 94 100 216 218 220"},
        {{572, 576}, {0, -1}, "166 224 234"},
        {{578, 579}, {0, -1}, "166 224 234"},
        {{570, 571}, {0, -1}, "18 24 30 32 36 42 54 60 66 68 78 84 90 96 102 104 114 120 122 126"},
        {{570, 571}, {0, -1}, "132 140 156 162 164 168 170 198 200 204 206 240 245"},
        {{577, 577}, {0, -1}, "18 24 30 32 36 42 54 60 66 68 78 84 90 96 102 104 114 120 122 126"},
        {{577, 577}, {0, -1}, "132 140 156 162 164 168 170 198 200 204 206 240 245"},
        {{3050, 3059}, {3053, 3056}, "18 24 30 32 42 54 60 66 68 84 90 96 102 104 120 126 132 140"},
        {{3050, 3059}, {3053, 3056}, "156 162 164 168 170 198 200 204 206 240"},
        {{3053, 3056}, {0, -1}, "44 88 166 224 234 246"},
        {{1070, 1079}, {0, -1}, "2 93"},
        {{1050, 1059}, {0, -1}, "128 248"},
        {{110, 110}, {0, -1}, "224 234 244 254"},
        {{112, 113}, {0, -1}, "224 234 244 254"},
        {{162, 162}, {0, -1}, "224 234 244 254"},
    };
    for (const auto& c : cases)
        for (const auto& [id, t] : members(c.block.first, c.block.last)) {
            if (id >= c.run.first && id <= c.run.last) continue;
            for (int i : index_list(c.indices)) EXPECT_EQ(t->count(i), 0u) << id << " lists " << i;
        }
}

// "id targets new:count ..." : the number of distinct new indices (- where not stated) and the
// number of sources that the main tones take.
TEST(RemapStatements, TablesUseTheirStatedTones) {
    const char* const rows[] = {
        "2580 11 143:12 101:7 179:6 224:2",
        "2506 - 207:12",
        "1060 - 107:17",
        "2509 - 207:12",
        "2581 15 17:4",
        "2582 16 59:13",
        "2583 17 101:7 59:6",
        "2584 14 11:13 2:8",
        "2585 11 53:18",
        "2586 9 131:13 233:12 173:11",
        "2587 13 11:12 5:11",
        "2588 10 53:11 89:11",
        "2589 9 137:14 222:7",
        "570 - 23:11 16:9 15:6",
        "571 - 9:8 1:3",
        "577 6 245:14 86:13 43:9 248:5 246:3 129:2",
        "900 8 1:20 51:23 57:1",
        "572 - 145:19 83:5 29:3",
        "573 - 157:20 54:6",
        "574 - 157:19 77:5 3:3",
        "575 - 145:19 39:8",
        "576 - 79:19 37:5 248:8",
        "578 28",
        "579 29",
        "527 6 245:14 86:14 43:9 248:4 246:3 129:2",
        "480 - 59:12 95:12",
        "28 34",
        "29 29",
        "111 13 2:33",
        "2550 - 247:15",
        "2551 - 86:14",
        "3050 - 215:3 22:5 35:2 29:4 71:3 100:10 107:4",
        "3051 - 72:2 36:3 78:6 193:4 121:15",
        "3052 - 1:6 3:6 5:11 11:11 23:1",
        "3057 - 22:6 17:8 65:5 59:6",
        "3518 - 8:19",
        "3519 - 101:19",
    };
    for (const char* row : rows) {
        std::istringstream in(row);
        int id = 0;
        std::string distinct;
        in >> id >> distinct;
        const Pairs* t = table(id);
        if (!t) continue;
        std::map<int, int> uses;
        for (auto [i, n] : *t) ++uses[n];
        if (distinct != "-") {
            EXPECT_EQ(static_cast<int>(uses.size()), std::stoi(distinct)) << id;
        }
        for (std::string tone; in >> tone;) {
            const auto colon = tone.find(':');
            const int n = std::stoi(tone.substr(0, colon));
            EXPECT_EQ(uses[n], std::stoi(tone.substr(colon + 1))) << id << " tone " << n;
        }
    }
}

// The free schemes 2520-2524 share only the pairs named for each two of them.
TEST(RemapStatements, FreeSchemesShareOnlyTheNamedPairs) {
    const std::map<std::pair<int, int>, const char*> named = {
        {{2520, 2521}, "18>104 48>92 170>163 248>93"},
        {{2521, 2523}, "126>200 164>200 198>200 206>200"},
        {{2522, 2523}, "2>23"},
        {{2522, 2524}, "2>23"},
        {{2523, 2524}, "2>23"},
    };
    for (int a = 2520; a <= 2524; ++a)
        for (int b = a + 1; b <= 2524; ++b) {
            const Pairs *ta = table(a), *tb = table(b);
            if (!ta || !tb) continue;
            Pairs shared;
            for (auto [i, n] : *ta)
                if (auto it = tb->find(i); it != tb->end() && it->second == n) shared[i] = n;
            const auto it = named.find({a, b});
            EXPECT_EQ(shared, pair_list(it == named.end() ? "" : it->second)) << a << " and " << b;
        }
}

// Members that the blocks pair: the number of indices that both list with the same new index, and
// the number of indices at which their results differ (-1 where not stated).
TEST(RemapStatements, PairedMembersAgreeAtTheStatedIndices) {
    const struct {
        int a;
        int b;
        int same;
        int differ;
    } cases[] = {
        {572, 575, 49, 25},   {573, 574, 30, 42},   {578, 579, 45, 28},   {609, 636, 53, -1},
        {2550, 2551, 10, -1}, {2558, 2559, 24, -1}, {3054, 3055, -1, 18}, {639, 636, 63, 33},
        {639, 637, 51, -1},   {639, 638, 51, -1},   {123, 126, -1, 25},   {124, 127, -1, 25},
        {125, 128, -1, 25},   {123, 129, -1, 17},   {639, 637, 51, -1},   {639, 638, 51, -1},
        {700, 1050, -1, 3},   {701, 1051, -1, 3},   {702, 1052, -1, 3},   {709, 1053, -1, 5},
        {1059, 1077, 13, -1}, {1059, 1078, 13, -1}, {1059, 1079, 13, -1}, {3510, 3511, 47, -1},
    };
    for (const auto& c : cases) {
        const Pairs *ta = table(c.a), *tb = table(c.b);
        if (!ta || !tb) continue;
        auto at = [](const Pairs& t, int i) {
            auto it = t.find(i);
            return it == t.end() ? i : it->second;
        };
        int same = 0, differ = 0;
        for (auto [i, n] : *ta)
            if (auto it = tb->find(i); it != tb->end() && it->second == n) ++same;
        for (int i = 0; i < 256; ++i) differ += at(*ta, i) != at(*tb, i);
        if (c.same >= 0) {
            EXPECT_EQ(same, c.same) << c.a << " and " << c.b;
        }
        if (c.differ >= 0) {
            EXPECT_EQ(differ, c.differ) << c.a << " and " << c.b;
        }
    }
}

// Members of different triples of a block give the same new index to a stated fewest and most of
// the indices that both list.
TEST(RemapStatements, TriplesOfABlockAgreeLittle) {
    const struct {
        std::vector<Id_Run> triples;
        int fewest;
        int most;
    } cases[] = {
        {{{600, 602}, {603, 605}, {606, 608}}, 2, 13},
    };
    for (const auto& c : cases) {
        int fewest = 256, most = -1;
        for (std::size_t x = 0; x < c.triples.size(); ++x)
            for (std::size_t y = x + 1; y < c.triples.size(); ++y)
                for (const auto& [a, ta] : members(c.triples[x].first, c.triples[x].last))
                    for (const auto& [b, tb] : members(c.triples[y].first, c.triples[y].last)) {
                        int same = 0;
                        for (auto [i, n] : *ta)
                            if (auto it = tb->find(i); it != tb->end() && it->second == n) ++same;
                        fewest = std::min(fewest, same);
                        most = std::max(most, same);
                    }
        EXPECT_EQ(fewest, c.fewest) << c.triples.front().first;
        EXPECT_EQ(most, c.most) << c.triples.front().first;
    }
}

// The third quarter lists only its reference indices.
TEST(RemapStatements, ThirdQuarterListsOnlyItsReferenceIndices) {
    std::set<int> allowed;
    for (const char* run :
         {"1-3",   "6-24", "26",      "28-30",   "32",      "34",      "36",      "42-60",
          "62-66", "68",   "70",      "72",      "78",      "80",      "84-96",   "98-102",
          "104",   "106",  "114",     "116",     "120",     "122-138", "140",     "142",
          "143",   "156",  "158",     "162",     "164-166", "168-174", "176",     "178",
          "198",   "200",  "202",     "204",     "206-208", "214",     "216-222", "224",
          "232",   "234",  "240-242", "244-252", "254",     "255"}) {
        const std::string r = run;
        const auto dash = r.find('-');
        const int first = std::stoi(r.substr(0, dash));
        const int last = dash == std::string::npos ? first : std::stoi(r.substr(dash + 1));
        for (int i = first; i <= last; ++i) allowed.insert(i);
    }
    for (const Share_Figure& share : share_figures()) {
        if (share.name != "third quarter") continue;
        for (int id : share.ids)
            if (const Pairs* t = table(id)) {
                for (auto [i, n] : *t) EXPECT_TRUE(allowed.count(i)) << id << " lists " << i;
            }
    }
}

// Runs whose members list a stated number of indices that no other member of their block lists.
TEST(RemapStatements, RunsListTheirStatedNumberOfOwnIndices) {
    const struct {
        Id_Run block;
        Id_Run run;
        int own;
    } cases[] = {{{520, 529}, {528, 529}, 25}};
    for (const auto& c : cases) {
        const auto block = members(c.block.first, c.block.last);
        if (static_cast<int>(block.size()) != c.block.last - c.block.first + 1) continue;
        std::set<int> inside, outside;
        for (const auto& [id, t] : block)
            for (auto [i, n] : *t)
                (id >= c.run.first && id <= c.run.last ? inside : outside).insert(i);
        int own = 0;
        for (int i : inside) own += !outside.count(i);
        EXPECT_EQ(own, c.own) << c.run.first << "-" << c.run.last;
    }
}

// Members that list every source of another member and the named ones besides.
TEST(RemapStatements, SomeMembersListAnothersSourcesAndMore) {
    const struct {
        int larger;
        int smaller;
        const char* more;
    } cases[] = {
        {2550, 2551, "130"}, {2558, 2559, "3 15 57 99 101 135 137"}, {648, 649, "166 208"}};
    for (const auto& c : cases) {
        const Pairs *big = table(c.larger), *small = table(c.smaller);
        if (!big || !small) continue;
        std::set<int> extra;
        for (auto [i, n] : *big)
            if (!small->count(i)) extra.insert(i);
        for (auto [i, n] : *small) EXPECT_TRUE(big->count(i)) << c.larger << " lacks " << i;
        const auto more = index_list(c.more);
        EXPECT_EQ(extra, std::set<int>(more.begin(), more.end())) << c.larger;
    }
}

// Members whose every pair is their own within the block: no other member gives one of its
// listed indices the same new index.
TEST(RemapStatements, SomeMembersShareNoPairWithTheirBlock) {
    const std::pair<int, Id_Run> cases[] = {{577, {570, 579}}, {609, {600, 609}}};
    for (const auto& [id, block] : cases) {
        const Pairs* t = table(id);
        if (!t) continue;
        for (const auto& [other, u] : members(block.first, block.last)) {
            if (other == id) continue;
            for (auto [i, n] : *t) {
                auto it = u->find(i);
                EXPECT_FALSE(it != u->end() && it->second == n)
                    << other << " holds " << i << ">" << n;
            }
        }
    }
}

// 2580-2583 stand apart: each differs from every other table of the family at 23 indices or more.
TEST(RemapStatements, SmallWarmTablesStandApart) {
    auto at = [](const Pairs& t, int i) {
        auto it = t.find(i);
        return it == t.end() ? i : it->second;
    };
    for (const auto& [id, t] : members(2580, 2583))
        for (const auto& [other, u] : family()) {
            if (other == id) continue;
            int differ = 0;
            for (int i = 0; i < 256; ++i) differ += at(*t, i) != at(u, i);
            EXPECT_GE(differ, 23) << id << " and " << other;
        }
}

}  // namespace

namespace {

// The four shade classes of even indices.
const std::vector<int>& shade_class(int k) {
    static const std::vector<int> classes[] = {
        index_list("6 8 10 12 14 16 20 26 46 50 54 78 88 120 122 246"),
        index_list("18 22 24 30 34 48 52 58 60 68 92 94 116 126 130 134 204"),
        index_list("28 32 44 56 80 84 90 96 98 104 124 132 136 162 164 170 174 216"),
        index_list("62 64 86 100 128 138 140 142 166 168 172 206 232 248 250 252"),
    };
    return classes[k];
}

// Whether the table sends each shade class whole to one new index (a member equal to that index
// stays unlisted).
bool sends_shade_classes_whole(const Pairs& t) {
    for (int k = 0; k < 4; ++k) {
        std::set<int> targets;
        for (int i : shade_class(k)) targets.insert(t.count(i) ? t.at(i) : i);
        if (targets.size() != 1) return false;
    }
    return true;
}

}  // namespace

// Tables that send each of the four shade classes whole to one new index and the four palest
// indices to one shared new index.
TEST(RemapStatements, ShadeClassesGoWholeToTheirTargets) {
    const std::vector<int> palest = index_list("36 42 72 114");
    // "first-last t1 t2 t3 t4", and where stated the palest indices' new index.
    const char* const rows[] = {
        "800-802 1 7 14 51",        "2012 1 7 14 51",          "803-804 7 14 21 57",
        "805 7 14 21 64",           "2015 7 14 21 64",         "809 1 37 115 158",
        "951-953 1 2 9 15 1",       "954-956 1 8 16 15 1",     "957-959 3 11 17 22 1",
        "960-962 16 22 28 216 1",   "1020 16 22 28 216",       "963-965 9 17 23 29 1",
        "1021-1023 9 17 23 29",     "2010 246 248 249 250",    "2011 248 250 251 172",
        "2013 7 50 93 136",         "2014 50 93 136 253",      "2016 14 21 64 100",
        "2017 58 100 136 136",      "851-853 1 2 9 15 1",      "2030 1 2 9 15 1",
        "854-856 1 8 16 15 1",      "2033 1 8 16 15 1",        "857-859 3 11 17 22 1",
        "2036 3 11 17 22 1",        "860-862 16 22 28 216 1",  "2039 16 22 28 216 1",
        "863-865 9 17 23 29 1",     "2042 9 17 23 29 1",       "881-883 245 246 43 248 1",
        "981-983 245 246 43 248 1", "910-911 1 37 115 158 1",  "912-914 36 72 114 157 1",
        "915-917 36 114 193 200 1", "918-920 1 2 9 2 2",       "2045 1 2 9 2 2",
        "921-923 2 3 9 11 1",       "2048 2 3 9 11 1",         "924-926 1 3 5 11 1",
        "2031 9 15 95 137 1",       "2032 87 93 137 131 38",   "2034 9 15 58 100 1",
        "2035 51 94 136 173 8",     "2037 16 59 95 137 11",    "2038 51 95 137 221 44",
        "2040 22 71 101 142 17",    "2041 100 143 179 224 57", "2043 16 59 101 143 47",
        "2044 59 101 143 179 17",   "2046 2 4 45 88 1",        "2047 45 89 130 167 1",
        "2049 2 47 89 53 1",        "2100 72 157 164 201 36",  "2101 200 205 207 242 157",
        "900-902 1 7 14 51",        "903-904 7 14 21 57",      "905 7 14 21 64",
        "909 1 37 115 158",
    };
    for (const char* row : rows) {
        std::istringstream in(row);
        std::string ids;
        int target[4];
        in >> ids >> target[0] >> target[1] >> target[2] >> target[3];
        int pale = -1;
        in >> pale;
        const auto dash = ids.find('-');
        const int first = std::stoi(ids.substr(0, dash));
        const int last = dash == std::string::npos ? first : std::stoi(ids.substr(dash + 1));
        for (const auto& [id, t] : members(first, last)) {
            auto at = [t](int i) {
                auto it = t->find(i);
                return it == t->end() ? i : it->second;
            };
            for (int k = 0; k < 4; ++k)
                for (int i : shade_class(k)) EXPECT_EQ(at(i), target[k]) << id << " at " << i;
            std::set<int> pale_targets;
            for (int i : palest) pale_targets.insert(at(i));
            EXPECT_EQ(pale_targets.size(), 1u) << id;
            if (pale >= 0) {
                EXPECT_EQ(at(36), pale) << id;
            }
        }
    }
}

// 153 tables of the family send the shade classes whole, and each of them also sends the four
// palest indices to one new index.
TEST(RemapStatements, TheFamilyHoldsItsShadeClassTables) {
    int count = 0;
    for (const auto& [id, t] : family()) {
        if (!sends_shade_classes_whole(t)) continue;
        ++count;
        std::set<int> pale;
        for (int i : {36, 42, 72, 114}) pale.insert(t.count(i) ? t.at(i) : i);
        EXPECT_EQ(pale.size(), 1u) << id;
    }
    EXPECT_EQ(count, 153);
}

// In the last quarter only the tables named above send the shade classes whole.
TEST(RemapStatements, NoOtherLastQuarterTableSendsTheShadeClassesWhole) {
    const std::vector<int> named_ids = index_list(
        "800 801 802 803 804 805 809 951 952 953 954 955 956 957 958 959 960 961 962 963 964 965 "
        "1020 1021 1022 1023 2010 2011 2012 2013 2014 2015 2016 2017");
    const std::set<int> named(named_ids.begin(), named_ids.end());
    for (const Share_Figure& share : share_figures()) {
        if (share.name != "last quarter") continue;
        for (int id : share.ids)
            if (const Pairs* t = table(id); t && !named.count(id)) {
                EXPECT_FALSE(sends_shade_classes_whole(*t)) << id;
            }
    }
}

// Each complete decade: the lowest and highest source and new index, and the members that list
// exactly the same sources (groups separated by ';', none when "-").
TEST(RemapStatements, DecadesKeepTheirSpansAndSharedSourceLists) {
    const char* const rows[] = {
        "30-39 8-254 2-253 30,32,33,36;31,34,35;37,38",
        "90-99 6-254 1-255 93,94;96,97,98,99",
        "100-109 6-254 1-255 100,101;103,104;105,108",
        "150-159 6-254 1-255 150,151,153,155,158",
        "180-188 6-254 1-255 180,181,182;183,186",
        "310-319 6-255 1-252 312,314;316,317;318,319",
        "340-349 6-255 1-254 342,344,345,347;343,346",
        "370-379 6-255 2-249 370,371;373,374;376,377",
        "430-439 6-255 1-254 431,432;434,435;436,439",
        "500-509 1-255 1-245 -",
        "550-559 2-255 1-245 -",
        "560-569 2-255 1-246 -",
        "580-589 2-255 1-248 580,581",
        "610-619 1-255 1-253 615,616;618,619",
        "620-629 1-255 1-252 621,622,623;624,625,626",
        "740-749 8-255 1-249 742,746,748;743,744,749",
        "770-779 2-255 1-252 770,775,776;778,779",
        "800-809 1-255 1-252 800,801,802;803,804",
        "830-839 1-255 1-252 831,832;834,835;836,837",
        "950-959 6-255 1-234 951,952,953,954,955,957,958,959",
        "960-969 6-255 1-221 960,961,962;963,965;966,967,968",
        "1020-1029 6-255 1-224 1021,1023;1025,1026;1027,1028,1029",
        "2010-2019 6-252 1-253 2018,2019",
        "2070-2079 6-252 1-253 2073,2076;2074,2077",
        "2530-2539 2-254 3-243 -",
        "2540-2549 2-254 1-252 -",
        "2600-2601 2-250 14-254 -",
        "3060-3068 2-255 1-248 -",
        "3520-3529 6-255 7-252 3520,3526;3521,3522,3523,3528,3529",
    };
    for (const char* row : rows) {
        std::istringstream in(row);
        std::string ids, sources, targets, groups;
        in >> ids >> sources >> targets >> groups;
        const auto span = [](const std::string& s) {
            const auto dash = s.find('-');
            return std::pair{std::stoi(s.substr(0, dash)), std::stoi(s.substr(dash + 1))};
        };
        const auto [first, last] = span(ids);
        const auto decade = members(first, last);
        if (static_cast<int>(decade.size()) != last - first + 1) continue;
        SCOPED_TRACE("decade " + ids);
        int low = 256, high = -1, low_new = 256, high_new = -1;
        std::map<std::set<int>, std::set<int>> by_sources;
        for (const auto& [id, t] : decade) {
            std::set<int> listed;
            for (auto [i, n] : *t) {
                listed.insert(i);
                low = std::min(low, i);
                high = std::max(high, i);
                low_new = std::min(low_new, n);
                high_new = std::max(high_new, n);
            }
            by_sources[listed].insert(id);
        }
        EXPECT_EQ(std::pair(low, high), span(sources));
        EXPECT_EQ(std::pair(low_new, high_new), span(targets));
        std::set<std::set<int>> shared, stated;
        for (const auto& [listed, members_listing] : by_sources)
            if (members_listing.size() > 1) shared.insert(members_listing);
        if (groups != "-") {
            std::istringstream g(groups);
            for (std::string group; std::getline(g, group, ';');) {
                for (char& c : group)
                    if (c == ',') c = ' ';
                const auto list = index_list(group);
                stated.insert(std::set<int>(list.begin(), list.end()));
            }
        }
        EXPECT_EQ(shared, stated);
    }
}

// Classes of sources that take one new index per table across a decade ("-": not listed).
TEST(RemapStatements, DecadeClassesTakeTheirStatedNewIndices) {
    const std::pair<const char*, const char*> rows[] = {
        {"26 28 32 52 58 60 62 70 92 96 98 102 138", "610 193 193 115 115 115 72 72 72 5 5"},
        {"18 24 30 34 66 68 100 104 132 140 216 250", "610 200 200 157 157 157 79 79 79 11 11"},
        {"54 106 130 134 166 172 174 176 214 232 240 254",
         "610 252 243 80 165 252 80 250 171 51 50"},
        {"88 136 178 218 222 252", "610 166 209 80 165 172 86 159 166 45 51"},
        {"16 50 246", "610 109 109 37 37 37 1 1 1 1 1"},
        {"255", "610 200 - 157 157 - 86 72 166 10 11"},
    };
    for (const auto& [sources, targets] : rows) {
        std::istringstream in(targets);
        int id = 0;
        in >> id;
        for (std::string target; in >> target; ++id) {
            const Pairs* t = table(id);
            if (!t) continue;
            for (int i : index_list(sources)) {
                auto it = t->find(i);
                if (target == "-")
                    EXPECT_TRUE(it == t->end()) << id << " lists " << i;
                else
                    EXPECT_TRUE(it != t->end() && it->second == std::stoi(target))
                        << id << " at " << i;
            }
        }
    }
}

// Runs whose members hold a stated number of pairs alike (pairs that every member of the run
// holds) and, where stated, differ at between `differ_fewest` and `differ_most` indices (indices
// at which not every member gives the same result).
TEST(RemapStatements, RunsHoldTheirStatedNumberOfPairsAlike) {
    const struct {
        Id_Run run;
        int alike;
        int differ_fewest = -1;
        int differ_most = -1;
    } cases[] = {
        {{120, 129}, 13},  {{481, 483}, 48},  {{528, 529}, 56}, {{670, 671}, 80}, {{672, 673}, 61},
        {{675, 676}, 68},  {{678, 679}, 50},  {{730, 732}, 35}, {{733, 735}, 47}, {{736, 739}, 20},
        {{860, 862}, 110, 11, 12}, {{863, 865}, 110, 11, 12}, {{866, 868}, 64}, {{927, 929}, 58}, {{981, 983}, 76},
        {{80, 83}, 0},     {{512, 516}, 13},  {{870, 879}, 4},
    };
    for (const auto& c : cases) {
        const auto run = members(c.run.first, c.run.last);
        if (static_cast<int>(run.size()) != c.run.last - c.run.first + 1) continue;
        std::map<std::pair<int, int>, int> holding;
        for (const auto& [id, t] : run)
            for (auto p : *t) ++holding[p];
        int alike = 0;
        for (const auto& [pair, count] : holding) alike += count == static_cast<int>(run.size());
        EXPECT_EQ(alike, c.alike) << c.run.first << "-" << c.run.last;
        if (c.differ_most < 0) continue;
        int differ = 0;
        for (int i = 0; i < 256; ++i) {
            std::set<int> results;
            for (const auto& [id, t] : run) results.insert(t->count(i) ? t->at(i) : i);
            differ += results.size() > 1;
        }
        EXPECT_GE(differ, c.differ_fewest) << c.run.first << "-" << c.run.last;
        EXPECT_LE(differ, c.differ_most) << c.run.first << "-" << c.run.last;
    }
}

// Single pairs that the blocks name ("id index>new"; "id index>-" where the index is not listed).
TEST(RemapStatements, NamedPairsHold) {
    const char* const rows[] = {
        "860 255>220", "861 255>221", "862 255>178", "863 255>101", "864 255>219", "865 255>221",
        "981 255>250", "982 255>251", "983 255>172", "611 255>-",   "614 255>-",   "3061 22>-",
        "3062 22>21",  "880 8>3",     "880 3>40",    "858 3>40",    "859 3>40",    "1060 15>16",
        "1060 16>15",  "605 232>64",  "705 232>-",   "609 255>200", "709 255>159", "631 255>64",
        "632 255>64",  "731 255>172", "732 255>172", "637 255>200", "737 255>166", "639 255>193",
        "739 255>115",  "306 86>248",  "307 86>248",  "308 86>248",  "821 95>89",   "822 95>89",
        "823 95>89",    "827 6>2",     "828 6>2",     "829 6>2",
    };
    for (const char* row : rows) {
        std::istringstream in(row);
        int id = 0, index = 0;
        char gt = 0;
        std::string target;
        in >> id >> index >> gt >> target;
        const Pairs* t = table(id);
        if (!t) continue;
        auto it = t->find(index);
        if (target == "-")
            EXPECT_TRUE(it == t->end()) << id << " lists " << index;
        else
            EXPECT_TRUE(it != t->end() && it->second == std::stoi(target)) << id << " at " << index;
    }
}

// In the last quarter black is a new index only of the named tables, and there exactly of the
// four darkest ramp steps, none of which lists black itself.
TEST(RemapStatements, OnlyTheNamedLastQuarterTablesMakeTheDarkestStepsBlack) {
    const std::vector<int> named = index_list(
        "90 91 92 93 94 95 96 97 98 99 100 101 102 103 104 105 108 150 151 152 153 154 155 158 "
        "159 180 181 182 183 186");
    const std::set<int> makes_black(named.begin(), named.end());
    const std::set<int> darkest{224, 234, 244, 254};
    for (const auto& [id, t] : family()) {
        const bool last_quarter =
            (id >= 90 && id <= 109) || (id >= 150 && id <= 159) || (id >= 180 && id <= 188);
        if (!last_quarter) continue;
        std::set<int> to_black;
        for (auto [i, n] : t)
            if (n == 255) to_black.insert(i);
        if (makes_black.count(id)) {
            EXPECT_EQ(to_black, darkest) << id;
            EXPECT_FALSE(t.count(255)) << id;
        } else {
            EXPECT_TRUE(to_black.empty()) << id;
        }
    }
}

// Source groups that each member sends to one tone of its own; a source equal to the tone stays
// unlisted. 330 splits its dark sources between two light reds instead.
TEST(RemapStatements, GroupsTakeTheMembersTone) {
    const struct {
        Id_Run run;
        const char* sources;
        std::vector<int> tones;
    } cases[] = {
        {{331, 339}, "222 224 232 234 242 244 254 255", {63, 64, 51, 58, 64, 123, 208, 233, 123}},
        {{3512, 3517},
         "172 178 208 214 222 224 232 234 242 244 254 255",
         {123, 208, 233, 123, 232, 209}},
        {{50, 57}, "26 28 32 52 58 60 62 70 92 96 98 102 138", {59, 95, 15, 58, 94, 9, 15, 93}},
        {{50, 57}, "18 24 30 34 66 68 104 132 140", {95, 137, 23, 100, 136, 15, 95, 137}},
        {{607, 607}, "54 106 130 134 166 172 174 176 214 240 254", {93}},
    };
    for (const auto& c : cases)
        for (const auto& [id, t] : members(c.run.first, c.run.last)) {
            const int tone = c.tones[id - c.run.first];
            for (int i : index_list(c.sources)) {
                auto it = t->find(i);
                if (i == tone)
                    EXPECT_TRUE(it == t->end()) << id << " lists its tone " << i;
                else
                    EXPECT_TRUE(it != t->end() && it->second == tone) << id << " at " << i;
            }
        }
    if (const Pairs* t = table(330)) {
        std::set<int> tones;
        for (int i : index_list("222 224 232 234 242 244 254 255"))
            if (auto it = t->find(i); it != t->end()) tones.insert(it->second);
        EXPECT_EQ(tones, (std::set<int>{14, 21}));
    }
}

// Members that differ only at a stated set of colours: 126-128 from 123-125 at the purples,
// violets, blues and 26 of the second paint area, 129 from 123 at reds, pinks and oranges only,
// and 878 and 879 from 880 at the eight darkest colours.
TEST(RemapStatements, MembersDifferOnlyAtTheStatedColours) {
    const std::string purples =
        "12 18 24 26 30 32 48 54 60 66 68 90 96 98 102 104 132 134 138 140 170 176 214 240 242";
    const std::string reds = "8 10 14 16 20 22 28 34 50 52 56 58 64 70 100 216 218";
    const std::string darkest = "178 222 224 234 240 244 254 255";
    const struct {
        int a;
        int b;
        const std::string& indices;
    } cases[] = {{123, 126, purples}, {124, 127, purples}, {125, 128, purples},
                 {123, 129, reds},    {878, 880, darkest},  {879, 880, darkest}};
    for (const auto& c : cases) {
        const Pairs *ta = table(c.a), *tb = table(c.b);
        if (!ta || !tb) continue;
        auto at = [](const Pairs& t, int i) {
            auto it = t.find(i);
            return it == t.end() ? i : it->second;
        };
        std::vector<int> differ;
        for (int i = 0; i < 256; ++i)
            if (at(*ta, i) != at(*tb, i)) differ.push_back(i);
        EXPECT_EQ(differ, index_list(c.indices)) << c.a << " and " << c.b;
    }
}

// Runs of tables with a stated fewest and most pairs (a single id: its exact size), checked once
// the run is complete.
TEST(RemapStatements, RunsKeepTheirStatedSizes) {
    const struct {
        Id_Run run;
        int fewest;
        int most;
    } cases[] = {
        {{2560, 2560}, 48, 48}, {{2561, 2566}, 3, 17},  {{2567, 2569}, 27, 31},
        {{2590, 2595}, 40, 47}, {{2596, 2596}, 5, 5},   {{2597, 2597}, 8, 8},
        {{2598, 2598}, 10, 10}, {{2599, 2599}, 28, 28}, {{510, 510}, 29, 29},
        {{511, 511}, 54, 54},   {{512, 516}, 73, 77},   {{517, 517}, 38, 38},
        {{518, 518}, 24, 24},   {{519, 519}, 43, 43},
    };
    for (const auto& c : cases) {
        const auto run = members(c.run.first, c.run.last);
        if (static_cast<int>(run.size()) != c.run.last - c.run.first + 1) continue;
        int fewest = 1000, most = 0;
        for (const auto& [id, t] : run) {
            fewest = std::min(fewest, static_cast<int>(t->size()));
            most = std::max(most, static_cast<int>(t->size()));
        }
        EXPECT_EQ(fewest, c.fewest) << c.run.first << "-" << c.run.last;
        EXPECT_EQ(most, c.most) << c.run.first << "-" << c.run.last;
    }
}

// Runs with a stated number of indices that every member lists (-1 where not stated), and the new
// indices that the run's pairs use most, most used first: each is used more often than any new
// index named after it or not named.
TEST(RemapStatements, RunsListTheirStatedCoreAndUseTheirCommonestTone) {
    const struct {
        Id_Run run;
        int in_common;
        const char* commonest;
    } cases[] = {
        {{512, 516}, 70, "41"},
        {{400, 409}, 64, ""},
        {{2590, 2595}, -1, "207 164"},
    };
    for (const auto& c : cases) {
        const auto run = members(c.run.first, c.run.last);
        if (static_cast<int>(run.size()) != c.run.last - c.run.first + 1) continue;
        std::map<int, int> listing, uses;
        for (const auto& [id, t] : run)
            for (auto [i, n] : *t) {
                ++listing[i];
                ++uses[n];
            }
        int in_common = 0;
        for (auto [i, count] : listing) in_common += count == static_cast<int>(run.size());
        if (c.in_common >= 0) {
            EXPECT_EQ(in_common, c.in_common) << c.run.first << "-" << c.run.last;
        }
        std::set<int> ranked;
        for (int commonest : index_list(c.commonest)) {
            ranked.insert(commonest);
            for (auto [n, count] : uses)
                if (!ranked.count(n)) {
                    EXPECT_LT(count, uses[commonest])
                        << c.run.first << "-" << c.run.last << ": " << n << " against " << commonest;
                }
        }
    }
}

// Indices that every member of a run lists.
TEST(RemapStatements, RunsListTheirCommonIndices) {
    const std::pair<Id_Run, const char*> cases[] = {
        {{2560, 2569}, "22 28 216"},
        {{1050, 1054}, "255"},
        {{1056, 1059}, "255"},
        {{1070, 1079}, "255"},
        {{510, 519}, "136 142 172 178 208 220 222 232 252 254 255"},
    };
    for (const auto& [run, indices] : cases)
        for (const auto& [id, t] : members(run.first, run.last))
            for (int i : index_list(indices)) EXPECT_TRUE(t->count(i)) << id << " lacks " << i;
}

// 98 named third-quarter tables never list black; every other table of the quarter does.
TEST(RemapStatements, OnlyTheNamedThirdQuarterTablesLeaveBlackUnlisted) {
    std::set<int> without_black;
    for (auto [first, last] : {std::pair{0, 9},
                               {50, 59},
                               {80, 83},
                               {87, 89},
                               {120, 129},
                               {210, 217},
                               {677, 677},
                               {1055, 1055},
                               {2030, 2049},
                               {2100, 2101},
                               {2501, 2509},
                               {2560, 2569},
                               {2590, 2599}})
        for (int id = first; id <= last; ++id) without_black.insert(id);
    ASSERT_EQ(without_black.size(), 98u);
    for (const Share_Figure& share : share_figures()) {
        if (share.name != "third quarter") continue;
        for (int id : share.ids)
            if (const Pairs* t = table(id)) {
                EXPECT_EQ(t->count(255), without_black.count(id) ? 0u : 1u) << id;
            }
    }
}

// Runs whose members list no odd index but the named ones (black aside), and the highest index
// that each member lists (-1 where not stated).
TEST(RemapStatements, RunsKeepTheirOddIndicesAndHighestIndex) {
    const struct {
        Id_Run run;
        const char* odd;
        int highest;
    } cases[] = {
        {{400, 409}, "", -1},
        {{2501, 2503}, "29 65 101 133 165 169 171 217", 254},
        {{2504, 2509}, "29 65 101 133 165 169 171 217", 252},
    };
    for (const auto& c : cases) {
        const auto odd = index_list(c.odd);
        const std::set<int> allowed(odd.begin(), odd.end());
        for (const auto& [id, t] : members(c.run.first, c.run.last)) {
            for (auto [i, n] : *t)
                if (i % 2 == 1 && i != 255) {
                    EXPECT_TRUE(allowed.count(i)) << id << " lists " << i;
                }
            if (c.highest >= 0) {
                EXPECT_EQ(t->rbegin()->first, c.highest) << id;
            }
        }
    }
}

// Members that list exactly the sources of another member.
TEST(RemapStatements, SomeMembersListTheSameSources) {
    const std::pair<int, int> cases[] = {{2507, 2504}, {2508, 2505}, {2509, 2506}};
    for (auto [id, other] : cases) {
        const Pairs *a = table(id), *b = table(other);
        if (!a || !b) continue;
        std::set<int> sa, sb;
        for (auto [i, n] : *a) sa.insert(i);
        for (auto [i, n] : *b) sb.insert(i);
        EXPECT_EQ(sa, sb) << id << " and " << other;
    }
}

// The colour groups of sprite sets 19, 23, 27 and 31 that a table moves whole, each to its stated
// new index: "first-last g6 g7 g8 g9" ("-": the group is not stated for the table; "*": moved
// whole to a new index that is not stated).
TEST(RemapStatements, GroupsOfTheBodyColoursTakeTheirStatedTones) {
    const std::vector<int> groups[] = {
        index_list("26 28 32 52 58 60 62 70 92 96 98 102 138"),
        index_list("18 24 30 34 66 68 104 132 140"),
        index_list("54 106 130 134 166 172 174 176 214 232 240 254"),
        index_list("88 136 178 218 222 252"),
    };
    const char* const rows[] = {
        "700-702 29 71 - -",    "703-705 21 64 - -",    "706-708 7 14 - -",
        "709 193 200 158 159",  "1050 29 71 23 58",     "1051 29 71 107 106",
        "1052 29 71 143 221",   "1053 193 200 158 159", "1054 193 200 252 166",
        "1055 193 200 243 209", "1056 5 11 51 45",      "1057 5 11 50 51",
        "1058 5 11 93 94",      "1059 - - 23 -",        "1070 17 23 100 95",
        "1071 17 23 58 94",     "1072 22 28 71 65",     "1073 17 23 101 137",
        "1074 - - 57 59",       "1075 - - 100 101",     "1076 - - 135 136",
        "1077 - - 51 58",       "1078 - - 93 94",       "1079 - - 101 101",
        "640 - - 166 202",      "641 - - 165 173",      "642 - - 161 160",
        "643 - - 166 195",      "644 - - 166 202",      "645 - - 116 115",
        "646 - - 123 159",      "647 - - 124 202",      "648 - - 249 123",
        "649 - - 166 125",      "670 - - 100 *",        "671 - - 135 *",
        "672 - - 87 *",         "673 - - 89 *",         "674 - - 94 *",
        "675 - - 57 *",         "676 - - 57 *",         "678 - - 86 *",
        "679 - - 49 *",
    };
    for (const char* row : rows) {
        std::istringstream in(row);
        std::string ids, tone[4];
        in >> ids >> tone[0] >> tone[1] >> tone[2] >> tone[3];
        const auto dash = ids.find('-');
        const int first = std::stoi(ids.substr(0, dash));
        const int last = dash == std::string::npos ? first : std::stoi(ids.substr(dash + 1));
        for (const auto& [id, t] : members(first, last))
            for (int k = 0; k < 4; ++k) {
                if (tone[k] == "-") continue;
                std::set<int> results;
                for (int i : groups[k]) {
                    auto it = t->find(i);
                    results.insert(it == t->end() ? i : it->second);
                }
                if (tone[k] == "*") {
                    EXPECT_EQ(results.size(), 1u) << id << " splits g" << k + 6;
                } else {
                    EXPECT_EQ(results, std::set<int>{std::stoi(tone[k])}) << id << " g" << k + 6;
                }
            }
    }
}

// Odd indices of sprite set 19's tables: 640, 641 and 528 hold exactly the odd-index pairs of 850,
// 642-647 list 23 odd indices each, 648 and 649 none.
TEST(RemapStatements, SetNineteenTablesCarryTheirOddColours) {
    auto odd = [](const Pairs& t) {
        Pairs out;
        for (auto [i, n] : t)
            if (i % 2 == 1 && i != 255) out[i] = n;
        return out;
    };
    const Pairs* t850 = table(850);
    for (int id : {640, 641, 528}) {
        const Pairs* t = table(id);
        if (!t || !t850) continue;
        EXPECT_EQ(odd(*t), odd(*t850)) << id;
        EXPECT_EQ(odd(*t).size(), 31u) << id;
    }
    for (const auto& [id, t] : members(642, 649))
        EXPECT_EQ(odd(*t).size(), id <= 647 ? 23u : 0u) << id;
}

// In the third quarter a table that moves one of the four shade classes or the four palest indices
// whole to one new index moves all five of these groups whole.
TEST(RemapStatements, ThirdQuarterTablesFollowAllFiveClassesOrNone) {
    const std::vector<int> palest = index_list("36 42 72 114");
    for (const Share_Figure& share : share_figures()) {
        if (share.name != "third quarter") continue;
        for (int id : share.ids) {
            const Pairs* t = table(id);
            if (!t) continue;
            auto whole = [t](const std::vector<int>& group) {
                std::set<int> results;
                for (int i : group) results.insert(t->count(i) ? t->at(i) : i);
                return results.size() == 1;
            };
            int followed = whole(palest);
            for (int k = 0; k < 4; ++k) followed += whole(shade_class(k));
            EXPECT_TRUE(followed == 0 || followed == 5) << id << " moves " << followed << " whole";
        }
    }
}

// 677 gives the dark group of the body colours eleven different new colours.
TEST(RemapStatements, Table677SpreadsItsDarkGroup) {
    const Pairs* t = table(677);
    ASSERT_NE(t, nullptr);
    std::set<int> tones;
    for (int i : index_list("54 106 130 134 166 172 174 176 214 232 240 254")) {
        auto it = t->find(i);
        tones.insert(it == t->end() ? i : it->second);
    }
    EXPECT_EQ(tones.size(), 11u);
}
