// The drawing error slot in the toolbox context.
#include "toolbox/draw/draw_error.h"

#include "toolbox/draw/draw_state.h"
#include "toolbox/failure_points.h"

namespace toolbox {

void Set_Draw_Failure(i32 point) {
    draw_state().draw_error = Map_System_Error(point, 0);
}

OsErr Get_Draw_Error() {
    const OsErr e = draw_state().draw_error;
    draw_state().draw_error = 0;
    return e;
}

}  // namespace toolbox
