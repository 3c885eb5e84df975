// The link a courting or spawning pair shares.
#include "simulation/breeding/pair_links.h"

#include <new>

namespace sim {

using model::LinkRef;
using toolbox::Point16;

// Running out of memory is caught here, so callers get a null link, which the other functions of
// this file accept.
LinkRef New_Pair_Link(Point16 point) {
    try {
        return std::make_shared<LinkRecord>(LinkRecord{0, point});
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void Count_Link_Meeting(LinkRef& link, i16 delta) {
    if (!link) return;
    // The sum is an int: -1 at 0 arrivals gives -1, stored as 0, where u16 arithmetic would wrap
    // to 65535.
    const int count = link->arrivals + delta;
    link->arrivals = static_cast<u16>(count < 0 ? 0 : count);
}

bool Link_Meeting_Point(const LinkRef& link, Point16& point) {
    if (!link) return false;
    point = link->point;
    return true;
}

void Set_Link_Meeting_Point(LinkRef& link, Point16 point) {
    if (link) link->point = point;
}

}  // namespace sim
