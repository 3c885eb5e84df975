// Sudden changes of the tank water and what fish feel of them: the eight shocks (one per water
// value of the species' tolerance table) and the adders that change a value and shock every fish.
#pragma once

#include "toolbox/types.h"

namespace sim {

// Each gives -1 when nothing happened (paused, a dead fish, or a change within the species'
// tolerance), else the result of the damage (or, for temperature, of the illness) it caused.
i16 Temperature_Shock(i16 fish, double change);
i16 PH_Shock(i16 fish, double change);
i16 Hardness_Shock(i16 fish, double change);
i16 Carbon_Dioxide_Shock(i16 fish, double change);
i16 Nitric_Acid_Shock(i16 fish, double change);
i16 Ammonia_Shock(i16 fish, double change);
i16 Chlorine_Shock(i16 fish, double change);
i16 Mineral_Shock(i16 fish, double change);

// Apply a change through the value's setter and shock every fish with it (per litre; degrees for
// the temperature); `change` becomes what was really applied. -1 when nothing changed, 0 done
// (no shocks while paused), -3 when a shock ended in the user's stop.
i16 Add_To_Temperature(double& change);
i16 Add_To_Chlorine(double& change);
i16 Add_To_Ammonia(double& change);
i16 Add_To_Nitric_Acid(double& change);
// Also shocks every fish with the pH change the new carbon dioxide brings.
i16 Add_To_Carbon_Dioxide(double& change);

}  // namespace sim
