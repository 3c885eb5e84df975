// A program stand-in for the data model's and the simulation's tests: it records the change
// notices (message 1033) and the set-up progress that reach it through the host services.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "host/program_messages.h"

namespace model_test {

class NoticeRecorder : public host::ProgramMessages {
  public:
    bool connected() const override { return true; }
    bool post_host_message(plat::Window, u32 message, uintptr_t wparam, intptr_t,
                           plat::Payload payload) override {
        if (message == lumarind_api::HOST_MSG_REFRESH) {
            const char* text = static_cast<const char*>(payload.get());
            notices.emplace_back(static_cast<u16>(wparam), text ? text : "");
        }
        return true;
    }
    i16 report_progress(i16 stage) override {
        stages.push_back(stage);
        return cancel ? -1 : 0;
    }
    std::vector<std::pair<u16, std::string>> notices;
    std::vector<i16> stages;
    bool cancel = false;
};

// Installs a recorder for a scope.
class RecordedNotices : public NoticeRecorder {
  public:
    RecordedNotices() { toolbox::set_host_services(this); }
    ~RecordedNotices() override { toolbox::set_host_services(nullptr); }
    RecordedNotices(const RecordedNotices&) = delete;
    RecordedNotices& operator=(const RecordedNotices&) = delete;
};

}  // namespace model_test
