// Telling why a write failed from the state of its folder and its disk.
#include "tools/common/write_failure.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/file.h"

namespace driver_files {

// Checks run from the missing folder to the permissions, so each message names the first thing
// wrong. One trailing slash is dropped, so "out/" is reported as "out", while "/" alone is kept.
// The error code overload of status keeps a failed lookup from throwing.
std::string folder_problem(const std::string& folder) {
    std::string place = folder.empty() ? std::string(".") : folder;
    if (place.size() > 1 && place.back() == '/') place.pop_back();
    std::error_code ec;
    const auto status = std::filesystem::status(place, ec);
    if (!std::filesystem::exists(status)) return "the folder " + place + " does not exist";
    if (!std::filesystem::is_directory(status)) return place + " is not a folder";
    // Making a file in a folder needs search permission as well as write permission, so both are
    // asked for.
    if (::access(place.c_str(), W_OK | X_OK) != 0)
        return "the folder " + place + " is write-protected";
    return {};
}

// The folder is judged first, so disk space is only looked at where files can be made. With 1000
// bytes free and 5000 needed the disk is called full; when the free space cannot be read, the
// answer stays empty.
std::string write_failure(const std::string& folder, uint64_t needed) {
    if (std::string problem = folder_problem(folder); !problem.empty()) return problem;
    const auto free = plat::free_disk_space(folder.empty() ? std::string(".") : folder);
    if (free && *free < needed) {
        return "the disk is full (" + std::to_string(*free) + " bytes free, about " +
               std::to_string(needed) + " needed)";
    }
    return {};
}

}  // namespace driver_files
