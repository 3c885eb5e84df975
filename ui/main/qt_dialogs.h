// The questions that the engine and the libraries put to the user (message boxes, Save As, the
// insert-disk prompt), asked with Qt's dialogs.
#pragma once

#include "platform/dialogs.h"

namespace ui {

class QtDialogs : public plat::DialogHook {
  public:
    plat::DialogAnswer message_box(std::string_view title, std::string_view text,
                                   plat::MessageBoxButtons buttons,
                                   plat::MessageBoxIcon icon) override;
    std::optional<std::string> save_as(const plat::SaveAsRequest& request) override;
    bool insert_disk(std::string_view prompt) override;
};

}  // namespace ui
