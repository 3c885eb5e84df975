// The toolbox context's share for messages to the host: text source, tank window, import path.
#pragma once

#include <atomic>
#include <string>

#include "platform/window/window.h"
#include "toolbox/types.h"

namespace toolbox {

// Installed by the engine, tests and tools (message_text.h); the state keeps only where it is.
class StringListSource;

struct ReportingState {
    StringListSource* texts = nullptr;  // null: the resource files
    // Read by the worker when it tells the host that a turn failed, so it is atomic.
    std::atomic<plat::Window> tank_window{plat::kNoWindow};
    void* engine_instance = nullptr;
    std::string import_path;  // file last opened for import or written by export
};

}  // namespace toolbox
