// The remap family as a whole: the contract every table keeps, the ids that have tables, each
// table's stated size and listed span, and the figures of each share of the family.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "tests/genetics/remap_figures.h"
#include "tests/genetics/remap_fixture.h"

using namespace genetics;

using namespace remap_test;

namespace {

// Where a table's listed span may lie is a figure of its share (RemapShares).
TEST(RemapFamily, EveryTableKeepsTheContract) {
    // A table maps an old colour index to a new one. Index 0 is white, the transparent colour, so
    // it may be neither a key nor a result: a pixel that became 0 would leave a hole in the fish.
    // An empty table ends the test at once, while the other checks go on to the next table.
    for (const auto& [id, pairs] : family()) {
        SCOPED_TRACE("variant " + std::to_string(id));
        ASSERT_FALSE(pairs.empty());
        EXPECT_FALSE(pairs.count(0)) << "index 0 is listed";
        for (auto [i, n] : pairs) EXPECT_NE(n, 0) << "index " << i << " becomes 0";
        EXPECT_LE(pairs.size(), 126u);
    }
}

// Checks one direction only, that no table lies outside the valid ids; EveryIdOfTheRunsHasATable
// checks the other. Together they make the two sets of ids equal.
TEST(RemapFamily, TablesExistOnlyForTheIdsOfTheSeventeenRuns) {
    const auto ids = family_ids();
    ASSERT_EQ(ids.size(), 1100u);
    const std::set<int> valid(ids.begin(), ids.end());
    for (const auto& [id, pairs] : family()) EXPECT_TRUE(valid.count(id)) << id;
    // Every entry is reachable under its own id, in ascending order.
    int previous = -1;
    // Starting from -1 lets id 0 come first. The comparison is strict, so a duplicate id fails as
    // well as one out of order.
    for (const auto& e : Remap_Tables()) {
        EXPECT_GT(e.variant_id, previous);
        previous = e.variant_id;
    }
    for (int no_table : {84, 85, 86, 189, 199, 384, 399, 2500, 3530}) EXPECT_FALSE(table(no_table));
}

TEST(RemapFamily, EveryIdOfTheRunsHasATable) {
    // Gathers the ids before comparing, so that a failure prints the whole list instead of the
    // first gap.
    std::vector<int> missing;
    for (int id : family_ids())
        if (!table(id)) missing.push_back(id);
    EXPECT_EQ(missing, std::vector<int>{}) << "ids without a table";
}

TEST(RemapFamily, EachTableHasItsStatedSizeAndSpan) {
    for (const Table_Figure& f : table_figures()) {
        auto t = table(f.id);
        if (!t) continue;  // counted by EveryIdOfTheRunsHasATable
        SCOPED_TRACE("variant " + std::to_string(f.id));
        EXPECT_EQ(static_cast<int>(t->size()), f.pairs);
        // The pairs are sorted by old index, so the first and last entries bound the span. Gaps
        // inside it are allowed: a table listing 7, 9 and 15 has size 3, first 7 and last 15.
        EXPECT_EQ(t->begin()->first, f.first);
        EXPECT_EQ(t->rbegin()->first, f.last);
    }
}

TEST(RemapFamily, EachCompleteBlockHasItsStatedFigures) {
    for (const Block_Figure& b : block_figures()) {
        std::vector<const Pairs*> members;
        for (int id : b.ids)
            if (const Pairs* t = table(id)) members.push_back(t);
        // Totals and shared counts have meaning only over the full block, so a block with a
        // missing member is passed over here.
        if (members.size() != b.ids.size()) continue;  // counted by EveryIdOfTheRunsHasATable
        SCOPED_TRACE("block from " + std::to_string(b.ids.front()));
        int total = 0, fewest = 1000, most = 0;
        std::map<int, int> listing;  // index -> members listing it
        // Counts members that hold the same old and new index together, which is stricter than
        // listing the index. If two members hold 7>8 and a third 7>9, index 7 is listed by all
        // three, but neither pair is held by all.
        std::map<std::pair<int, int>, int> holding;
        for (const Pairs* t : members) {
            const int n = static_cast<int>(t->size());
            total += n;
            fewest = std::min(fewest, n);
            most = std::max(most, n);
            for (auto p : *t) {
                ++listing[p.first];
                ++holding[p];
            }
        }
        const int count = static_cast<int>(members.size());
        // A table holds an old index at most once, so a count equal to the number of members means
        // that each of them has the entry. The same lambda serves both maps.
        auto all = [count](const auto& m) {
            return static_cast<int>(
                std::count_if(m.begin(), m.end(), [count](auto& e) { return e.second == count; }));
        };
        EXPECT_EQ(fewest, b.fewest);
        EXPECT_EQ(most, b.most);
        // A negative figure means that none is stated for this block; fewest and most are compared
        // in every case.
        if (b.total >= 0) {
            EXPECT_EQ(total, b.total);
        }
        if (b.listed_by_all >= 0) {
            EXPECT_EQ(all(listing), b.listed_by_all);
        }
        if (b.listed_by_any >= 0) {
            EXPECT_EQ(static_cast<int>(listing.size()), b.listed_by_any);
        }
        if (b.pairs_held_by_all >= 0) {
            EXPECT_EQ(all(holding), b.pairs_held_by_all);
        }
    }
}

TEST(RemapFamily, EachShareHasItsStatedFigures) {
    for (const Share_Figure& s : share_figures()) {
        SCOPED_TRACE(s.name);
        int pairs = 0, fewest = 1000, most = 0, listing_black = 0;
        int referring_to_themselves = 0, pairs_referring = 0;
        int fewest_new = 1000, most_new = 0, lowest_last = 1000, highest_last = 0;
        std::set<int> black_targets, new_indices;
        std::set<std::pair<int, int>> different_pairs;
        std::vector<int> new_per_table;
        for (int id : s.ids) {
            const Pairs* t = table(id);
            // The share figures are sums over all its ids, so a missing table ends the whole test
            // here, and the shares after it are not compared.
            ASSERT_NE(t, nullptr) << id;
            if (auto black = t->find(255); black != t->end()) {
                ++listing_black;
                black_targets.insert(black->second);
            }
            const int n = static_cast<int>(t->size());
            pairs += n;
            fewest = std::min(fewest, n);
            most = std::max(most, n);
            // A pair refers to its own table when its new index is itself listed as an old one. In
            // a table of 7>9 and 9>16, the pair 7>9 counts and 9>16 does not, giving one referring
            // pair and one such table.
            const auto referring =
                std::count_if(t->begin(), t->end(), [t](auto p) { return t->count(p.second) > 0; });
            referring_to_themselves += referring > 0;
            pairs_referring += static_cast<int>(referring);
            // A set, so several old indices that turn into the same new one count once: 7>9 and
            // 8>9 give one new index. It is kept per table for the fewest, most and median, then
            // merged into the set of the share.
            std::set<int> own_new;
            for (auto p : *t) {
                own_new.insert(p.second);
                different_pairs.insert(p);
            }
            new_indices.insert(own_new.begin(), own_new.end());
            fewest_new = std::min(fewest_new, static_cast<int>(own_new.size()));
            most_new = std::max(most_new, static_cast<int>(own_new.size()));
            new_per_table.push_back(static_cast<int>(own_new.size()));
            // Compares the highest old index of each table, giving the range in which the tables
            // of the share end.
            lowest_last = std::min(lowest_last, t->rbegin()->first);
            highest_last = std::max(highest_last, t->rbegin()->first);
        }
        EXPECT_EQ(static_cast<int>(s.ids.size()), s.tables);
        EXPECT_EQ(pairs, s.pairs);
        EXPECT_EQ(fewest, s.fewest);
        EXPECT_EQ(most, s.most);
        // A figure of -1 is not stated for the share.
        auto expect_stated = [](int actual, int stated, const char* what) {
            if (stated >= 0) {
                EXPECT_EQ(actual, stated) << what;
            }
        };
        expect_stated(listing_black, s.listing_black, "tables listing black");
        expect_stated(static_cast<int>(black_targets.size()), s.black_targets,
                      "new indices of black");
        expect_stated(referring_to_themselves, s.referring_to_themselves,
                      "tables referring to themselves");
        expect_stated(pairs_referring, s.pairs_referring, "pairs referring to their table");
        expect_stated(static_cast<int>(new_indices.size()), s.new_indices, "different new indices");
        expect_stated(static_cast<int>(different_pairs.size()), s.different_pairs,
                      "different pairs");
        expect_stated(fewest_new, s.fewest_new_indices, "fewest new indices of a table");
        expect_stated(most_new, s.most_new_indices, "most new indices of a table");
        if (s.median_new_indices >= 0) {
            auto tables_using_at_most = [&new_per_table](int m) {
                return static_cast<int>(std::count_if(new_per_table.begin(), new_per_table.end(),
                                                      [m](int n) { return n <= m; }));
            };
            const int count = static_cast<int>(new_per_table.size());
            // Checks the median without sorting: it is the smallest number that at least half the
            // tables stay within. For 3, 4, 6 and 8 new indices it is 4, since two tables use at
            // most 4 and 2 * 2 >= 4, while one uses at most 3 and 2 * 1 < 4. With an even count
            // this picks the lower middle value, not an average. Doubling avoids halving an odd
            // count.
            EXPECT_GE(2 * tables_using_at_most(s.median_new_indices), count);
            EXPECT_LT(2 * tables_using_at_most(s.median_new_indices - 1), count);
        }
        expect_stated(lowest_last, s.lowest_last, "lowest last listed index");
        expect_stated(highest_last, s.highest_last, "highest last listed index");
    }
}

}  // namespace
