/*
 * Tries numbered names in the target's own folder and returns the first that no file has; it
 * creates nothing itself.
 */
#include "tank/sibling_path.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace tank {

std::optional<std::string> Fresh_Sibling_Path(const std::string& target, const char* tag) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(target).parent_path();
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const fs::path candidate = folder / ("~LM" + std::string(tag) + std::to_string(getpid()) +
                                             "-" + std::to_string(attempt) + ".tmp");
        std::error_code ec;
        // A failed existence test counts like a taken name, so the loop goes on to the next
        // number.
        if (!fs::exists(candidate, ec) && !ec) return candidate.string();
    }
    return std::nullopt;
}

}  // namespace tank
