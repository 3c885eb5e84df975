// How often a table of the remap family is another table with one to six pairs added, and which
// added sets recur.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

#include "tests/genetics/remap_fixture.h"

namespace remap_test {
namespace {

using Pair_List = std::vector<std::pair<int, int>>;

struct Extension {
    int id;
    int base;
    Pair_List added;
};

// Every (table, base) where the table holds every pair of the base and one to six pairs more.
std::vector<Extension> extensions() {
    std::vector<std::pair<int, Pair_List>> tables;
    for (const auto& [id, t] : family()) tables.emplace_back(id, Pair_List(t.begin(), t.end()));
    std::vector<Extension> out;
    for (const auto& [id, t] : tables)
        for (const auto& [base, b] : tables) {
            if (b.size() >= t.size() || t.size() - b.size() > 6) continue;
            if (!std::includes(t.begin(), t.end(), b.begin(), b.end())) continue;
            Extension e{id, base, {}};
            std::set_difference(t.begin(), t.end(), b.begin(), b.end(),
                                std::back_inserter(e.added));
            out.push_back(std::move(e));
        }
    return out;
}

TEST(RemapCensus, AddedSetsRecurAsOften) {
    const auto all = extensions();
    std::map<Pair_List, int> times;
    for (const Extension& e : all) ++times[e.added];

    const struct {
        const char* added;
        int times;
    } recurring[] = {
        {"15>16 17>22", 39},
        {"9>7 15>10 51>52", 33},
        {"7>8 9>15 51>52", 18},
        {"51>14 87>50", 15},
        {"7>9 9>16 15>22 57>59 59>95", 12},
        {"7>44 17>11 95>89 99>101", 12},
        {"137>135 173>207 217>170 219>171 221>143", 10},
        {"9>10 15>16 17>16 51>52", 10},
    };
    for (const auto& r : recurring) {
        const Pairs set = pair_list(r.added);
        EXPECT_EQ(times[Pair_List(set.begin(), set.end())], r.times) << r.added;
    }

    // A set added six times or more concerns odd indices only.
    for (const auto& [added, n] : times) {
        if (n < 6) continue;
        for (auto [i, new_index] : added) EXPECT_EQ(i % 2, 1) << i << " added " << n << " times";
    }
}

}  // namespace
}  // namespace remap_test
