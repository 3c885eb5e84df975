// Questions put to the user (message boxes, Save As, insert-disk prompts) through one hook.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/save_as_request.h"

namespace plat {

enum class MessageBoxButtons { Ok, OkCancel, YesNo, RetryCancel };
enum class MessageBoxIcon { None, Information, Warning, Error, Question };
enum class DialogAnswer { Ok, Cancel, Yes, No, Retry };

// What a program implements to ask the user. Texts are UTF-8.
class DialogHook {
  public:
    virtual ~DialogHook() = default;
    virtual DialogAnswer message_box(std::string_view title, std::string_view text,
                                     MessageBoxButtons buttons, MessageBoxIcon icon) = 0;
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<std::string> save_as(const SaveAsRequest& request) = 0;
    // True when the user says the disk is in; false when they give up.
    virtual bool insert_disk(std::string_view prompt) = 0;
};

// Installs `hook` (nullptr: the scripted default) and returns the previous one (nullptr when the
// scripted default was in place).
DialogHook* set_dialog_hook(DialogHook* hook);

DialogAnswer message_box(std::string_view title, std::string_view text, MessageBoxButtons buttons,
                         MessageBoxIcon icon);
// With no hook installed and no scripted answer left, Save As is the desktop's own dialog; where
// none can be shown the reason goes to standard error and the answer is a cancel.
std::optional<std::string> save_as(const SaveAsRequest& request);
bool insert_disk(std::string_view prompt);

// The default for tests and drivers: writes every question to standard error and answers from
// scripts. An empty script stands for no one at the machine: a message box that can be cancelled
// is cancelled, an OK box gets OK and a Yes/No box Yes, Save As and an insert-disk prompt give up.
class ScriptedDialogs : public DialogHook {
  public:
    DialogAnswer message_box(std::string_view title, std::string_view text,
                             MessageBoxButtons buttons, MessageBoxIcon icon) override;
    std::optional<std::string> save_as(const SaveAsRequest& request) override;
    bool insert_disk(std::string_view prompt) override;

    std::deque<DialogAnswer> box_answers;
    std::deque<std::optional<std::string>> save_answers;
    std::deque<bool> disk_answers;
    int asked = 0;  // questions put so far
};

// The scripted default hook itself, for drivers that script it.
ScriptedDialogs& scripted_dialogs();

}  // namespace plat
