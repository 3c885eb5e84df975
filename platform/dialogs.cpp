// Dispatch of user questions to the installed hook; the scripted default answers from queues.
#include "platform/dialogs.h"

#include <atomic>
#include <cstdio>

#include "platform/desktop_save_dialog.h"

namespace plat {
namespace {

// Routes each question to the installed hook, read afresh from an atomic pointer on every call, or
// else to the one ScriptedDialogs instance. Message boxes and disk prompts go through hook(). Save
// As chooses for itself, because without a hook it has a third way: the desktop's dialog, used
// once the script has no save answer left.
std::atomic<DialogHook*> g_hook{nullptr};

DialogHook& hook() {
    DialogHook* installed = g_hook.load();
    return installed ? *installed : scripted_dialogs();
}

void tell(std::string_view kind, std::string_view text) {
    // The views need not end in a zero byte, so their lengths are passed along.
    std::fprintf(stderr, "lumarind %.*s: %.*s\n", static_cast<int>(kind.size()), kind.data(),
                 static_cast<int>(text.size()), text.data());
}

}  // namespace

DialogHook* set_dialog_hook(DialogHook* hook) {
    return g_hook.exchange(hook);
}

DialogAnswer message_box(std::string_view title, std::string_view text, MessageBoxButtons buttons,
                         MessageBoxIcon icon) {
    return hook().message_box(title, text, buttons, icon);
}

std::optional<std::string> save_as(const SaveAsRequest& request) {
    // The pointer is loaded once, so the hook that was tested is also the one called.
    if (DialogHook* installed = g_hook.load()) return installed->save_as(request);
    // No program hook: a scripted answer when a driver gave one, else the desktop's own dialog.
    ScriptedDialogs& script = scripted_dialogs();
    if (!script.save_answers.empty()) return script.save_as(request);
    // ScriptedDialogs::save_as does its own counting, so only the desktop path counts here; each
    // question adds one to `asked`.
    ++script.asked;
    std::optional<DesktopDialogError> error;
    auto chosen = desktop_save_as(request, error);
    if (error) tell("save as", "no Save As dialog can be shown: " + error->reason);
    return chosen;
}

bool insert_disk(std::string_view prompt) {
    return hook().insert_disk(prompt);
}

ScriptedDialogs& scripted_dialogs() {
    static ScriptedDialogs instance;
    return instance;
}

DialogAnswer ScriptedDialogs::message_box(std::string_view title, std::string_view text,
                                          MessageBoxButtons buttons, MessageBoxIcon) {
    ++asked;
    tell("message box", std::string(title) + ": " + std::string(text));
    if (!box_answers.empty()) {
        // Scripted answers are used in order and are not checked against `buttons`: a queued Retry
        // is returned even for an OK box.
        const DialogAnswer answer = box_answers.front();
        box_answers.pop_front();
        return answer;
    }
    // No one is there to answer: a question that can be cancelled is.
    switch (buttons) {
        case MessageBoxButtons::Ok:
            return DialogAnswer::Ok;
        case MessageBoxButtons::YesNo:
            return DialogAnswer::Yes;
        case MessageBoxButtons::OkCancel:
        case MessageBoxButtons::RetryCancel:
            return DialogAnswer::Cancel;
    }
    // Reached only by a value outside the enumerators.
    return DialogAnswer::Cancel;
}

std::optional<std::string> ScriptedDialogs::save_as(const SaveAsRequest& request) {
    ++asked;
    tell("save as", request.title + " [" + request.folder + "/" + request.default_name + "]");
    // An empty queue and a queued empty answer both read as a cancel here. In the free save_as
    // they differ: a queued empty answer cancels without opening the desktop's dialog.
    if (save_answers.empty()) return std::nullopt;
    auto answer = std::move(save_answers.front());
    save_answers.pop_front();
    return answer;
}

bool ScriptedDialogs::insert_disk(std::string_view prompt) {
    ++asked;
    tell("insert disk", prompt);
    if (disk_answers.empty()) return false;
    const bool answer = disk_answers.front();
    disk_answers.pop_front();
    return answer;
}

}  // namespace plat
