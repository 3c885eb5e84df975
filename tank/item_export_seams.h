// Built by the item export: fish and clutches into item files.
#pragma once

#include <string_view>

#include "toolbox/types.h"

// Exports one fish (list kind 2) or one laid clutch (kind 4) into the item file at `path`,
// asking about its relations first. True when an export was carried out.
bool Export_Item(i16 list_kind, i16 item_index, std::string_view path);
