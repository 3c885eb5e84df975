// The engine library's own code: its entry routine keeps the library's handle for the toolbox.
#include "toolbox/engine_values.h"

using toolbox::Set_Engine_Instance;

namespace {

// Runs when the library is loaded: there is no worker yet, and the library's own address stands
// for its module instance (window classes and cursors are named by it).
__attribute__((constructor)) void engine_library_loaded() {
    Set_Engine_Instance(reinterpret_cast<void*>(&engine_library_loaded));
}

}  // namespace
