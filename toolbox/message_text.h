// Texts of the engine's string lists ('STR#'), read from the open resource files or from a
// source that tests and tools install.
#pragma once

#include <string>

#include "toolbox/reporting_state.h"
#include "toolbox/types.h"

namespace toolbox {

// Installs a source of the texts; an empty function restores the default, the 'STR#' resources
// of the open resource files (Get_Res_String).
void set_string_list_source(StringListSource source);

// The item's text, or empty when the list or the item is missing.
std::string string_list_item(i16 list_id, i16 item);

}  // namespace toolbox
