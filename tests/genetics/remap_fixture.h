// Reading the generated remap tables back as pairs, and writing expected tables compactly.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "genetics/remap/remap_tables.h"

namespace remap_test {

// Listed index -> new index, found by calling the routine on all 256 indices.
using Pairs = std::map<int, int>;

Pairs pairs_of(genetics::Remap_Routine routine);
// The table of `id` as pairs; null when the family holds no table for it.
const Pairs* table(int id);
// Every table, by id.
const std::map<int, Pairs>& family();

// A table in the grouped form "23 <- 2; 17 <- 8; 22 <- 10 14 16".
Pairs grouped(const std::string& text);
// Pairs written "51>14 87>50".
Pairs pair_list(const std::string& text);
// Indices written "7 9 15".
std::vector<int> index_list(const std::string& text);
// Ids written as runs "10-14 18 19".
std::vector<int> id_runs(const std::string& text);

// What table `t` gives `index`: its new index, or the index itself where the table does not list
// it.
int result_of(const Pairs& t, int index);

// The ids of the family: the 17 runs of ids that have a table.
std::vector<int> family_ids();

}  // namespace remap_test
