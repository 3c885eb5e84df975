// Asking the person at the machine: the terminal, a desktop message box, or no one.
#include "tools/lumarind_update/person_dialogs.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/desktop_save_dialog.h"

namespace update_driver {
namespace {

// The program `name` in a folder of $PATH, or nothing.
std::optional<std::string> on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    // Without a PATH no program is found, and the caller falls back as if none were installed.
    if (path == nullptr) return std::nullopt;
    std::string_view folders(path);
    while (!folders.empty()) {
        // The last folder has no colon after it; find then gives npos, which is cut to the length
        // so that the whole rest is taken.
        const size_t colon = std::min(folders.find(':'), folders.size());
        const std::string folder(folders.substr(0, colon));
        // Removing more than is left is undefined, hence the limit. For "/a:/b" the first round
        // removes 3 characters and leaves "/b", the second removes 2 and ends the loop.
        folders.remove_prefix(std::min(colon + 1, folders.size()));
        if (folder.empty()) continue;  // never the current folder
        const std::string candidate = folder + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

bool has_display() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        // A variable that is set but empty counts as no display.
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

// Runs `program` with `arguments` (no shell) and waits: its exit status, or nothing when it could
// not be run or did not exit by itself.
std::optional<int> run(const std::string& program, const std::vector<std::string>& arguments) {
    // The pointers borrow the strings of the caller, which stay alive until the wait is over.
    // execv does not write to them, so casting const away is harmless, and it needs the null
    // pointer at the end.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        execv(program.c_str(), argv.data());
        // Reached only when execv failed. _exit skips the exit handlers and does not flush the
        // stdio buffers copied from the parent, which would print their text twice.
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        // A signal handled during the wait interrupts it without ending the child, so the wait is
        // repeated.
        if (errno != EINTR) return std::nullopt;
    }
    // 127 is the child's mark for a failed start. It and a death by signal give nothing, which the
    // caller must not take for an answer.
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 127) return std::nullopt;
    return WEXITSTATUS(status);
}

// The first letter of the line that was answered, lower case; 0 at the end of input.
int read_answer(std::FILE* in) {
    char line[64];
    if (std::fgets(line, sizeof line, in) == nullptr) return 0;
    for (const char* c = line; *c != '\0'; ++c) {
        // The character functions take only unsigned char values or EOF, so a byte above 127 has
        // to be cast first. "  Yes" gives 'y'.
        if (!std::isspace(static_cast<unsigned char>(*c)))
            return std::tolower(static_cast<unsigned char>(*c));
    }
    // Differs from 0, so an empty line leads to the question being asked again and not to giving
    // up.
    return '\n';  // an empty line
}

// What no one at the machine answers: the answer that changes nothing.
plat::DialogAnswer nobody(plat::MessageBoxButtons buttons) {
    // Also used for a plain refusal, since No or Cancel is the same answer whether someone gave it
    // or no one is there.
    switch (buttons) {
        case plat::MessageBoxButtons::Ok:
            return plat::DialogAnswer::Ok;
        case plat::MessageBoxButtons::YesNo:
            return plat::DialogAnswer::No;
        case plat::MessageBoxButtons::OkCancel:
        case plat::MessageBoxButtons::RetryCancel:
            return plat::DialogAnswer::Cancel;
    }
    return plat::DialogAnswer::Cancel;
}

// The counterpart of nobody: the answer that lets the library go on.
plat::DialogAnswer positive(plat::MessageBoxButtons buttons) {
    switch (buttons) {
        case plat::MessageBoxButtons::YesNo:
            return plat::DialogAnswer::Yes;
        case plat::MessageBoxButtons::RetryCancel:
            return plat::DialogAnswer::Retry;
        case plat::MessageBoxButtons::Ok:
        case plat::MessageBoxButtons::OkCancel:
            return plat::DialogAnswer::Ok;
    }
    return plat::DialogAnswer::Ok;
}

}  // namespace

PersonChannels machine_channels() {
    PersonChannels channels;
    // Both checks run when a question is asked, not when the channels are made, so they see the
    // state of that moment.
    channels.terminal = [] { return isatty(STDIN_FILENO) == 1; };
    channels.desktop_box_program = []() -> std::optional<std::string> {
        if (!has_display()) return std::nullopt;
        if (auto zenity = on_path("zenity")) return zenity;
        return on_path("kdialog");
    };
    return channels;
}

std::vector<std::string> desktop_box_arguments(std::string_view program, std::string_view title,
                                               std::string_view text,
                                               plat::MessageBoxButtons buttons) {
    const std::string t(title), x(text);
    const bool question = buttons != plat::MessageBoxButtons::Ok;
    const bool yes_no = buttons == plat::MessageBoxButtons::YesNo;
    const char* ok_label = yes_no ? "Yes" : buttons == plat::MessageBoxButtons::RetryCancel ? "Retry" : "OK";
    const char* cancel_label = yes_no ? "No" : "Cancel";
    // The file name alone decides, so a full path works; a program with any other name gets
    // zenity's options.
    if (std::filesystem::path(program).filename() == "kdialog") {
        if (!question) return {"--title", t, "--msgbox", x};
        // Every two-button question uses the yes/no box with its buttons relabelled, so exit
        // status 0 means the first button whatever it says.
        return {"--title", t, "--yes-label", ok_label, "--no-label", cancel_label, "--yesno", x};
    }
    // Without markup, characters such as & and < in the text are shown as they are.
    if (!question) return {"--info", "--title=" + t, "--text=" + x, "--no-markup"};
    return {"--question",
            "--title=" + t,
            "--text=" + x,
            "--no-markup",
            std::string("--ok-label=") + ok_label,
            std::string("--cancel-label=") + cancel_label};
}

PersonDialogs::PersonDialogs(PersonChannels channels, std::FILE* in, std::FILE* out)
    : channels_(std::move(channels)), in_(in), out_(out) {}

plat::DialogAnswer PersonDialogs::message_box(std::string_view title, std::string_view text,
                                              plat::MessageBoxButtons buttons,
                                              plat::MessageBoxIcon) {
    if (channels_.terminal && channels_.terminal()) return on_terminal(title, text, buttons);
    // Nothing here means that no box could be shown; a refusal is an answer and ends the search.
    if (auto answer = on_desktop(title, text, buttons)) return *answer;
    return nobody(buttons);
}

plat::DialogAnswer PersonDialogs::on_terminal(std::string_view title, std::string_view text,
                                              plat::MessageBoxButtons buttons) {
    // A string_view need not end in a null character, so the length is passed along with the
    // pointer.
    if (!title.empty())
        std::fprintf(out_, "%.*s: ", static_cast<int>(title.size()), title.data());
    std::fprintf(out_, "%.*s\n", static_cast<int>(text.size()), text.data());
    // A notice needs no reply, so nothing is read from the input.
    if (buttons == plat::MessageBoxButtons::Ok) return plat::DialogAnswer::Ok;
    const bool yes_no = buttons == plat::MessageBoxButtons::YesNo;
    const bool retry = buttons == plat::MessageBoxButtons::RetryCancel;
    const char* choice = yes_no ? "[y]es or [n]o" : retry ? "[r]etry or [c]ancel" : "[o]k or [c]ancel";
    const int go_on = yes_no ? 'y' : retry ? 'r' : 'o';
    const int stop = yes_no ? 'n' : 'c';
    for (;;) {
        std::fprintf(out_, "%s? ", choice);
        // The prompt has no line end, so it might otherwise stay in the buffer while the read
        // waits.
        std::fflush(out_);
        const int answer = read_answer(in_);
        // Must leave the loop, because every further read would also find the end of input.
        if (answer == 0) {  // the end of input: no one is there any more
            std::fputc('\n', out_);
            return nobody(buttons);
        }
        if (answer == go_on) return positive(buttons);
        if (answer == stop) return nobody(buttons);
    }
}

std::optional<plat::DialogAnswer> PersonDialogs::on_desktop(std::string_view title,
                                                            std::string_view text,
                                                            plat::MessageBoxButtons buttons) {
    if (!channels_.desktop_box_program) return std::nullopt;
    const auto program = channels_.desktop_box_program();
    if (!program) return std::nullopt;
    const auto status = run(*program, desktop_box_arguments(*program, title, text, buttons));
    if (!status) return std::nullopt;
    // Any status but 0 is a refusal, including that of a window closed without a choice.
    return *status == 0 ? positive(buttons) : nobody(buttons);
}

std::optional<std::string> PersonDialogs::save_as(const plat::SaveAsRequest& request) {
    std::optional<plat::DesktopDialogError> error;
    // The error goes no further; the caller learns only whether there is a path.
    return plat::desktop_save_as(request, error);
}

bool PersonDialogs::insert_disk(std::string_view prompt) {
    // With an empty title the terminal shows the prompt without a leading "title: ".
    return message_box("", prompt, plat::MessageBoxButtons::OkCancel,
                       plat::MessageBoxIcon::Question) == plat::DialogAnswer::Ok;
}

}  // namespace update_driver
