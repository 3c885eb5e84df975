// The list protocol's dispatch: a detail of an item of a kind, read or written on the open
// aquarium or on an import file, and the number of items of a kind.
#pragma once

#include <optional>
#include <string>

#include "toolbox/types.h"

namespace host {

// Dispatch to the open aquarium's kinds (1-15): 1 and the text read, or 0. `input` null reads.
i32 List_Aquarium_Detail(i32 kind, i32 index, i32 code, const char* input, std::string& out);
// Dispatch to the current import file's kinds (reads of 2 and 4): 1 and the text, or 0.
i32 List_Import_Detail(i32 kind, i32 index, i32 code, const char* input, std::string& out);

// The resource file of import source `source` (n >= 1 names file n - 1) when it is an open file
// other than the engine's own files and the aquarium's.
std::optional<i16> Import_File_Of(i32 source);

// The number of items of `kind` in the current import file: fish headers, laid clutches, placed
// plants, 1 for plant types; -1 for any other kind.
i32 Import_List_Count(i32 kind);
// The resource id of the item at `index` of list kind 2 (fish), 4 (laid clutches) or 5 (plants) of
// the current import file; nothing when there is none. A record that cannot be loaded raises
// `alert` with the load's code.
std::optional<i16> Import_Item_Id(i32 kind, i32 index, i16 alert);

}  // namespace host
