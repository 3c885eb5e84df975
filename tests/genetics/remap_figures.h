// The stated figures of the remap family, read from genetics/remap/remap_figures.txt beside the
// remap data: each table's number of pairs and first and last listed index, each block's sizes and
// shared indices, and each share's tables, pairs, fewest and most pairs per table, how it treats
// black, how many of its tables send a colour to a colour they also list, and how varied its new
// indices, pairs and last listed indices are. A file that cannot be read, or a line that does not
// read as its kind, throws naming the file and line.
#pragma once

#include <string>
#include <vector>

namespace remap_test {

struct Table_Figure {
    int id;
    int pairs;
    int first;
    int last;
};

struct Share_Figure {
    std::string name;
    std::vector<int> ids;
    int tables;
    int pairs;
    int fewest;
    int most;
    int listing_black = -1;  // tables that list black (255); -1 where not stated
    int black_targets = -1;  // different new indices given to black; -1 where not stated
    // Tables in which some new index is also a listed index of the same table, and the pairs whose
    // new index is listed there; -1 where not stated.
    int referring_to_themselves = -1;
    int pairs_referring = -1;
    // Different new indices over the share, different pairs over the share, the fewest and most
    // different new indices of one table, and the lowest and highest last listed index of a table;
    // -1 where not stated.
    int new_indices = -1;
    int different_pairs = -1;
    int fewest_new_indices = -1;
    int most_new_indices = -1;
    int lowest_last = -1;
    int highest_last = -1;
    // The median of the different new indices per table: at least half the tables use that many or
    // fewer, fewer than half use fewer; -1 where not stated.
    int median_new_indices = -1;
};

// A block of tables: pairs per table, and where stated the total of pairs, the number of indices
// that every member lists, that some member lists, and the pairs that every member holds
// (-1 where not stated).
struct Block_Figure {
    std::vector<int> ids;
    int fewest;
    int most;
    int total;
    int listed_by_all;
    int listed_by_any;
    int pairs_held_by_all;
};

const std::vector<Table_Figure>& table_figures();
const std::vector<Block_Figure>& block_figures();
const std::vector<Share_Figure>& share_figures();

}  // namespace remap_test
