// The stated figures of the remap family: each table's number of pairs and first and last listed
// index, and each share's tables, pairs and fewest and most pairs per table.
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
};

const std::vector<Table_Figure>& table_figures();
const std::vector<Share_Figure>& share_figures();

}  // namespace remap_test
