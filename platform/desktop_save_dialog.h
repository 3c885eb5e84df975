// The desktop's own Save As dialog, for a program that installed no dialog hook of its own.
#pragma once

#include <optional>
#include <string>

#include "platform/save_as_request.h"

namespace plat {

// Where the desktop's dialog could not be shown, the reason.
struct DesktopDialogError {
    std::string reason;
};

// Asks the desktop's file-chooser portal (over the session's D-Bus) for a file to save to and
// waits for the user's answer. The chosen path; nothing when the user cancelled; `error` set
// (and nothing returned) when no dialog could be shown: no desktop session, no portal, or the
// portal failed.
std::optional<std::string> desktop_save_as(const SaveAsRequest& request,
                                           std::optional<DesktopDialogError>& error);

}  // namespace plat
