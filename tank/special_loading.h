// The special creatures' part of loading an aquarium: special accessories joining their tables,
// the egg of species 11200 given for enough clutches on a contact object, the dated gift, and
// the steps after the accessories, the fish and the catch-up.
#pragma once

#include "toolbox/types.h"

namespace tank {

// An accessory just loaded: compared with the reference headers it joins table A or B, or
// becomes a contact, healing or changing object. 0 or the failure (it stays in the tank).
i16 Classify_Special_Accessory(i16 accessory);
// A contact object with enough clutches of species 11000 counted on it turns into an egg of
// species 11200 with its letters. The egg, the species (when the tank has none) and the object's
// spent count are one change of the aquarium file: 0 with `given` true when it was stored, 0 with
// `given` false when the object has not earned it, else the failure (the file as it was).
i16 Give_Egg_Gift_11200(i16 accessory, bool& given);
// After the accessories: their changed looks, the gift object removed, the dated gift: 0 or the
// status that ends the load.
i16 After_Accessories_Loaded();
// After the fish: the visitors of the special tables get their targets.
void After_Fish_Loaded();
// After the catch-up: the dated gift's egg develops from now on.
void After_Catch_Up();
// After the tank is shown: the gift fish whose days are over leave.
void After_Tank_Shown();

// The English edition's dated gift: an egg of species 10300, once per installation, for an
// aquarium opened in its week.
i16 Check_Dated_Gift();
i16 Give_Dated_Gift();
// Marks the installation as given its gift when the gift went into the aquarium during an
// opening, once the opening's changes are stored: 0 or the failure.
i16 Mark_Given_Dated_Gift();
// Whether the opening gave the gift and marks the installation once its changes are stored.
bool Dated_Gift_Marker_Due();
i16 Expire_Gift_Fish();
// Aquarium and item files whose species 2800 data is of the first version get the updated baby
// movement table: 0 or the failure.
i16 Upgrade_Fish_File_Data(i16 file);

}  // namespace tank
