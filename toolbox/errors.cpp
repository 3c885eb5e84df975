// Report_Error and the tables that turn lower-level codes into message codes.
#include "toolbox/errors.h"

#include <atomic>
#include <cstdlib>
#include <string>

#include "platform/dialogs.h"
#include "toolbox/draw/offscreen.h"
#include "toolbox/host_services.h"
#include "toolbox/message_text.h"
#include "toolbox/result_codes.h"

namespace {

constexpr i16 kListStop = 6000;
constexpr i16 kListQuestion = 6001;
constexpr i16 kListNote = 6002;
constexpr i16 kListFatal = 6003;
constexpr i16 kListMessages = 6100;

std::atomic<toolbox::FatalEnd> g_fatal_end{nullptr};

// Builds the alert text of item `item` of `list` about `code` into the host's alert text.
void compose_alert(i16 list, i16 item, i16 code, bool fatal) {
    std::string number_text;
    if (code < 2 || code >= 94) {
        // Codes without a text of their own show "no text" (item 1) followed by the number.
        number_text = std::to_string(code) + ".  ";
        code = 1;
    }
    const std::string place_text = toolbox::string_list_item(list, item);
    std::string code_text = toolbox::string_list_item(kListMessages, code);
    if (code != 2 || fatal) code_text += "  ";
    if (code == 1) {
        Set_Alert_Texts(code_text, number_text, place_text, "");
    } else {
        Set_Alert_Texts(code_text, place_text, "", "");
    }
}

[[noreturn]] void end_process_with(const char* message) {
    plat::message_box("LUMARIND", message, plat::MessageBoxButtons::Ok,
                      plat::MessageBoxIcon::Error);
    if (toolbox::FatalEnd end = g_fatal_end.load()) end();
    std::_Exit(3);
}

}  // namespace

i16 Ask_Host_Continue(i16 alert, i16 code, i16 flag) {
    compose_alert(kListQuestion, static_cast<i16>(alert - 2000), code, false);
    const toolbox::AlertBox box =
        flag == 1 ? toolbox::AlertBox::QuestionGoOn : toolbox::AlertBox::Question;
    toolbox::HostServices& host = toolbox::host_services();
    return host.ask_user(box, host.alert_text()) ? 0 : kCodeStopped;
}

i16 Report_Error(i16 alert, i16 code, i16 flag) {
    if (alert >= 4000 && alert <= 4999) return code;
    // While the program answers, its painting may make another port current: the caller's comes
    // back whatever happens meanwhile.
    const CurrentPortScope keep;
    if (alert >= 1000 && alert <= 1999) {
        compose_alert(kListStop, static_cast<i16>(alert - 1000), code, false);
        Show_Alert(kAlertKindStop);
        return kCodeStopped;
    }
    if (alert >= 2000 && alert <= 2999) return Ask_Host_Continue(alert, code, flag);
    if (alert >= 3000 && alert <= 3999) {
        compose_alert(kListNote, static_cast<i16>(alert - 3000), code, false);
        Show_Alert(kAlertKindNote);
        return 0;
    }
    compose_alert(kListFatal, 1, code, true);
    Show_Alert(kAlertKindFatal);
    Close_Aquarium_Files();
    Fatal_Exit();
}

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

namespace toolbox {

FatalEnd set_fatal_end(FatalEnd end) {
    return g_fatal_end.exchange(end);
}

}  // namespace toolbox
