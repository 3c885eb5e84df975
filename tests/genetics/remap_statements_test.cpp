// What the blocks state of the remap family beyond each table's size, read from the statement file
// beside the remap data (genetics/remap/remap_statements.txt): one case per line, named after the
// line's kind, first field and line number, checked against the generated tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/genetics/remap_figures.h"
#include "tests/genetics/remap_fixture.h"
#include "tests/genetics/remap_statement_file.h"

namespace remap_statements_check {
namespace {

using remap_test::family;
using remap_test::Field;
using remap_test::grouped;
using remap_test::id_runs;
using remap_test::index_list;
using remap_test::pair_list;
using remap_test::Pairs;
using remap_test::result_of;
using remap_test::Share_Figure;
using remap_test::share_figures;
using remap_test::Statement;
using remap_test::table;
using Fields = std::vector<std::string>;

// Turns each line of the statement file into a test case and holds it against the remap tables.
// The reader checks a line's fields by the shapes in statement_checks; the case then looks up its
// kind there and passes the fields to the check function, which parses them again with the small
// helpers below and relies on their shape being right. Many checks pass over tables that do not
// exist, and those that sum up a run return early unless the run is whole. Checks that use
// named_table or share_ids fail on a missing table or share instead.
struct Id_Run {
    int first;
    int last;
};

// Without a dash, substr takes the whole text and both ends are the same: "2581-2583" gives {2581,
// 2583} and "572" gives {572, 572}.
Id_Run run_of(const std::string& text) {
    const auto dash = text.find('-');
    const int first = std::stoi(text.substr(0, dash));
    return {first, dash == std::string::npos ? first : std::stoi(text.substr(dash + 1))};
}

// Both ends belong to the run. A run whose last is below its first, such as {0, -1}, holds no id,
// which check_not_listed makes use of.
bool in_run(int id, Id_Run run) {
    return id >= run.first && id <= run.last;
}

// The tables of the run that exist.
std::vector<std::pair<int, const Pairs*>> tables_in(Id_Run run) {
    // Ids without a table are left out without a failure, and the rest come in rising order of id.
    // A caller that needs the full run must ask whole_run as well.
    std::vector<std::pair<int, const Pairs*>> out;
    for (int id = run.first; id <= run.last; ++id)
        if (const Pairs* t = table(id)) out.push_back({id, t});
    return out;
}

// For 2020-2022 this needs three tables. Checks that count or combine over a run ask this first,
// because a figure stated for the full run cannot be compared with one taken from part of it.
bool whole_run(const std::vector<std::pair<int, const Pairs*>>& tables, Id_Run run) {
    return static_cast<int>(tables.size()) == run.last - run.first + 1;
}

// A "-" leaves a figure unstated, and the check then skips that comparison. In decade and
// class-targets it is a claim of its own instead, and is handled there.
bool stated(const std::string& field) {
    return field != "-";
}

// std::stoi throws on text that is no number, so a field that may be "-" has to pass through
// stated or a comparison with "-" first.
int number(const std::string& field) {
    return std::stoi(field);
}

// Splits on runs of white space, so spaces at the ends or doubled between words give no empty
// entries, and an empty text gives none at all.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The pieces keep their spaces: "6 246; 8 44" gives "6 246" and " 8 44". The callers pass each
// piece on to index_list.
std::vector<std::string> groups_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string g; std::getline(in, g, ';');) out.push_back(g);
    return out;
}

// Makes comparisons free of order and repeats.
std::set<int> set_of(const std::vector<int>& v) {
    return {v.begin(), v.end()};
}

// Indices where a negative number takes that index out again: "<set> -88 245" is the set without
// 88 and with 245.
std::set<int> index_set(const std::string& text) {
    // The numbers are taken from left to right, so order counts: "88 -88" ends without 88, while
    // "-88 88" ends with it. Taking out an index that is not there changes nothing. Index 0 cannot
    // be taken out, having no negative form.
    std::set<int> out;
    for (int i : index_list(text))
        if (i < 0)
            out.erase(-i);
        else
            out.insert(i);
    return out;
}

// The four shade classes of even indices, and the four palest indices.
const std::vector<int>& shade_class(int k) {
    // Built once, at the first call. The position of a class is its k, from 0 to 3 and not
    // checked; check_shade_targets pairs it with the stated target at the same position, so the
    // order of these lines matters.
    static const std::vector<int> classes[] = {
        index_list("6 8 10 12 14 16 20 26 46 50 54 78 88 120 122 246"),
        index_list("18 22 24 30 34 48 52 58 60 68 92 94 116 126 130 134 204"),
        index_list("28 32 44 56 80 84 90 96 98 104 124 132 136 162 164 170 174 216"),
        index_list("62 64 86 100 128 138 140 142 166 168 172 206 232 248 250 252"),
    };
    return classes[k];
}
// Kept apart from the four classes, because sends_shade_classes_whole does not look at these
// indices; the checks that need them test them separately.
const std::vector<int> kPalest = index_list("36 42 72 114");

// The four colour groups of the bodies of sprite sets 19, 23, 27 and 31.
const std::vector<int>& body_group(int k) {
    // The order matches the four tones of a body-tones statement. Here k runs from 0 to 3, while
    // failure messages count the groups from 1.
    static const std::vector<int> groups[] = {
        index_list("26 28 32 52 58 60 62 70 92 96 98 102 138"),
        index_list("18 24 30 34 66 68 104 132 140"),
        index_list("54 106 130 134 166 172 174 176 214 232 240 254"),
        index_list("88 136 178 218 222 252"),
    };
    return groups[k];
}

// A group moves whole when its indices share one result, whatever that is. The results come from
// result_of, so an index the table does not list takes part too. An empty group gives no result
// and so counts as not whole.
bool moves_whole(const Pairs& t, const std::vector<int>& group) {
    std::set<int> results;
    for (int i : group) results.insert(result_of(t, i));
    return results.size() == 1;
}

// The classes may go to four different results or share one; what counts is that none is split.
bool sends_shade_classes_whole(const Pairs& t) {
    for (int k = 0; k < 4; ++k)
        if (!moves_whole(t, shade_class(k))) return false;
    return true;
}

// Index 255 is left out although it is odd, so the odd checks say nothing of it and
// check_even_pairs_are keeps it among the even ones.
bool is_odd_index(int i) {
    return i % 2 == 1 && i != 255;
}

// Keeps the new indices as well, for comparing where odd indices go; odd_sources keeps just which
// ones are listed.
Pairs odd_pairs(const Pairs& t) {
    Pairs out;
    for (auto [i, n] : t)
        if (is_odd_index(i)) out[i] = n;
    return out;
}

std::set<int> odd_sources(const Pairs& t) {
    std::set<int> out;
    for (auto [i, n] : t)
        if (is_odd_index(i)) out.insert(i);
    return out;
}

// The listed indices without where they go, so two tables with different new indices can still
// have equal sources.
std::set<int> sources(const Pairs& t) {
    std::set<int> out;
    for (auto [i, n] : t) out.insert(i);
    return out;
}

// The tables of the share named `name`; an unknown share fails.
std::vector<int> share_ids(const std::string& name) {
    for (const Share_Figure& share : share_figures())
        if (share.name == name) return share.ids;
    // The failure is recorded without stopping the test. The empty list makes the caller's loop do
    // nothing, and the case still fails.
    ADD_FAILURE() << "no share is named " << name;
    return {};
}

// The named table; a missing one fails.
const Pairs* named_table(int id) {
    // For checks where a missing table must not pass. Calling table directly leaves that choice to
    // the caller, and many checks return quietly on null. The caller here must still test for
    // null, since the failure does not stop it.
    const Pairs* t = table(id);
    if (!t) ADD_FAILURE() << "no table " << id;
    return t;
}

// shared-pairs RUN | PAIRS
void check_shared_pairs(const Fields& f) {
    // The pairs must be in each table found, but a table may hold others besides; pairs-alike is
    // the kind that asks for the exact set.
    for (const auto& [id, t] : tables_in(run_of(f[0])))
        for (auto [i, n] : pair_list(f[1])) {
            // Looking up with find makes an index that is not listed fail here, even where the
            // stated pair would keep it unchanged.
            auto it = t->find(i);
            EXPECT_TRUE(it != t->end() && it->second == n) << id << " at " << i;
        }
}

// groups-whole RUN | GROUPS
void check_groups_whole(const Fields& f) {
    for (const auto& [id, t] : tables_in(run_of(f[0])))
        for (const std::string& g : groups_of(f[1])) {
            // A table may leave a group out altogether, but once it lists one index of it, it must
            // list them all and send them to one new index. For "6 246", a table with just 6 has
            // one listed against two and fails.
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

// roles-alike RUN | GROUPS
void check_roles_alike(const Fields& f) {
    // Looser than groups-whole: the results are compared through result_of, so a role may be
    // partly listed as long as its indices end up alike.
    for (const auto& [id, t] : tables_in(run_of(f[0])))
        for (const std::string& role : groups_of(f[1])) {
            std::set<int> results;
            for (int i : index_list(role)) results.insert(result_of(*t, i));
            EXPECT_EQ(results.size(), 1u) << id << " splits " << role;
        }
}

// Shared by listed-only-by and not-listed. Tables of the block inside the run are passed over,
// without checking that they do list the indices.
void check_unlisted_outside(Id_Run block, Id_Run run, const std::string& indices) {
    for (const auto& [id, t] : tables_in(block)) {
        if (in_run(id, run)) continue;
        for (int i : index_list(indices)) {
            EXPECT_EQ(t->count(i), 0u) << id << " lists " << i;
        }
    }
}

// listed-only-by BLOCK | RUN | INDICES
void check_listed_only_by(const Fields& f) {
    check_unlisted_outside(run_of(f[0]), run_of(f[1]), f[2]);
}

// not-listed RUN | INDICES
void check_not_listed(const Fields& f) {
    // The run {0, -1} is empty, so no table of the block is excepted.
    check_unlisted_outside(run_of(f[0]), {0, -1}, f[1]);
}

// tones ID | COUNT | TONES
void check_tones(const Fields& f) {
    const int id = number(f[0]);
    const Pairs* t = table(id);
    if (!t) return;
    // How many listed indices go to each new index. For pairs 1>9, 2>9 and 3>7 this holds 9:2 and
    // 7:1, which is two tones.
    std::map<int, int> uses;
    for (auto [i, n] : *t) ++uses[n];
    // The size has to be compared before the loop below, where uses[n] adds an entry for a tone
    // that the table does not use.
    if (stated(f[1])) {
        EXPECT_EQ(static_cast<int>(uses.size()), number(f[1])) << id;
    }
    for (const std::string& tone : words(f[2])) {
        const auto colon = tone.find(':');
        const int n = std::stoi(tone.substr(0, colon));
        // A tone that the table never uses reads as 0 and fails against a higher count. Tones left
        // out of the statement are not checked here.
        EXPECT_EQ(uses[n], std::stoi(tone.substr(colon + 1))) << id << " tone " << n;
    }
}

// pairs-in-common ID | ID | PAIRS
void check_pairs_in_common(const Fields& f) {
    const int a = number(f[0]), b = number(f[1]);
    const Pairs *ta = table(a), *tb = table(b);
    if (!ta || !tb) return;
    // Same index and same new index in both tables. The comparison is exact, so a shared pair
    // missing from the statement fails as well.
    Pairs shared;
    for (auto [i, n] : *ta)
        if (auto it = tb->find(i); it != tb->end() && it->second == n) shared[i] = n;
    EXPECT_EQ(shared, pair_list(f[2])) << a << " and " << b;
}

// agree ID | ID | SAME | DIFFER
void check_agree(const Fields& f) {
    const int a = number(f[0]), b = number(f[1]);
    const Pairs *ta = table(a), *tb = table(b);
    if (!ta || !tb) return;
    // The two figures are counted differently. "same" counts pairs listed alike in both tables,
    // while "differ" compares the results of all 256 indices, listed or not, so the two need not
    // add up to 256.
    int same = 0, differ = 0;
    for (auto [i, n] : *ta)
        if (auto it = tb->find(i); it != tb->end() && it->second == n) ++same;
    for (int i = 0; i < 256; ++i) differ += result_of(*ta, i) != result_of(*tb, i);
    if (stated(f[2])) {
        EXPECT_EQ(same, number(f[2])) << a << " and " << b;
    }
    if (stated(f[3])) {
        EXPECT_EQ(differ, number(f[3])) << a << " and " << b;
    }
}

// triples-agree RUNS | FEWEST | MOST
void check_triples_agree(const Fields& f) {
    std::vector<Id_Run> triples;
    for (const std::string& w : words(f[0])) triples.push_back(run_of(w));
    // Both start outside what can be counted. If no two tables are compared, most stays at -1,
    // which no stated count equals, and the case fails instead of passing empty.
    int fewest = 256, most = -1;
    // With y starting above x, each two runs meet once and tables of the same run are not
    // compared. Three full runs of three tables give 3 times 9, or 27, comparisons.
    for (std::size_t x = 0; x < triples.size(); ++x)
        for (std::size_t y = x + 1; y < triples.size(); ++y)
            for (const auto& [a, ta] : tables_in(triples[x]))
                for (const auto& [b, tb] : tables_in(triples[y])) {
                    int same = 0;
                    for (auto [i, n] : *ta)
                        if (auto it = tb->find(i); it != tb->end() && it->second == n) ++same;
                    fewest = std::min(fewest, same);
                    most = std::max(most, same);
                }
    EXPECT_EQ(fewest, number(f[1])) << f[0];
    EXPECT_EQ(most, number(f[2])) << f[0];
}

// lists-only SHARE | INDICES
void check_lists_only(const Fields& f) {
    // id_runs is used here on indices, so that they can be written as runs: "1-3 6" allows 1, 2, 3
    // and 6. An allowed index that no table lists is no failure.
    const std::set<int> allowed = set_of(id_runs(f[1]));
    for (int id : share_ids(f[0]))
        if (const Pairs* t = table(id)) {
            for (auto [i, n] : *t) EXPECT_TRUE(allowed.count(i)) << id << " lists " << i;
        }
}

// own-indices BLOCK | RUN | COUNT
void check_own_indices(const Fields& f) {
    const Id_Run block_run = run_of(f[0]), run = run_of(f[1]);
    const auto block = tables_in(block_run);
    // A table missing outside the run could hide an index that it lists too, and the count of the
    // run's own indices would come out too high.
    if (!whole_run(block, block_run)) return;
    std::set<int> inside, outside;
    for (const auto& [id, t] : block)
        for (auto [i, n] : *t) (in_run(id, run) ? inside : outside).insert(i);
    int own = 0;
    for (int i : inside) own += !outside.count(i);
    EXPECT_EQ(own, number(f[2])) << f[1];
}

// lists-more ID | ID | INDICES
void check_lists_more(const Fields& f) {
    const int larger = number(f[0]), smaller = number(f[1]);
    const Pairs *big = table(larger), *small = table(smaller);
    if (!big || !small) return;
    // The larger table must list everything the smaller one does, and the surplus must be exactly
    // the stated indices. Where the indices go plays no part.
    std::set<int> extra;
    for (auto [i, n] : *big)
        if (!small->count(i)) extra.insert(i);
    for (auto [i, n] : *small) EXPECT_TRUE(big->count(i)) << larger << " lacks " << i;
    EXPECT_EQ(extra, set_of(index_list(f[2]))) << larger;
}

// no-pair-shared ID | BLOCK
void check_no_pair_shared(const Fields& f) {
    const int id = number(f[0]);
    const Pairs* t = table(id);
    if (!t) return;
    for (const auto& [other, u] : tables_in(run_of(f[1]))) {
        // The table may lie in the block itself and would share all its pairs with itself.
        if (other == id) continue;
        for (auto [i, n] : *t) {
            auto it = u->find(i);
            // Both tables may list the same index, as long as they send it to different new
            // indices.
            EXPECT_FALSE(it != u->end() && it->second == n) << other << " holds " << i << ">" << n;
        }
    }
}

// stands-apart RUN | COUNT
void check_stands_apart(const Fields& f) {
    for (const auto& [id, t] : tables_in(run_of(f[0])))
        for (const auto& [other, u] : family()) {
            if (other == id) continue;
            int differ = 0;
            for (int i = 0; i < 256; ++i) differ += result_of(*t, i) != result_of(u, i);
            EXPECT_GE(differ, number(f[1])) << id << " and " << other;
        }
}

// sources RUN | ANY | ALL | SOME
void check_sources(const Fields& f) {
    const Id_Run r = run_of(f[0]);
    const auto run = tables_in(r);
    if (!whole_run(run, r)) return;
    std::set<int> any, all;
    for (const auto& [id, t] : run) {
        const std::set<int> listed = sources(*t);
        // The first member's list starts the set, and each member then removes what it does not
        // list. Starting from an empty set would leave it empty. The first member is sure to be
        // there, as the run is whole.
        if (id == r.first) all = listed;
        std::erase_if(all, [&listed](int i) { return !listed.count(i); });
        any.insert(listed.begin(), listed.end());
    }
    // What some members list but not all. For members listing {1, 2, 3} and {2, 3, 4}, any is {1,
    // 2, 3, 4}, all is {2, 3} and some is {1, 4}. set_difference needs sorted input, which
    // std::set gives.
    std::set<int> some;
    std::set_difference(any.begin(), any.end(), all.begin(), all.end(),
                        std::inserter(some, some.end()));
    if (stated(f[1])) {
        EXPECT_EQ(any, index_set(f[1])) << "any";
    }
    if (stated(f[2])) {
        EXPECT_EQ(all, index_set(f[2])) << "all";
    }
    if (stated(f[3])) {
        EXPECT_EQ(some, index_set(f[3])) << "some";
    }
}

// pairs-alike IDS | PAIRS
void check_pairs_alike(const Fields& f) {
    const std::vector<int> run = id_runs(f[0]);
    // Counts the tables holding each exact pair. A pair is alike when its count reaches the number
    // of ids, so one missing table ends the check before anything is compared.
    std::map<std::pair<int, int>, int> holding;
    for (int id : run) {
        const Pairs* t = table(id);
        if (!t) return;
        for (auto p : *t) ++holding[p];
    }
    Pairs alike;
    for (const auto& [pair, count] : holding)
        if (count == static_cast<int>(run.size())) alike.insert(pair);
    EXPECT_EQ(alike, pair_list(f[1]));
}

// tone-sources ID | GROUPED
void check_tone_sources(const Fields& f) {
    const int id = number(f[0]);
    const Pairs* t = table(id);
    if (!t) return;
    // For "23 <- 2; 17 <- 8 10", named becomes 23 with {2} and 17 with {8, 10}. Sources are
    // collected from the table for these tones alone, so its other tones go unchecked.
    std::map<int, std::set<int>> named, taking;
    for (auto [i, n] : grouped(f[1])) named[n].insert(i);
    for (auto [i, n] : *t)
        if (named.count(n)) taking[n].insert(i);
    for (const auto& [tone, sources] : named) {
        // A named tone that nothing goes to gets an empty set here and fails against its stated
        // sources.
        EXPECT_EQ(taking[tone], sources) << id << " tone " << tone;
    }
}

// shade-targets RUN | TARGETS | PALE
void check_shade_targets(const Fields& f) {
    // One target for each shade class, in the order of shade_class. The Four_Targets field makes
    // sure there are four, so target[k] is in range.
    const std::vector<int> target = index_list(f[1]);
    for (const auto& [id, t] : tables_in(run_of(f[0]))) {
        for (int k = 0; k < 4; ++k)
            for (int i : shade_class(k)) {
                EXPECT_EQ(result_of(*t, i), target[k]) << id << " at " << i;
            }
        EXPECT_TRUE(moves_whole(*t, kPalest)) << id;
        if (stated(f[2])) {
            // Index 36 speaks for all the palest indices, which the line above expects to share
            // one result.
            EXPECT_EQ(result_of(*t, 36), number(f[2])) << id;
        }
    }
}

// shade-class-tables COUNT
void check_shade_class_tables(const Fields& f) {
    int count = 0;
    for (const auto& [id, t] : family()) {
        // The classes alone decide whether a table is counted. Moving the palest indices whole is
        // then required of it, not a condition for counting.
        if (!sends_shade_classes_whole(t)) continue;
        ++count;
        EXPECT_TRUE(moves_whole(t, kPalest)) << id;
    }
    // An exact count over the family, so adding or changing a table that keeps the classes whole
    // means changing the statement.
    EXPECT_EQ(count, number(f[0]));
}

// shade-classes-only SHARE | IDS
void check_shade_classes_only(const Fields& f) {
    // Tests that the unnamed tables of the share split some class. Named tables are passed over
    // without testing that they keep the classes whole.
    const std::set<int> named = set_of(id_runs(f[1]));
    for (int id : share_ids(f[0]))
        if (const Pairs* t = table(id); t && !named.count(id)) {
            EXPECT_FALSE(sends_shade_classes_whole(*t)) << id;
        }
}

// "8-254" gives {8, 254}. The first number must be the lower one, as the result is compared with a
// lowest and highest pair.
std::pair<int, int> span_of(const std::string& s) {
    const auto dash = s.find('-');
    return {std::stoi(s.substr(0, dash)), std::stoi(s.substr(dash + 1))};
}

// decade RUN | SOURCES | NEW | SAME-SOURCES
void check_decade(const Fields& f) {
    const Id_Run r = run_of(f[0]);
    const auto decade = tables_in(r);
    if (!whole_run(decade, r)) return;
    // The lows start above the highest index and the highs below 0, so the first pair read
    // replaces them.
    int low = 256, high = -1, low_new = 256, high_new = -1;
    // Keyed by the set of listed indices, so members that list the same ones fall into one entry,
    // wherever they send them.
    std::map<std::set<int>, std::set<int>> by_sources;
    for (const auto& [id, t] : decade) {
        for (auto [i, n] : *t) {
            low = std::min(low, i);
            high = std::max(high, i);
            low_new = std::min(low_new, n);
            high_new = std::max(high_new, n);
        }
        by_sources[sources(*t)].insert(id);
    }
    EXPECT_EQ(std::pair(low, high), span_of(f[1])) << "listed indices";
    EXPECT_EQ(std::pair(low_new, high_new), span_of(f[2])) << "new indices";
    // Sets of sets make the order of the groups, and of the ids within them, of no account. A
    // member whose indices no other shares forms a group of one and is dropped.
    std::set<std::set<int>> shared, stated_groups;
    for (const auto& [listed, members_listing] : by_sources)
        if (members_listing.size() > 1) shared.insert(members_listing);
    // Here "-" does not skip the check: the stated groups stay empty, which claims that no two
    // members list the same indices.
    if (stated(f[3]))
        for (const std::string& g : groups_of(f[3])) stated_groups.insert(set_of(index_list(g)));
    EXPECT_EQ(shared, stated_groups) << "members listing the same indices";
}

// class-targets ID | INDICES | NEW
void check_class_targets(const Fields& f) {
    const std::vector<std::string> targets = words(f[2]);
    for (std::size_t k = 0; k < targets.size(); ++k) {
        // The targets belong to ids counted up from the first: "193 - 115" from 860 means 193 for
        // 860, not listed for 861 and 115 for 862. A missing table is skipped without shifting the
        // others.
        const int id = number(f[0]) + static_cast<int>(k);
        const Pairs* t = table(id);
        if (!t) continue;
        for (int i : index_list(f[1])) {
            auto it = t->find(i);
            if (targets[k] == "-") {
                EXPECT_TRUE(it == t->end()) << id << " lists " << i;
            } else {
                EXPECT_TRUE(it != t->end() && it->second == number(targets[k]))
                    << id << " at " << i;
            }
        }
    }
}

// alike-count RUN | COUNT | DIFFER
void check_alike_count(const Fields& f) {
    const Id_Run r = run_of(f[0]);
    const auto run = tables_in(r);
    if (!whole_run(run, r)) return;
    std::map<std::pair<int, int>, int> holding;
    for (const auto& [id, t] : run)
        for (auto p : *t) ++holding[p];
    int alike = 0;
    // A pair is alike when each table of the run holds it; the comparison adds 1 or 0.
    for (const auto& [pair, count] : holding) alike += count == static_cast<int>(run.size());
    EXPECT_EQ(alike, number(f[1])) << "pairs alike";
    if (!stated(f[2])) return;
    // Counts the indices whose results are not the same throughout the run. The stated span gives
    // bounds for this number, both allowed, while the count of pairs above is exact.
    int differ = 0;
    for (int i = 0; i < 256; ++i) {
        std::set<int> results;
        for (const auto& [id, t] : run) results.insert(result_of(*t, i));
        differ += results.size() > 1;
    }
    const auto [fewest, most] = span_of(f[2]);
    EXPECT_GE(differ, fewest) << "indices that differ";
    EXPECT_LE(differ, most) << "indices that differ";
}

// pair ID | PAIR
void check_pair(const Fields& f) {
    const int id = number(f[0]);
    const auto gt = f[1].find('>');
    // "255>220" gives index 255 and target "220". The target stays text until it is known not to
    // be "-", which claims that the index is not listed.
    const int index = std::stoi(f[1].substr(0, gt));
    const std::string target = f[1].substr(gt + 1);
    const Pairs* t = table(id);
    if (!t) return;
    auto it = t->find(index);
    if (target == "-") {
        EXPECT_TRUE(it == t->end()) << id << " lists " << index;
    } else {
        EXPECT_TRUE(it != t->end() && it->second == number(target)) << id << " at " << index;
    }
}

// makes-black IDS | NAMED | INDICES
void check_makes_black(const Fields& f) {
    const std::set<int> tables = set_of(id_runs(f[0]));
    const std::set<int> makes_black = set_of(id_runs(f[1]));
    const std::set<int> darkest = set_of(index_list(f[2]));
    for (const auto& [id, t] : family()) {
        if (!tables.count(id)) continue;
        // The indices that the table lists as going to 255.
        std::set<int> to_black;
        for (auto [i, n] : t)
            if (n == 255) to_black.insert(i);
        if (makes_black.count(id)) {
            // A named table sends exactly the stated indices to 255 and does not list 255 itself.
            // The other tables of the first field must send nothing there, though they may list
            // 255.
            EXPECT_EQ(to_black, darkest) << id;
            EXPECT_FALSE(t.count(255)) << id;
        } else {
            EXPECT_TRUE(to_black.empty()) << id;
        }
    }
}

// group-tone RUN | INDICES | TONES
void check_group_tone(const Fields& f) {
    const Id_Run run = run_of(f[0]);
    const std::vector<int> tones = index_list(f[2]);
    // The tones are looked up by offset from the first id, so the counts must match. The assertion
    // leaves this function before the loop could read past the end.
    ASSERT_EQ(static_cast<int>(tones.size()), run.last - run.first + 1)
        << "one tone for each member of the run";
    for (const auto& [id, t] : tables_in(run)) {
        // The offset comes from the id and not from the position in tables_in, so a missing table
        // does not shift the tones of those after it.
        const int tone = tones[id - run.first];
        for (int i : index_list(f[1])) {
            auto it = t->find(i);
            // An index equal to the tone would be sent to itself, and the table is expected to
            // leave it out. With tone 88, index 88 must be unlisted while the rest of the group
            // goes to 88.
            if (i == tone) {
                EXPECT_TRUE(it == t->end()) << id << " lists its tone " << i;
            } else {
                EXPECT_TRUE(it != t->end() && it->second == tone) << id << " at " << i;
            }
        }
    }
}

// listed-go-to ID | INDICES | NEW
void check_listed_go_to(const Fields& f) {
    const int id = number(f[0]);
    const Pairs* t = table(id);
    if (!t) return;
    // Unlisted indices are passed over, but the tones found must match the stated ones exactly, so
    // a stated tone that none of these indices goes to fails too.
    std::set<int> tones;
    for (int i : index_list(f[1]))
        if (auto it = t->find(i); it != t->end()) tones.insert(it->second);
    EXPECT_EQ(tones, set_of(index_list(f[2]))) << id;
}

// differ-only-at ID | ID | INDICES
void check_differ_only_at(const Fields& f) {
    const int a = number(f[0]), b = number(f[1]);
    const Pairs *ta = table(a), *tb = table(b);
    if (!ta || !tb) return;
    // Filled in rising order and compared as a list, so the statement must give its indices in
    // rising order without repeats.
    std::vector<int> differ;
    for (int i = 0; i < 256; ++i)
        if (result_of(*ta, i) != result_of(*tb, i)) differ.push_back(i);
    EXPECT_EQ(differ, index_list(f[2])) << a << " and " << b;
}

// sizes RUN | FEWEST | MOST
void check_sizes(const Fields& f) {
    const Id_Run r = run_of(f[0]);
    const auto run = tables_in(r);
    if (!whole_run(run, r)) return;
    // The start of 1000 lies above the 256 pairs that a table over indices 0 to 255 can have, so
    // the first table replaces it.
    int fewest = 1000, most = 0;
    for (const auto& [id, t] : run) {
        fewest = std::min(fewest, static_cast<int>(t->size()));
        most = std::max(most, static_cast<int>(t->size()));
    }
    EXPECT_EQ(fewest, number(f[1])) << "fewest pairs";
    EXPECT_EQ(most, number(f[2])) << "most pairs";
}

// core RUN | COUNT | COMMONEST
void check_core(const Fields& f) {
    const Id_Run r = run_of(f[0]);
    const auto run = tables_in(r);
    if (!whole_run(run, r)) return;
    // Two counts over the run: how many members list each index, and how many pairs go to each new
    // index. An index is common when its count equals the number of members.
    std::map<int, int> listing, uses;
    for (const auto& [id, t] : run)
        for (auto [i, n] : *t) {
            ++listing[i];
            ++uses[n];
        }
    int in_common = 0;
    for (auto [i, count] : listing) in_common += count == static_cast<int>(run.size());
    if (stated(f[1])) {
        EXPECT_EQ(in_common, number(f[1])) << "indices every member lists";
    }
    // The stated tones are ranked from the commonest down, and each must beat those not ranked so
    // far. With uses 36:40, 17:25 and 9:25, "36" holds but "36 17" fails, since a tie with 9 is
    // not enough.
    std::set<int> ranked;
    for (int commonest : index_list(f[2])) {
        ranked.insert(commonest);
        for (auto [n, count] : uses)
            if (!ranked.count(n)) {
                // A ranked tone that no pair goes to counts as 0 and fails here. Adding it to the
                // map does not disturb the loop, and it is already ranked, so it is not compared
                // with itself.
                EXPECT_LT(count, uses[commonest]) << n << " against " << commonest;
            }
    }
}

// common-indices RUN | INDICES
void check_common_indices(const Fields& f) {
    for (const auto& [id, t] : tables_in(run_of(f[0])))
        for (int i : index_list(f[1])) {
            EXPECT_TRUE(t->count(i)) << id << " lacks " << i;
        }
}

// without-black SHARE | IDS | COUNT
void check_without_black(const Fields& f) {
    const std::set<int> without_black = set_of(id_runs(f[1]));
    // Holds the written number against the ids named, repeats counted once, before the list is
    // used; a mismatch ends the check.
    ASSERT_EQ(static_cast<int>(without_black.size()), number(f[2])) << "tables named";
    for (int id : share_ids(f[0]))
        if (const Pairs* t = table(id)) {
            // Works in both directions: named tables must not list 255, and the other tables of
            // the share must.
            EXPECT_EQ(t->count(255), without_black.count(id) ? 0u : 1u) << id;
        }
}

// odd-indices RUN | ODD | HIGHEST
void check_odd_indices(const Fields& f) {
    // The listed odd indices must be among these, but need not use them all. Index 255 is not
    // tested against them, though it can be the highest index below.
    const std::set<int> allowed = set_of(index_list(f[1]));
    for (const auto& [id, t] : tables_in(run_of(f[0]))) {
        for (auto [i, n] : *t)
            if (is_odd_index(i)) {
                EXPECT_TRUE(allowed.count(i)) << id << " lists " << i;
            }
        if (stated(f[2])) {
            // The last key is the highest listed index of all, odd or even.
            EXPECT_EQ(t->rbegin()->first, number(f[2])) << id;
        }
    }
}

// same-sources ID | ID
void check_same_sources(const Fields& f) {
    const int id = number(f[0]), other = number(f[1]);
    const Pairs *a = table(id), *b = table(other);
    if (!a || !b) return;
    EXPECT_EQ(sources(*a), sources(*b)) << id << " and " << other;
}

// body-tones RUN | TONES
void check_body_tones(const Fields& f) {
    const std::vector<std::string> tone = words(f[1]);
    for (const auto& [id, t] : tables_in(run_of(f[0])))
        for (int k = 0; k < 4; ++k) {
            // "-" skips the group, "*" asks that it moves whole without saying where, and a number
            // asks that its indices all result in that one. For "23 * - 17", the third group is
            // not looked at.
            if (tone[k] == "-") continue;
            std::set<int> results;
            for (int i : body_group(k)) results.insert(result_of(*t, i));
            if (tone[k] == "*") {
                EXPECT_EQ(results.size(), 1u) << id << " splits group " << k + 1;
            } else {
                EXPECT_EQ(results, std::set<int>{number(tone[k])}) << id << " group " << k + 1;
            }
        }
}

// odd-count IDS | COUNT
void check_odd_count(const Fields& f) {
    for (int id : id_runs(f[0])) {
        // An id without a table fails here, where the checks over tables_in would pass it by.
        if (const Pairs* t = named_table(id)) {
            EXPECT_EQ(static_cast<int>(odd_sources(*t).size()), number(f[1])) << id;
        }
    }
}

// odd-pairs-as IDS | ID
void check_odd_pairs_as(const Fields& f) {
    // Looked up once before the loop, so that its absence is reported once and not for each id.
    // The loop still reports the missing ones among the other ids.
    const Pairs* other = named_table(number(f[1]));
    for (int id : id_runs(f[0])) {
        if (const Pairs* t = named_table(id); t && other) {
            // Compares the new indices as well as the sources, which odd-sources-as does not.
            EXPECT_EQ(odd_pairs(*t), odd_pairs(*other)) << id;
        }
    }
}

// odd-sources-as ID | ID
void check_odd_sources_as(const Fields& f) {
    const Pairs *a = named_table(number(f[0])), *b = named_table(number(f[1]));
    if (a && b) {
        EXPECT_EQ(odd_sources(*a), odd_sources(*b));
    }
}

// odd-unlisted-by ID | ID
void check_odd_unlisted_by(const Fields& f) {
    const Pairs *t = named_table(number(f[0])), *other = named_table(number(f[1]));
    if (!t || !other) return;
    // The first table may list other odd indices, just none of those that the second lists.
    for (int i : odd_sources(*other)) EXPECT_FALSE(t->count(i)) << i;
}

// even-pairs-are ID | ID
void check_even_pairs_are(const Fields& f) {
    const Pairs *t = named_table(number(f[0])), *other = named_table(number(f[1]));
    if (!t || !other) return;
    // Everything but the odd pairs, so a pair for 255 is kept. As the second table is compared in
    // full, it cannot list an odd index other than 255.
    Pairs even;
    for (auto [i, n] : *t)
        if (!is_odd_index(i)) even[i] = n;
    EXPECT_EQ(even, *other);
}

// classes-all-or-none SHARE
void check_classes_all_or_none(const Fields& f) {
    for (int id : share_ids(f[0])) {
        const Pairs* t = table(id);
        if (!t) continue;
        // The palest indices count as one group beside the four shade classes, so following them
        // all gives 5. A table that keeps just some of the five whole gives 1 to 4 and fails.
        int followed = moves_whole(*t, kPalest);
        for (int k = 0; k < 4; ++k) followed += moves_whole(*t, shade_class(k));
        EXPECT_TRUE(followed == 0 || followed == 5) << id << " moves " << followed << " whole";
    }
}

// distinct-results ID | INDICES | COUNT
void check_distinct_results(const Fields& f) {
    const Pairs* t = named_table(number(f[0]));
    if (!t) return;
    std::set<int> results;
    // Unlisted indices count with what result_of gives for them, and indices that end up alike
    // count once.
    for (int i : index_list(f[1])) results.insert(result_of(*t, i));
    EXPECT_EQ(static_cast<int>(results.size()), number(f[2]));
}

// Joins what a kind's fields must look like to the function that reads them. The function takes
// f[0], f[1] and so on without checking, so the order and number of the fields here must fit its
// body.
struct Statement_Check {
    std::vector<Field> fields;
    void (*check)(const Fields&);
};

const std::map<std::string, Statement_Check>& statement_checks() {
    using F = Field;
    // The one place where kinds are registered: a new kind needs its check function and an entry
    // here. It is built at the first call and then shared by the reader's shapes and the running
    // cases.
    static const std::map<std::string, Statement_Check> checks = {
        {"shared-pairs", {{F::Run, F::Pairs}, check_shared_pairs}},
        {"groups-whole", {{F::Run, F::Groups}, check_groups_whole}},
        {"roles-alike", {{F::Run, F::Groups}, check_roles_alike}},
        {"listed-only-by", {{F::Run, F::Run, F::Indices}, check_listed_only_by}},
        {"not-listed", {{F::Run, F::Indices}, check_not_listed}},
        {"tones", {{F::Id, F::Count_Or_None, F::Tone_Uses}, check_tones}},
        {"pairs-in-common", {{F::Id, F::Id, F::Pairs}, check_pairs_in_common}},
        {"agree", {{F::Id, F::Id, F::Count_Or_None, F::Count_Or_None}, check_agree}},
        {"triples-agree", {{F::Ids, F::Count, F::Count}, check_triples_agree}},
        {"lists-only", {{F::Name, F::Ids}, check_lists_only}},
        {"own-indices", {{F::Run, F::Run, F::Count}, check_own_indices}},
        {"lists-more", {{F::Id, F::Id, F::Indices}, check_lists_more}},
        {"no-pair-shared", {{F::Id, F::Run}, check_no_pair_shared}},
        {"stands-apart", {{F::Run, F::Count}, check_stands_apart}},
        {"sources", {{F::Run, F::Index_Set, F::Index_Set, F::Index_Set}, check_sources}},
        {"pairs-alike", {{F::Ids, F::Pairs}, check_pairs_alike}},
        {"tone-sources", {{F::Id, F::Grouped}, check_tone_sources}},
        {"shade-targets", {{F::Run, F::Four_Targets, F::Count_Or_None}, check_shade_targets}},
        {"shade-class-tables", {{F::Count}, check_shade_class_tables}},
        {"shade-classes-only", {{F::Name, F::Ids}, check_shade_classes_only}},
        {"decade", {{F::Run, F::Span, F::Span, F::Id_Groups_Or_None}, check_decade}},
        {"class-targets", {{F::Id, F::Indices, F::Targets}, check_class_targets}},
        {"alike-count", {{F::Run, F::Count, F::Span_Or_None}, check_alike_count}},
        {"pair", {{F::Id, F::Pair}, check_pair}},
        {"makes-black", {{F::Ids, F::Ids, F::Indices}, check_makes_black}},
        {"group-tone", {{F::Run, F::Indices, F::Indices}, check_group_tone}},
        {"listed-go-to", {{F::Id, F::Indices, F::Indices}, check_listed_go_to}},
        {"differ-only-at", {{F::Id, F::Id, F::Indices}, check_differ_only_at}},
        {"sizes", {{F::Run, F::Count, F::Count}, check_sizes}},
        {"core", {{F::Run, F::Count_Or_None, F::Indices}, check_core}},
        {"common-indices", {{F::Run, F::Indices}, check_common_indices}},
        {"without-black", {{F::Name, F::Ids, F::Count}, check_without_black}},
        {"odd-indices", {{F::Run, F::Indices, F::Count_Or_None}, check_odd_indices}},
        {"same-sources", {{F::Id, F::Id}, check_same_sources}},
        {"body-tones", {{F::Run, F::Four_Tones}, check_body_tones}},
        {"odd-count", {{F::Ids, F::Count}, check_odd_count}},
        {"odd-pairs-as", {{F::Ids, F::Id}, check_odd_pairs_as}},
        {"odd-sources-as", {{F::Id, F::Id}, check_odd_sources_as}},
        {"odd-unlisted-by", {{F::Id, F::Id}, check_odd_unlisted_by}},
        {"even-pairs-are", {{F::Id, F::Id}, check_even_pairs_are}},
        {"classes-all-or-none", {{F::Name}, check_classes_all_or_none}},
        {"distinct-results", {{F::Id, F::Indices, F::Count}, check_distinct_results}},
    };
    return checks;
}

// The reader's kinds come from the same map that Holds looks in, so a statement that was read
// without error has a check to run.
remap_test::Statement_Kinds statement_kinds() {
    remap_test::Statement_Kinds kinds;
    for (const auto& [name, check] : statement_checks()) kinds[name] = check.fields;
    return kinds;
}

class RemapStatement : public ::testing::TestWithParam<Statement> {};

TEST_P(RemapStatement, Holds) {
    const Statement& s = GetParam();
    // A malformed statement must stop here: its kind may be unknown, which would make at() throw,
    // and its fields may not have the shape the check relies on.
    ASSERT_TRUE(s.error.empty()) << s.file << ":" << s.line << ": " << s.error;
    // Adds the place and text of the statement to each failure inside the check, whose own
    // messages often give no more than ids and indices.
    SCOPED_TRACE(s.file + ":" + std::to_string(s.line) + ": " + s.text);
    statement_checks().at(s.kind).check(s.fields);
}

// The file is read when the tests are registered, before they run. A file that cannot be read
// still gives one case, which fails. GoogleTest needs distinct names within the suite, and the
// line number keeps apart statements of the same kind and first field.
INSTANTIATE_TEST_SUITE_P(Family, RemapStatement,
                         ::testing::ValuesIn(remap_test::read_statement_file(REMAP_STATEMENTS_FILE,
                                                                             statement_kinds())),
                         [](const auto& info) { return remap_test::case_name(info.param); });

}  // namespace
}  // namespace remap_statements_check
