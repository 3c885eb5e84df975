// The one table from the deliverables' Windows names to the files built here.
#include "toolbox/deliverables.h"

#include <array>
#include <cctype>

namespace toolbox {
namespace {

struct Deliverable {
    std::string_view stem;       // the Windows name without its extension
    std::string_view extension;  // the Windows extension, dot included
    std::string_view file_name;  // the file built here
};

constexpr std::array<Deliverable, 7> kDeliverables{{
    {"Lumarind", ".dll", "Lumarind.so"},
    {"LMDSOUND", ".dll", "LMDSOUND.so"},
    {"updater", ".dll", "updater.so"},
    {"Velomend", ".dll", "Velomend.so"},
    {"Spawnel", ".dll", "Spawnel.so"},
    {"Lumarind", ".exe", "lumarind"},
    {"updater", ".exe", "lumarind-update"},
}};

bool same_letters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string deliverable_file_name(std::string_view windows_name) {
    for (const Deliverable& d : kDeliverables) {
        if (same_letters(windows_name, d.stem) && d.extension == ".dll") {
            return std::string(d.file_name);
        }
        if (windows_name.size() == d.stem.size() + d.extension.size() &&
            same_letters(windows_name.substr(0, d.stem.size()), d.stem) &&
            same_letters(windows_name.substr(d.stem.size()), d.extension)) {
            return std::string(d.file_name);
        }
    }
    return std::string(windows_name);
}

}  // namespace toolbox
