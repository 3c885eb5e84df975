// Report_Error: the alert texts of a failure's place, the user's answer and the fatal end.
#include "toolbox/errors.h"

#include <string>

#include "toolbox/draw/offscreen.h"
#include "toolbox/host_services.h"
#include "toolbox/message_text.h"
#include "toolbox/result_codes.h"

namespace toolbox {

namespace {

constexpr i16 kListStop = 6000;
constexpr i16 kListQuestion = 6001;
constexpr i16 kListNote = 6002;
constexpr i16 kListFatal = 6003;
constexpr i16 kListMessages = 6100;

// Builds the alert text of item `item` of `list` about `code` into the host's alert text, with
// `detail` on a line of its own after it when given.
void compose_alert(i16 list, i16 item, i16 code, bool fatal, std::string_view detail = {}) {
    std::string number_text;
    if (code < 2 || code >= 94) {
        // Codes without a text of their own show "no text" (item 1) followed by the number.
        number_text = std::to_string(code) + ".  ";
        code = 1;
    }
    std::string place_text = toolbox::string_list_item(list, item);
    if (!detail.empty()) place_text.append("\n").append(detail);
    std::string code_text = toolbox::string_list_item(kListMessages, code);
    if (code != 2 || fatal) code_text += "  ";
    if (code == 1) {
        Set_Alert_Texts(code_text, number_text, place_text, "");
    } else {
        Set_Alert_Texts(code_text, place_text, "", "");
    }
}

}  // namespace

i16 Ask_Host_Continue(i16 alert, i16 code, i16 flag) {
    compose_alert(kListQuestion, static_cast<i16>(alert - 2000), code, false);
    const toolbox::AlertBox box =
        flag == 1 ? toolbox::AlertBox::QuestionGoOn : toolbox::AlertBox::Question;
    toolbox::HostServices& host = toolbox::host_services();
    return host.ask_user(box, host.alert_text()) ? 0 : kCodeStopped;
}

i16 Report_Note_About(i16 alert, i16 code, std::string_view detail) {
    const CurrentPortScope keep;
    compose_alert(kListNote, static_cast<i16>(alert - 3000), code, false, detail);
    Show_Alert(kAlertKindNote);
    return 0;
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

}  // namespace toolbox
