// The toolbox context's share for messages to the host: text source, tank window, import path.
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>

#include "platform/window/window.h"
#include "toolbox/types.h"

namespace toolbox {

// Item `item` (from 1) of string list `list_id`, code page 932; nothing when missing.
using StringListSource = std::function<std::optional<std::string>(i16 list_id, i16 item)>;

struct ReportingState {
    StringListSource texts;
    // Read by the worker when it tells the host that a turn failed, so it is atomic.
    std::atomic<plat::Window> tank_window{plat::kNoWindow};
    void* engine_instance = nullptr;
    std::string import_path;  // file last opened for import or written by export
};

}  // namespace toolbox
