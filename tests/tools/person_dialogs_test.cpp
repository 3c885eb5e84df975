// The updater program's questions reach the person at the machine: on the terminal, in a desktop
// message box, or, with neither, the answer that changes nothing.
#include "tools/lumarind_update/person_dialogs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/lumarind_update/library_messages.h"
#include "updater/updater_texts.h"

namespace update_driver {
namespace {

namespace fs = std::filesystem;
using plat::DialogAnswer;
using plat::MessageBoxButtons;

// A terminal whose person types `typed`; what was shown is read back with shown().
class Terminal {
  public:
    explicit Terminal(const std::string& typed) : in_(std::tmpfile()), out_(std::tmpfile()) {
        std::fputs(typed.c_str(), in_);
        std::rewind(in_);
    }
    ~Terminal() {
        std::fclose(in_);
        std::fclose(out_);
    }
    PersonDialogs dialogs() {
        PersonChannels channels;
        channels.terminal = [] { return true; };
        return PersonDialogs(channels, in_, out_);
    }
    std::string shown() {
        std::fflush(out_);
        std::rewind(out_);
        std::string text;
        for (int c = std::fgetc(out_); c != EOF; c = std::fgetc(out_)) text += static_cast<char>(c);
        return text;
    }

  private:
    std::FILE* in_;
    std::FILE* out_;
};

TEST(PersonDialogs, TerminalAsksUntilAnAnswerFitsTheButtons) {
    const struct {
        MessageBoxButtons buttons;
        const char* typed;
        DialogAnswer expected;
    } cases[] = {
        {MessageBoxButtons::OkCancel, "o\n", DialogAnswer::Ok},
        {MessageBoxButtons::OkCancel, "  OK\n", DialogAnswer::Ok},
        {MessageBoxButtons::OkCancel, "c\n", DialogAnswer::Cancel},
        {MessageBoxButtons::OkCancel, "maybe\n\no\n", DialogAnswer::Ok},  // asked again
        {MessageBoxButtons::OkCancel, "", DialogAnswer::Cancel},          // end of input
        {MessageBoxButtons::OkCancel, "x\n", DialogAnswer::Cancel},       // then end of input
        {MessageBoxButtons::YesNo, "y\n", DialogAnswer::Yes},
        {MessageBoxButtons::YesNo, "n\n", DialogAnswer::No},
        {MessageBoxButtons::RetryCancel, "r\n", DialogAnswer::Retry},
        {MessageBoxButtons::Ok, "c\n", DialogAnswer::Ok},  // a notice asks nothing
    };
    for (const auto& c : cases) {
        Terminal terminal(c.typed);
        PersonDialogs dialogs = terminal.dialogs();
        EXPECT_EQ(dialogs.message_box("LM Updater", "Insert the CD", c.buttons,
                                      plat::MessageBoxIcon::None),
                  c.expected)
            << c.typed;
        EXPECT_NE(terminal.shown().find("LM Updater: Insert the CD"), std::string::npos)
            << terminal.shown();
    }
}

// A stand-in for zenity or kdialog that writes its arguments, one a line, beside itself and
// exits with `status`.
fs::path fake_box_program(const fs::path& folder, const char* name, int status) {
    fs::create_directories(folder);
    const fs::path program = folder / name;
    std::ofstream(program) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$0.args\"\nexit "
                           << status << "\n";
    fs::permissions(program, fs::perms::owner_all);
    return program;
}

std::string read_all(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(PersonDialogs, WithoutATerminalTheDesktopShowsAMessageBox) {
    const fs::path folder = fs::temp_directory_path() / ("person-dialogs-" + std::to_string(getpid()));
    const struct {
        const char* program;
        int status;
        MessageBoxButtons buttons;
        DialogAnswer expected;
        const char* argument;  // one line the program must have been given
    } cases[] = {
        {"zenity", 0, MessageBoxButtons::OkCancel, DialogAnswer::Ok, "--question"},
        {"zenity", 1, MessageBoxButtons::OkCancel, DialogAnswer::Cancel, "--text=a; $(rm -rf x)"},
        {"zenity", 0, MessageBoxButtons::Ok, DialogAnswer::Ok, "--info"},
        {"kdialog", 0, MessageBoxButtons::OkCancel, DialogAnswer::Ok, "--yesno"},
        {"kdialog", 1, MessageBoxButtons::YesNo, DialogAnswer::No, "a; $(rm -rf x)"},
    };
    for (const auto& c : cases) {
        const fs::path program = fake_box_program(folder, c.program, c.status);
        PersonChannels channels;
        channels.terminal = [] { return false; };
        channels.desktop_box_program = [&] { return std::optional<std::string>(program.string()); };
        PersonDialogs dialogs(channels);
        EXPECT_EQ(dialogs.message_box("LM Updater", "a; $(rm -rf x)", c.buttons,
                                      plat::MessageBoxIcon::None),
                  c.expected)
            << c.program << " " << c.status;
        // The text reaches the program as one argument, never through a shell.
        const std::string args = read_all(program.string() + ".args");
        EXPECT_NE(args.find(std::string(c.argument) + "\n"), std::string::npos) << args;
    }
    fs::remove_all(folder);
}

TEST(PersonDialogs, WithNeitherTheAnswerChangesNothing) {
    PersonChannels channels;
    channels.terminal = [] { return false; };
    channels.desktop_box_program = [] { return std::optional<std::string>(); };
    PersonDialogs dialogs(channels);
    const struct {
        MessageBoxButtons buttons;
        DialogAnswer expected;
    } cases[] = {{MessageBoxButtons::OkCancel, DialogAnswer::Cancel},
                 {MessageBoxButtons::RetryCancel, DialogAnswer::Cancel},
                 {MessageBoxButtons::YesNo, DialogAnswer::No},
                 {MessageBoxButtons::Ok, DialogAnswer::Ok}};
    for (const auto& c : cases) {
        EXPECT_EQ(dialogs.message_box("t", "x", c.buttons, plat::MessageBoxIcon::None), c.expected);
    }
    EXPECT_FALSE(dialogs.insert_disk("the CD"));
}

// The updater's request for the CD, asked through the dialog hook while the driver gathers the
// library's messages, is put to the person, who may say OK; a notice before it is not shown.
TEST(GatherMessages, TheLibrarysQuestionReachesThePerson) {
    Terminal terminal("o\n");
    PersonDialogs person = terminal.dialogs();
    std::vector<std::string> lines;
    DialogAnswer answer = DialogAnswer::Cancel;
    gather_messages(
        [&] {
            plat::message_box(updater::kCaption, "a notice", MessageBoxButtons::Ok,
                              plat::MessageBoxIcon::None);
            answer = plat::message_box(updater::kCaption, updater::kInsertCdText,
                                       MessageBoxButtons::OkCancel, plat::MessageBoxIcon::None);
            return 1;
        },
        lines, person);
    EXPECT_EQ(answer, DialogAnswer::Ok);
    ASSERT_EQ(lines.size(), 2u);
    const std::string shown = terminal.shown();
    EXPECT_EQ(shown.find("a notice"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Insert the LUMARIND 1.5 CD, then choose OK."), std::string::npos) << shown;
}

}  // namespace
}  // namespace update_driver
