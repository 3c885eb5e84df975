// Built by the fish removal: the links a dying fish leaves and the removal of a clutch.
#pragma once

#include "toolbox/types.h"

// Ends the links of a fish in link state 9 (pregnant), 13 (coupling) or 14 (pair).
void Undo_Fish_Links(i16 fish, i16 link_state);
// Removes a clutch; a negative index does nothing.
void Remove_Egg(i16 egg);
