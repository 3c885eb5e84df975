// The engine folder found by Register.
#include "host/engine_folder.h"

#include <utility>

namespace host {
namespace {

std::string& folder() {
    static std::string f;
    return f;
}

}  // namespace

const std::string& engine_folder() {
    return folder();
}

void set_engine_folder(std::string folder_path) {
    folder() = std::move(folder_path);
}

}  // namespace host
