// Answering the engine's messages as the program would.
#include "tools/lumarind_host/host_pictures.h"

#include "platform/cp932.h"
#include "toolbox/deliverables.h"

using lumarind_api::HOST_MSG_ALERT;
using lumarind_api::HOST_MSG_CLOSE_AQUARIUM;
using lumarind_api::HOST_MSG_EVENT;
using lumarind_api::HOST_MSG_NAME_FISH;
using lumarind_api::HOST_MSG_POPUP_MENU;
using lumarind_api::HOST_MSG_PROGRESS;
using lumarind_api::HOST_MSG_REFRESH;
using lumarind_api::kAlertBoxQuestion;
using lumarind_api::kAlertBoxQuestionGoOn;
using lumarind_api::kHostAnswerCancel;
using lumarind_api::kHostAnswerGoOn;

namespace driver {
namespace {

int g_pictures = 0;

// Whether an alert reports a failure: a stop alert always; a question whose OK goes on past a
// failure (flag 1, such as "the aquarium could not be saved") when it carries an error's text,
// which the engine writes first and follows with two spaces and what it was doing. Such a question
// of flag 1 without an error's text only asks leave (whether to export a breeding fish), and the
// questions of flag 0 let the answer decide (an item not loaded, the clock set back).
bool reports_failure(uintptr_t box, const std::string& text) {
    if (box == lumarind_api::kAlertBoxStop) return true;
    return box == kAlertBoxQuestionGoOn && text.find("  ") != std::string::npos;
}

}  // namespace

std::string indented(const std::string& text) {
    std::string_view lines(text);
    while (!lines.empty() && (lines.back() == '\n' || lines.back() == '\r' || lines.back() == ' '))
        lines.remove_suffix(1);
    std::string out;
    for (char c : lines) out += c == '\n' ? std::string("\n    ") : std::string(1, c);
    return out;
}

HostPictures::HostPictures(AnswerPolicy policy, std::FILE* log)
    : policy_(policy),
      log_(log),
      class_name_("LumarindHostPicture" + std::to_string(++g_pictures)) {
    plat::register_class({class_name_,
                          [this](plat::Window, uint32_t message, uintptr_t wparam,
                                 intptr_t lparam) { return answer(message, wparam, lparam); },
                          ""});
    tank_ = plat::create_window(class_name_, "picAquarium", plat::kNoWindow,
                                plat::Bounds{0, 0, 640, 480}, true);
    full_screen_ = plat::create_window(class_name_, "picFullScreen", plat::kNoWindow,
                                       plat::Bounds{0, 0, 800, 600}, false);
}

HostPictures::~HostPictures() {
    if (tank_ != plat::kNoWindow) plat::destroy_window(tank_);
    if (full_screen_ != plat::kNoWindow) plat::destroy_window(full_screen_);
    plat::unregister_class(class_name_);
}

intptr_t HostPictures::answer(uint32_t message, uintptr_t wparam, intptr_t lparam) {
    if (message < HOST_MSG_POPUP_MENU || message > HOST_MSG_CLOSE_AQUARIUM) return 0;
    HostMessage seen;
    seen.message = message;
    seen.code = wparam;
    const bool has_text =
        message == HOST_MSG_EVENT || message == HOST_MSG_ALERT || message == HOST_MSG_REFRESH;
    if (has_text && lparam != 0) {
        seen.text = plat::cp932_to_utf8_lossy(reinterpret_cast<const char*>(lparam));
    }
    switch (message) {
        case HOST_MSG_PROGRESS:
            seen.answer = policy_.cancel_progress != 0 && wparam == policy_.cancel_progress
                              ? kHostAnswerCancel
                              : kHostAnswerGoOn;
            break;
        case HOST_MSG_ALERT:
            if (wparam == kAlertBoxQuestionGoOn || wparam == kAlertBoxQuestion) {
                seen.answer = policy_.yes ? kHostAnswerGoOn : 0;
            }
            break;
        case HOST_MSG_NAME_FISH:
            seen.answer = policy_.yes ? kHostAnswerGoOn : kHostAnswerCancel;
            break;
        case HOST_MSG_CLOSE_AQUARIUM:
            close_requested_.store(true);
            failures_.push_back("the engine could not go on keeping the aquarium and closed it");
            break;
        default:
            break;
    }
    if (message == HOST_MSG_ALERT && reports_failure(wparam, seen.text)) {
        failures_.push_back(seen.text);
    }
    const bool progress = message == HOST_MSG_PROGRESS || message == HOST_MSG_REFRESH;
    if (log_ != nullptr && (policy_.log_progress || !progress)) {
        std::fprintf(log_, "message %u code %lu answer %ld: %s\n", seen.message,
                     static_cast<unsigned long>(seen.code), static_cast<long>(seen.answer),
                     indented(seen.text).c_str());
        std::fflush(log_);
    }
    const intptr_t result = seen.answer;
    messages_.push_back(seen);
    if (policy_.on_message) policy_.on_message(seen);
    return result;
}

std::filesystem::path default_engine_path() {
    const auto here = plat::module_folder_of(reinterpret_cast<const void*>(&default_engine_path));
    return here.value_or(std::filesystem::path(".")) /
           toolbox::deliverable_file_name("Lumarind.dll");
}

}  // namespace driver
