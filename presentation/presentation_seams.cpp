// Until the tank presentation is built nothing is drawn and no picture is read or changed.
#include "presentation/presentation_seams.h"

i16 Open_Tank_World() {
    return 0;
}
i16 Compose_Tank_Picture() {
    return 0;
}
void Invalidate_Tank() {}
intptr_t Tank_Window_Procedure(plat::Window, u32, uintptr_t, intptr_t) {
    return 0;
}
intptr_t Full_Screen_Window_Procedure(plat::Window, u32, uintptr_t, intptr_t) {
    return 0;
}
void Fit_Tank_Window() {}
void Redraw_Whole_Tank() {}
