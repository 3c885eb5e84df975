// What the blocks state beyond each table's size: pairs that every member of a run holds, groups
// that a run moves whole, indices that only some members list, how many new indices a table uses
// and how many indices its main tones take.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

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

TEST(RemapStatements, RunsHoldTheirSharedPairs) {
    const std::pair<Id_Run, const char*> shared[] = {
        {{2581, 2583}, "29>249 63>248 65>250 101>252 219>250 94>59 220>101"},
        {{2584, 2589}, "51>11 65>137 93>53 101>131 171>131 217>131 219>95"},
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
