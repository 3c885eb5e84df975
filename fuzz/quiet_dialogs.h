// The dialog hook of the fuzz targets: every message box is answered at once, no Save As is
// given and no disk inserted, and nothing is written to standard error.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/dialogs.h"

namespace fuzz {

class QuietDialogs : public plat::DialogHook {
  public:
    plat::DialogAnswer message_box(std::string_view, std::string_view, plat::MessageBoxButtons,
                                   plat::MessageBoxIcon) override {
        return plat::DialogAnswer::Ok;
    }
    std::optional<std::string> save_as(const plat::SaveAsRequest&) override { return std::nullopt; }
    bool insert_disk(std::string_view) override { return false; }
};

}  // namespace fuzz
