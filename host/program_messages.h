// The host services turned into the program's messages: the one place where what the lower layers
// say by meaning (an event, a change notice, an alert) gets its message number and box code.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/lumarind_api.h"
#include "platform/window/window.h"
#include "toolbox/engine_values.h"
#include "toolbox/host_services.h"

namespace host {

// The window the messages go to: the parent of the tank window, the program's tank picture.
inline plat::Window program_window() {
    return plat::parent_of(toolbox::Get_Tank_Window());
}

// The host services over a message transport. The engine sends through its worker-aware
// transport; a test's program stand-in overrides the transport to see the messages themselves.
class ProgramMessages : public toolbox::HostServices {
  public:
    // Sends and waits for the program's answer (0 without a transport).
    virtual intptr_t send_host_message(plat::Window /*window*/, u32 /*message*/,
                                       uintptr_t /*wparam*/, intptr_t /*lparam*/) {
        return 0;
    }
    // Posts without waiting; the payload (when any) travels with the message. True when queued.
    virtual bool post_host_message(plat::Window /*window*/, u32 /*message*/, uintptr_t /*wparam*/,
                                   intptr_t /*lparam*/, plat::Payload /*payload*/) {
        return false;
    }

    void send_event(i32 code, const char* text) override {
        send_host_message(program_window(), lumarind_api::HOST_MSG_EVENT,
                          static_cast<uintptr_t>(code), reinterpret_cast<intptr_t>(text));
    }
    bool ask_user(toolbox::AlertBox box, const char* text) override {
        const intptr_t answer = send_host_message(program_window(), lumarind_api::HOST_MSG_ALERT,
                                                  box_code(box), reinterpret_cast<intptr_t>(text));
        return answer == lumarind_api::kHostAnswerGoOn;
    }
    bool post_change_notice(u16 change_code, std::string_view text) override {
        return post_host_message(program_window(), lumarind_api::HOST_MSG_REFRESH, change_code, 0,
                                 plat::text_payload(text));
    }
    bool post_refresh(u16 change_code) override {
        return post_host_message(program_window(), lumarind_api::HOST_MSG_REFRESH, change_code, 0,
                                 plat::no_payload());
    }

    static uintptr_t box_code(toolbox::AlertBox box) {
        switch (box) {
            case toolbox::AlertBox::Stop:
                return lumarind_api::kAlertBoxStop;
            case toolbox::AlertBox::Note:
                return lumarind_api::kAlertBoxNote;
            case toolbox::AlertBox::Question:
                return lumarind_api::kAlertBoxQuestion;
            case toolbox::AlertBox::QuestionGoOn:
                return lumarind_api::kAlertBoxQuestionGoOn;
        }
        return lumarind_api::kAlertBoxStop;
    }
};

}  // namespace host
