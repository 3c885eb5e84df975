// The swimming of staged fish: the choice of the next move, with the hunt woven into the step.
#pragma once

#include "model/list_records.h"
#include "toolbox/types.h"

namespace sim {

// One step of a staged fish. On entry `rect` holds the object's rect; on return `picture` (null:
// nothing to draw) and `rect` describe what to draw.
void Fish_Behaviour_Tick_Staged(model::Scene_Object& object, model::OffscreenRef& picture,
                                toolbox::Rect16& rect, i16 list_index);

}  // namespace sim
