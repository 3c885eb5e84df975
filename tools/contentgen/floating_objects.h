// The floating objects that the engine puts into the tank itself ('FO_H', 'FO_I', 'FOPC',
// 'FODP'): the letters and the changed look in the engine's file, the objects of the special
// species in their families.
#pragma once

#include <vector>

#include "tools/contentgen/content_source.h"
#include "tools/rez/rez_lib.h"

namespace contentgen {

// The templates of every floating object whose owner is `owner` ("engine", or a species code).
std::vector<rez::Entry> floating_object_entries(const Content& content, const Json& owner,
                                                Edition edition);

}  // namespace contentgen
