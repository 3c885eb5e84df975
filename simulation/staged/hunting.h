// The hunt of a grown staged fish in the animation: spotting a smaller fish ahead or in the
// sweep of its turn, chasing and catching it.
#pragma once

#include "model/list_records.h"
#include "toolbox/types.h"

namespace sim {

// One hunt step, run before the fish's move: true when it started a new move itself.
bool Hunt_Step(model::Scene_Object& object, model::OffscreenRef& picture, toolbox::Rect16& rect);

}  // namespace sim
