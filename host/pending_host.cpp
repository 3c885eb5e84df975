// Seams for the operations of pending_host.h: each does nothing yet and reports success (the
// export reports that nothing was exported).
#include "host/pending_host.h"

void Init_Play_Sound() {}
void Disable_Sounds() {}
void Close_Sound() {}
i16 Open_Ledgers() {
    return 0;
}
i16 Close_Ledgers() {
    return 0;
}
intptr_t Tank_Window_Procedure(plat::Window, u32, uintptr_t, intptr_t) {
    return 0;
}
intptr_t Full_Screen_Window_Procedure(plat::Window, u32, uintptr_t, intptr_t) {
    return 0;
}
void Fit_Tank_Window() {}
void Redraw_Whole_Tank() {}
bool Export_Item(i16, i16, std::string_view) {
    return false;
}
void Forget_Import_Picture() {}
