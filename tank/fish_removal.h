// Taking a fish out of the tank with everything that refers to it.
#pragma once

#include "toolbox/types.h"

namespace tank {

// Undoes the fish's pair, coupling or pregnancy link first (a pregnant female's carried clutch
// goes too), then Delete_Fish_Everywhere. An index outside the table does nothing. Returns 0.
toolbox::OsErr Remove_Fish(i16 fish);

// Removes a fish whose links are already undone: its scene object (the food piece it headed for
// loses an eater), its processes, its place in its zone, group, brood and care, its resources in
// the open aquarium file and its table entry; every later fish is renumbered wherever it is
// named, a fish still naming it as mate or carrier names none, and its species goes when nothing
// uses it any more. Returns 0.
toolbox::OsErr Delete_Fish_Everywhere(i16 fish);

}  // namespace tank
