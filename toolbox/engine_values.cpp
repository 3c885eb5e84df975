// The engine-wide values, kept in the toolbox context.
#include "toolbox/engine_values.h"

#include "toolbox/context.h"

namespace toolbox {

// Gives access to engine-wide values that live in the reporting part of the toolbox context, so
// nothing is stored here. The window is loaded and exchanged in single operations, while the
// module pointer and the path are plain fields.
plat::Window Get_Tank_Window() {
    return toolbox::context().reporting.tank_window.load();
}

plat::Window Set_Tank_Window(plat::Window window) {
    return toolbox::context().reporting.tank_window.exchange(window);
}

void* Get_Engine_Instance() {
    return toolbox::context().reporting.engine_instance;
}

void* Set_Engine_Instance(void* instance) {
    void* previous = toolbox::context().reporting.engine_instance;
    toolbox::context().reporting.engine_instance = instance;
    return previous;
}

// Refers to the stored string itself, so a later Set_Import_Path or Reset_Palette_Settings changes
// what the caller sees.
const std::string& Get_Import_Path() {
    return toolbox::context().reporting.import_path;
}

bool Set_Import_Path(std::string_view path) {
    if (path.size() > 256) return false;
    toolbox::context().reporting.import_path = std::string(path);
    return true;
}

// Empties the import path and touches nothing else.
void Reset_Palette_Settings() {
    toolbox::context().reporting.import_path.clear();
}

}  // namespace toolbox
