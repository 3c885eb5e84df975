// Change notices to the user interface (message 1033), muted while the simulation catches up.
#pragma once

#include <string>

#include "toolbox/types.h"

// Hands the change code and its text ("ID|code|code...") to the host's notice service, unless
// Catch_Up_Flag is set or no host is installed.
void Post_Change_Notice(u16 change_code, const std::string& text);
