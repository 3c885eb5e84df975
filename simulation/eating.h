// A fish at its food piece: eating from it, digestion into the stomach and the waste of what was
// eaten.
#pragma once

#include "model/list_records.h"
#include "toolbox/types.h"

namespace sim {

// Eats from the piece when it likes the food, else looks for another; then pauses there.
void Fish_At_Food_Piece(model::Scene_Object& object, toolbox::Packed_Sprite& frame,
                        toolbox::Rect16& rect);
void Fish_Eat_Food_Piece(model::Scene_Object& object);
// The fish takes what fits in its stomach from `available`: the taken amount becomes waste
// and a little health. Returns what is left.
i16 Fish_Eat(i16 fish, i16 available);

}  // namespace sim
