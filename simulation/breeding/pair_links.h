// The link a pair shares while courting or heading for the egg place: how many arrivals at its
// point there were since the point was set, and the point itself.
#pragma once

#include "model/list_records.h"

namespace sim {

struct LinkRecord {
    u16 arrivals = 0;
    toolbox::Point16 point;
};

// A new link at `point` with no arrival; null when memory runs out.
model::LinkRef New_Pair_Link(toolbox::Point16 point);
// A linked fish arrived at the point (+1) or left for food before arriving (-1); the count never
// goes below 0. Nothing without a link.
void Count_Link_Meeting(model::LinkRef& link, i16 delta);
// The link's point into `point`; false (the point unchanged) without a link.
bool Link_Meeting_Point(const model::LinkRef& link, toolbox::Point16& point);
// Moves the link's point; nothing without a link.
void Set_Link_Meeting_Point(model::LinkRef& link, toolbox::Point16 point);

}  // namespace sim
