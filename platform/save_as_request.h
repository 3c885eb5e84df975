// What a Save As dialog is asked: shared by the dialog hook and the desktop's own dialog.
#pragma once

#include <string>

namespace plat {

struct SaveAsRequest {
    std::string title;
    std::string folder;        // where the dialog starts
    std::string default_name;  // file name proposed
    std::string filter;        // e.g. "Fish (*.fsh)|*.fsh"
};

}  // namespace plat
