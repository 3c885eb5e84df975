// The busy cursor that set-up progress turns, as the host sees it.
#pragma once

#include "toolbox/types.h"

namespace host {

// The cursor module of the toolbox implements this.
class BusyCursor {
  public:
    virtual ~BusyCursor() = default;
    // Loads `frames` cursors from "CRSR<first_id>" on and shows the first; 0 or an error code.
    virtual i16 start(i16 frames, i16 first_id) = 0;
    virtual void spin() = 0;
    virtual void stop() = 0;
};

}  // namespace host
