// Stands in for the user-interface program around the engine library: the two host pictures it
// registers with and its answers to the engine's messages (the exports are bound through
// engine/engine_exports.h, as the program binds them).
#pragma once

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine_exports.h"
#include "engine/lumarind_api.h"
#include "platform/module.h"
#include "platform/window/window.h"

namespace driver {

// The engine's exports, bound as the program binds them.
using lumarind_api::EngineApi;

// One engine message as the host saw it.
struct HostMessage {
    uint32_t message = 0;
    uintptr_t code = 0;
    std::string text;  // UTF-8
    intptr_t answer = 0;
};

// How the host answers.
struct AnswerPolicy {
    bool yes = true;                // questions (1027 with 2203/2204) and the naming dialog (1028)
    bool log_progress = true;       // set-up steps (1026) and change notices (1033) are logged too
    uintptr_t cancel_progress = 0;  // a set-up step code to answer with "cancel" (0: never)
    // Called with each message once it is recorded, before it is answered (may call exports).
    std::function<void(const HostMessage&)> on_message;
};

// The host's tank picture and full-screen picture: top-level windows of the calling thread whose
// procedure answers messages 1024-1034, writes each to `log` (when given; a text of several lines
// goes on in indented lines) and keeps it. Destroyed with the object.
class HostPictures {
  public:
    HostPictures(AnswerPolicy policy, std::FILE* log);
    ~HostPictures();
    HostPictures(const HostPictures&) = delete;
    HostPictures& operator=(const HostPictures&) = delete;

    bool ok() const { return tank_ != plat::kNoWindow && full_screen_ != plat::kNoWindow; }
    plat::Window tank_picture() const { return tank_; }
    plat::Window full_screen_picture() const { return full_screen_; }
    AnswerPolicy& policy() { return policy_; }
    // Where the messages are written from now on (nullptr: nowhere).
    void set_log(std::FILE* log) { log_ = log; }
    const std::vector<HostMessage>& messages() const { return messages_; }
    void clear_messages() { messages_.clear(); }
    // The engine asked for the aquarium to be closed (message 1034) since the last call.
    bool take_close_request() { return close_requested_.exchange(false); }
    // The engine's reports of a failure so far, each as its text: its stop alerts, the questions
    // that go on past an error (the aquarium not saved) and its request to close the aquarium
    // after a failed turn.
    const std::vector<std::string>& failures() const { return failures_; }

  private:
    intptr_t answer(uint32_t message, uintptr_t wparam, intptr_t lparam);

    AnswerPolicy policy_;
    std::FILE* log_;
    std::string class_name_;
    plat::Window tank_ = plat::kNoWindow;
    plat::Window full_screen_ = plat::kNoWindow;
    std::vector<HostMessage> messages_;
    std::vector<std::string> failures_;
    std::atomic<bool> close_requested_{false};
};

// The text without its trailing line breaks, each line after the first indented by four spaces,
// so that a text's lines stay together under the line that introduces it.
std::string indented(const std::string& text);

// Where the engine library is by default: "Lumarind.so" beside the running program.
std::filesystem::path default_engine_path();

}  // namespace driver
