// Built by the item export and import: fish and clutches to and from item files.
#pragma once

#include <string_view>

#include "toolbox/types.h"

// Exports one fish (list kind 2) or one laid clutch (kind 4) into the item file at `path`,
// asking about its relations first. True when an export was carried out.
bool Export_Item(i16 list_kind, i16 item_index, std::string_view path);
// Forgets the picture file remembered for import.
void Forget_Import_Picture();
