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

// Every set added six times or more, with how often the tables give it, and the relations in all:
// 219, 211 of them with odd indices only. In 300-383 every id is the table a hundred up plus its
// pairs for the odd indices 7 9 15 17 23 51 57 59 95 99, so each such id with those pairs is one
// relation over it and each without them is its twin: the 60 ids there that are no twin carry 60
// relations, and moving a set among them trades one row for another. The other 159 are carried
// outside 300-383. The comment above each row names its carriers (carrier/base).
// tools/remap_census.py prints each row's carriers and the budgets that a rework must keep.
TEST(RemapCensus, AddedSetsRecurAsOften) {
    const auto all = extensions();
    std::map<Pair_List, int> times;
    for (const Extension& e : all) ++times[e.added];

    const struct {
        const char* added;
        int times;
    } recurring[] = {
        // 1000-1002/906-908, 1009-1011/933-935, 1018-1020/960-962, 1024-1026/975-977, 1059/727,
        // 1060/728, 1061/729, 1064/741, 1065-1067/736-738, 1068/754, 1069/756, 1070/752,
        // 1072/755, 1073/753, 1075/770, 3050/550, 3053/559, 3058/568, 3059/582, 3500-3502/400-402,
        // 3508/420, 3510/428, 3511/429, 3521-3523/454-456, 508/558.
        {"15>16 17>22", 39},
        // 1008/926, 1021/963, 1023/965, 1027-1029/978-980, 1050-1052/700-702, 1054/710,
        // 1055/711, 1057/719, 1058/720, 1071/751, 1074/769, 1076/771, 1077-1079/766-768,
        // 3052/556, 3057/567, 3060/572, 3067/574, 3506/418, 3507/419, 3509/427,
        // 3518-3520/451-453, 3525/467, 3526/468, 523/573, 525/575.
        {"9>7 15>10 51>52", 33},
        // 1005/917, 1012-1017/945-950, 1053/709, 1062/739, 1063/740, 3051/553, 3054/562,
        // 3055/563, 3056/578, 3063 over 580 and its twin 530, 3064/564, 3066/569, 3068/588,
        // 3503-3505/409-411, 3512-3517/436-441, 660/760. (1003 and 1004 hold the set over 915
        // and 916 but lack or add 214, as the kin of their blocks require.)
        {"9>44 15>7 17>50 51>87 93>128", 29},
        // 303-305, 321, 323, 330, 331, 351-353 and 366-368 over the ids a hundred up, 500/550,
        // 501/551, 503/553, 603/703, 604/704.
        {"7>8 9>15 51>52", 18},
        // 200-205/0-5, 2596-2598/2564-2566, 87-92/171-176.
        {"51>14 87>50", 15},
        // 300-302, 327-329, 354-356 and 369-371 over the ids a hundred up.
        {"7>9 9>16 15>22 57>59 59>95", 12},
        // 332, 336, 338, 360-362 and 373-375 over the ids a hundred up, 507/557, 520/570,
        // 524/574.
        {"7>44 17>11 95>89 99>101", 12},
        // 309-311, 339 and 340 over the ids a hundred up, 539/589, 661/761, 662/762, 2562/2561,
        // 677 over 61 and its twin 777.
        {"9>7 15>50 23>58 51>87 57>93", 11},
        // 96-99/177-180, 100/181, 101/182, 206/9, 208/11, 210/13, 211/14.
        {"137>135 173>207 217>170 219>171 221>143", 10},
        // 312-314, 341, 342, 344, 345 and 347 over the ids a hundred up, 504/554, 2568/2600.
        {"15>50", 10},
        // 318-320, 357-359, 372, 376 and 377 over the ids a hundred up, 519/569.
        {"9>10 15>16 17>16 51>52", 10},
        // 509/559, 518/568, 600/700, 602/702, 620/720, 806/906.
        {"1>2 7>9 9>16 15>22 57>59 59>95", 6},
    };
    int odd_only = 0;
    for (const auto& [added, n] : times) {
        const bool odd =
            std::all_of(added.begin(), added.end(), [](auto p) { return p.first % 2; });
        odd_only += odd ? n : 0;
        if (n < 6) continue;
        // A set added six times or more concerns odd indices only, and is one of the rows.
        EXPECT_TRUE(odd) << n << " times";
        EXPECT_TRUE(std::any_of(std::begin(recurring), std::end(recurring),
                                [&](const auto& r) {
                                    const Pairs set = pair_list(r.added);
                                    return Pair_List(set.begin(), set.end()) == added;
                                }))
            << "a set added " << n << " times is not a row";
    }
    for (const auto& r : recurring) {
        const Pairs set = pair_list(r.added);
        EXPECT_EQ(times[Pair_List(set.begin(), set.end())], r.times) << r.added;
    }
    // The rows make 205 relations; the rarer sets the other 14, six of them with odd indices only
    // (322, 337, 343 and 346 over the ids a hundred up, 680/780, 683/783).
    EXPECT_EQ(all.size(), 219u);
    EXPECT_EQ(odd_only, 211);
}

}  // namespace
}  // namespace remap_test
