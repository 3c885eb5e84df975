// The updater's questions put to the person at the machine: on the terminal that standard input
// is, else in a desktop message box (zenity or kdialog, when the session has a display and one of
// them is installed), else answered as if no one were there (Cancel).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialogs.h"

namespace update_driver {

// Where a question can be put; each member says whether that way is open now.
struct PersonChannels {
    // Standard input is a terminal.
    std::function<bool()> terminal;
    // The desktop's message-box program (zenity or kdialog) when the session has a display; the
    // program's path, or nothing.
    std::function<std::optional<std::string>()> desktop_box_program;
};
// The machine's channels: isatty(0); $DISPLAY or $WAYLAND_DISPLAY, and zenity or kdialog on $PATH.
PersonChannels machine_channels();

// The arguments (without the program) that ask `program` ("zenity" or "kdialog", by its file
// name) to show one message box; its exit status 0 is OK (or Yes, Retry), any other Cancel.
std::vector<std::string> desktop_box_arguments(std::string_view program, std::string_view title,
                                               std::string_view text,
                                               plat::MessageBoxButtons buttons);

class PersonDialogs : public plat::DialogHook {
  public:
    // `in` and `out` are the terminal's (standard input and standard error by default).
    explicit PersonDialogs(PersonChannels channels = machine_channels(), std::FILE* in = stdin,
                           std::FILE* out = stderr);

    plat::DialogAnswer message_box(std::string_view title, std::string_view text,
                                   plat::MessageBoxButtons buttons,
                                   plat::MessageBoxIcon icon) override;
    // The desktop's own Save As dialog, as without a hook.
    std::optional<std::string> save_as(const plat::SaveAsRequest& request) override;
    // An OK/Cancel question: true on OK.
    bool insert_disk(std::string_view prompt) override;

  private:
    plat::DialogAnswer on_terminal(std::string_view title, std::string_view text,
                                   plat::MessageBoxButtons buttons);
    std::optional<plat::DialogAnswer> on_desktop(std::string_view title, std::string_view text,
                                                 plat::MessageBoxButtons buttons);

    PersonChannels channels_;
    std::FILE* in_;
    std::FILE* out_;
};

}  // namespace update_driver
