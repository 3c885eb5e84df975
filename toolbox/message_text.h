// Texts of the engine's string lists ('STR#'), read from the open resource files or from a
// source that the engine, tests and tools install.
#pragma once

#include <optional>
#include <string>

#include "toolbox/reporting_state.h"
#include "toolbox/types.h"

namespace toolbox {

// Where the texts come from. The default reads the 'STR#' resources of the open resource files
// (Get_Res_String).
class StringListSource {
  public:
    virtual ~StringListSource() = default;
    // Item `item` (from 1) of string list `list_id`, code page 932; nothing when missing.
    virtual std::optional<std::string> item(i16 list_id, i16 item);
};

// Installs a source of the texts (nullptr: the default); it outlives its installation.
void set_string_list_source(StringListSource* source);

// The item's text, or empty when the list or the item is missing.
std::string string_list_item(i16 list_id, i16 item);

}  // namespace toolbox
