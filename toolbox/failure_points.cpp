// The error codes of numbered internal failure points, and the fatal end of the process.
#include "toolbox/failure_points.h"

#include <atomic>
#include <cstdlib>

#include "platform/dialogs.h"
#include "toolbox/result_codes.h"

namespace toolbox {

namespace {

// Turns numbered failure points into error codes through a fixed table and ends the process for
// fatal failures. Map_System_Error with fatal 1 and Fatal_Exit both go through end_process_with,
// which shows the message, runs the installed FatalEnd and exits. The installed end is an atomic
// pointer that is never null, because set_fatal_end puts the default object in place of null.
FatalEnd g_default_end;
std::atomic<FatalEnd*> g_fatal_end{&g_default_end};

[[noreturn]] void end_process_with(const char* message) {
    plat::message_box("LUMARIND", message, plat::MessageBoxButtons::Ok,
                      plat::MessageBoxIcon::Error);
    g_fatal_end.load()->before_exit();
    // Exits without running static destructors or atexit handlers, so anything worth saving must
    // be saved earlier, as Report_Error does by closing the aquarium files before Fatal_Exit.
    std::_Exit(3);
}

}  // namespace

// Only the exact value 1 is fatal, and it is tested before the table, so the point does not matter
// then.
i16 Map_System_Error(i32 point, i32 fatal) {
    if (fatal == 1) end_process_with("Fatal Windows error, Lumarind will now terminate");
    switch (point) {
        case 2:
        case 8:
        case 10:
        case 12:
        case 15:
        case 28:
        case 49:
        case 54:
        case 56:
        case 69:
        case 70:
        case 71:
        case 74:
        case 75:
        case 86:
        case 105:
            return -117;
        case 4:
        case 13:
            return -50;
        case 7:
        case 14:
        case 16:
        case 17:
        case 19:
        case 20:
        case 25:
        case 48:
        case 52:
        case 57:
        case 58:
        case 77:
        case 101:
        case 102:
        case 104:
            return -151;
        case 9:
        case 11:
        case 18:
        case 21:
        case 29:
        case 51:
        case 60:
        case 68:
        case 76:
        case 103:
            return -152;
        case 22:
        case 23:
        case 24:
        case 26:
        case 45:
        case 46:
        case 53:
        case 55:
            return -143;
        case 50:
        case 85:
            return -145;
        case 89:
            return -192;
        case 5:
        case 6:
        case 31:
        case 32:
        case 36:
        case 38:
        case 39:
        case 72:
        case 73:
        case 87:
        case 88:
            return 0;
        default:
            break;
    }
    // Only points the switch does not list get here: 95 gives -151, 80 gives 0, and 3 or 200 gives
    // kCodeStopped.
    if (point >= 90 && point <= 99) return -151;
    if (point >= 78 && point <= 84) return 0;
    return kCodeStopped;
}

i16 Res_Map_System_Error(i32 point, i32 fatal) {
    return Map_System_Error(point, fatal);
}

void Fatal_Exit() {
    end_process_with("Fatal Error : Lumarind will now terminate");
}

void set_fatal_end(FatalEnd* end) {
    g_fatal_end.store(end != nullptr ? end : &g_default_end);
}

}  // namespace toolbox
