// Reading the colour remap data files: named index groups, named pair sets, tables written as
// new index <- sources, and tables derived from other tables.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "toolbox/types.h"

namespace remapgen {

// One table as pairs: listed index -> new index, ascending by index.
using Pairs = std::map<int, int>;

struct Block {
    std::string file;
    int first_id = 0;      // the block's first id (a multiple of ten)
    std::vector<int> ids;  // the ids the file declares, ascending
};

struct Family {
    std::vector<Block> blocks;
    std::map<int, Pairs> tables;  // every table, resolved
};

// The Mac palette index of the same hue one step darker: on the colour cube every component that is
// not 00 falls one level (FF9933 -> CC6600), on the four ramps two levels (EE -> BB, 22 -> 11).
// 0 where only black would be darker.
int darker_tone(int index);

// Reads every data file and resolves every table; throws std::runtime_error naming the file and
// line of the first fault (an unknown name, a table declared twice, a cycle, index 0 listed or
// given, an index mapped to itself, a source given two new indices in one table, a darken of an
// unlisted source, of a tone with nothing darker, or onto the source itself).
Family read_family(const std::vector<std::string>& files);

}  // namespace remapgen
