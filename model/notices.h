// Change notices to the user interface, muted while the simulation catches up.
#pragma once

#include <string_view>

#include "toolbox/types.h"

namespace model {

// Change codes of the notices the record setters post.
constexpr u16 kChangeFish = 2700;
constexpr u16 kChangeEgg = 2702;
constexpr u16 kChangeWater = 2708;

// Posts a bare refresh of what the change code names (no text: lParam 0) to the program, unless
// Catch_Up_Flag is set or no program is connected.
void Post_Refresh_Notice(u16 change_code);

// The item's identifier ("2" + id for a fish, "4" + id for a clutch, "1500000" for the water)
// followed by "|" and the detail codes; an empty codes text gives the identifier alone.
void Post_Fish_Changed(i16 fish, std::string_view codes);
void Post_Egg_Changed(i16 egg, std::string_view codes);
void Post_Water_Changed(std::string_view codes);

}  // namespace model
