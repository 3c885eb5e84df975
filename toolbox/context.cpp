// The single toolbox context of the deliverable this library is linked into.
#include "toolbox/context.h"

namespace toolbox {

Context& context() {
    static Context instance;
    return instance;
}

DrawState& draw_state() {
    return context().draw;
}

}  // namespace toolbox
