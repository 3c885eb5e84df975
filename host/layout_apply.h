// Applying the layout editor's plan to the open tank.
#pragma once

#include "toolbox/types.h"

namespace host {

// Under the write lock: removes what the plan removed (the tank's own backdrop and gravel, plants
// and accessories) from the tank and its file, moves what it moved, and redraws the tank. A plant
// or accessory that left the tank meanwhile is skipped and note 3020 says so. 1, or 0 when the
// engine was busy (nothing applied).
u32 Apply_Layout_Plan();

}  // namespace host
