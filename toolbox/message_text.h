// Texts of the engine's string lists ('STR#'), through a replaceable source.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "toolbox/types.h"

namespace toolbox {

// Item `item` (from 1) of string list `list_id`, code page 932; nothing when missing.
using StringListSource = std::function<std::optional<std::string>(i16 list_id, i16 item)>;

// Installs the source of the texts (an empty function: none, so every text is empty).
void set_string_list_source(StringListSource source);

// The item's text, or empty when the list or the item is missing.
std::string string_list_item(i16 list_id, i16 item);

}  // namespace toolbox
