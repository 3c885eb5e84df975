// The drawing layer's error slot: the last drawing failure, recorded by the drawing calls.
#pragma once

#include "toolbox/types.h"

namespace toolbox {

// The last drawing failure (an Os_Error_Code); reading clears it.
OsErr Get_Draw_Error();
// Records internal failure `point` in the drawing error.
void Set_Draw_Failure(i32 point);

}  // namespace toolbox
