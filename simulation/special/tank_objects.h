// Floating objects: ready-made objects, defined once by object id in the open resource files
// ('FO_H' header, 'FO_I' record, 'FOPC' pictures, 'FODP' two more pictures), that the engine
// puts into the tank itself as ordinary accessories with a new id.
#pragma once

#include "model/item_records.h"
#include "model/list_records.h"
#include "toolbox/types.h"

namespace sim {

// Adds object `object_id` at `point`: the rewards 10600 and 10800-10850 with their top-left
// there at `depth`, every other object on the tank's bottom edge at point.h. Nothing is added
// (and nothing reported) when the table is full, a template, picture or list slot is missing or
// the object cannot be stored. Whether it was added.
bool Add_Tank_Object(i16 object_id, toolbox::Point16 point, i16 depth);
// An object added to the tank joins its table (object 10400: A, object 10600: B) and reward
// 10840 is a contact object: 0 or the failure to register it.
i16 Register_Tank_Object(i16 accessory, i16 object_id);
// Copies the object's templates into the aquarium file under `new_id`: 0 or the first failure.
i16 Copy_Object_Resources(i16 object_id, i16 new_id, i16 picture_count);
// The accessory's scene object: standing on the tank's bottom edge, or placed as recorded.
i16 Place_Tank_Object(i16 accessory, const model::Accessory_Record& record,
                      toolbox::Rect16& out_rect);
i16 Place_Special_Object(i16 accessory, const model::Accessory_Record& record,
                         toolbox::Rect16& out_rect);
// Writes a placed object's 'AccI' (every field but the picture count): 0 or the failure.
i16 Save_Tank_Object(i16 accessory);
// Now and then one accessory of special kind 3 takes on its changed look, object 2000's resources
// stored over its own: 0 (also when none changed) or the first failure.
i16 Update_Accessory_Pictures();

}  // namespace sim
