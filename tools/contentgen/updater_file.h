// The resources of "Updater.rez", the file of new data the data updater converts old files from.
#pragma once

#include <vector>

#include "tools/contentgen/item_families.h"
#include "tools/rez/rez_lib.h"

namespace contentgen {

constexpr const char* kUpdaterFileName = "Updater.rez";

// From an edition's engine file and item files: every fish type's pictures, records and frame
// sets, each item's display picture (accessories' also under the accessory's name), the light
// header and the default preview 'PICT' 264. No version records: a record missing from a user's
// file then means "needs conversion".
std::vector<rez::Entry> updater_file_entries(const std::vector<rez::Entry>& engine_entries,
                                             const std::vector<ItemFile>& items);

}  // namespace contentgen
