// Alerts and set-up progress sent to the host window.
#include <cstring>

#include "host/engine.h"
#include "platform/cp932.h"
#include "toolbox/draw/busy_cursor.h"
#include "toolbox/engine_values.h"
#include "toolbox/errors.h"
#include "toolbox/result_codes.h"

using toolbox::Get_Tank_Window;
using toolbox::kAlertKindFatal;
using toolbox::kAlertKindNote;
using toolbox::kAlertKindStop;
using toolbox::kBusyCursorFirstId;
using toolbox::kBusyCursorFrames;
using toolbox::kCodeCancelled;
using toolbox::Map_System_Error;
using toolbox::OsErr;
using toolbox::Report_Error;
using toolbox::Spin_Busy_Cursor;
using toolbox::Start_Busy_Cursor;
using toolbox::Stop_Busy_Cursor;

using lumarind_api::HOST_MSG_ALERT;
using lumarind_api::HOST_MSG_PROGRESS;
using lumarind_api::kAlertBoxNote;
using lumarind_api::kAlertBoxStop;
using lumarind_api::kHostAnswerCancel;

namespace host {
namespace {

constexpr u32 kStepStart = 2300;
constexpr u32 kStepDone = 2311;
constexpr i16 kAlertNoBusyCursor = 3003;
constexpr i32 kPointBadAlertKind = 62;

// Set-up step code of each progress stage 1-12 (accessories come before fish types in the
// numbering of the codes, not of the stages).
constexpr u32 kStepCodes[12] = {2300, 2302, 2303, 2304, 2305, 2306,
                                2301, 2307, 2308, 2309, 2310, 2311};

// Looked up anew for each message, as the parent of the current tank window.
plat::Window host_window() {
    return plat::parent_of(Get_Tank_Window());
}

}  // namespace

// Joins the texts in pairs, 1 with 2 and 3 with 4, with a line break between the pairs even when
// one is empty. The result stays in alert_ until the next call, so it must be set before
// show_alert.
void Engine::set_alert_texts(std::string_view text1, std::string_view text2, std::string_view text3,
                             std::string_view text4) {
    std::string text;
    text.reserve(text1.size() + text2.size() + text3.size() + text4.size() + 1);
    // Cutting at the buffer size less one leaves room for the terminating zero written below.
    text.append(text1).append(text2).append("\n").append(text3).append(text4);
    // Too long for the buffer: show as much as fits, ending on a whole character.
    text.resize(plat::cp932_cut_length(text, kAlertBufferSize - 1));
    std::memcpy(alert_.data(), text.data(), text.size());
    alert_[text.size()] = '\0';
}

// Sends whatever text alert_ holds, with the box chosen by kind: stop and fatal share one box.
// Another kind is reported as an error and no message is sent. The result is 0 either way.
i16 Engine::show_alert(i16 kind) {
    uintptr_t box = 0;
    if (kind == kAlertKindStop || kind == kAlertKindFatal) {
        box = kAlertBoxStop;
    } else if (kind == kAlertKindNote) {
        box = kAlertBoxNote;
    } else {
        Map_System_Error(kPointBadAlertKind, 0);
        return 0;
    }
    // The host receives a pointer into this Engine's own buffer, not a copy, and the next
    // set_alert_texts overwrites it.
    send_host_message(host_window(), HOST_MSG_ALERT, box,
                      reinterpret_cast<intptr_t>(alert_.data()));
    return 0;
}

void Engine::begin_load_progress() {
    const OsErr error = Start_Busy_Cursor(kBusyCursorFrames, kBusyCursorFirstId);
    // A cursor that fails to start is only reported; the start message still goes out.
    if (error != 0) Report_Error(kAlertNoBusyCursor, error, 0);
    send_host_message(host_window(), HOST_MSG_PROGRESS, kStepStart, 0);
}

// Turns the cursor one step, sends the stage's code and passes the host's answer back, so
// kCodeCancelled tells the caller that the user wants to stop. Stage 7 sends kStepCodes[6], 2301.
i16 Engine::report_progress(i16 stage) {
    Spin_Busy_Cursor();
    // While a forced stage is set, the caller's own stage number is ignored.
    if (forced_stage_ != 0) stage = forced_stage_;
    // A stage outside 1-12 still sends a message, with code 0, so the host can cancel there too.
    const u32 code = stage >= 1 && stage <= 12 ? kStepCodes[stage - 1] : 0;
    const intptr_t answer = send_host_message(host_window(), HOST_MSG_PROGRESS, code, 0);
    return answer == kHostAnswerCancel ? kCodeCancelled : 0;
}

void Engine::end_load_progress() {
    Stop_Busy_Cursor();
    // The same code as stage 12 sends, so the host can receive 2311 twice.
    send_host_message(host_window(), HOST_MSG_PROGRESS, kStepDone, 0);
}

// Forces every later report_progress to this stage; 0 ends that. The previous value is returned so
// that a caller can put it back.
i16 Engine::set_progress_stage(i16 stage) {
    const i16 previous = forced_stage_;
    forced_stage_ = stage;
    return previous;
}

}  // namespace host
