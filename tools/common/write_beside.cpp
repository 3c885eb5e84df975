// The temporary file, its sync and its rename for writers that take a path.
#include "tools/common/write_beside.h"

#include <unistd.h>

#include "platform/file.h"
#include "tools/common/write_failure.h"

namespace driver_files {

std::string write_beside(const std::string& path, const char* tag, uint64_t needed,
                         const std::function<bool(const std::string&)>& write) {
    static unsigned made = 0;
    // A link stays a link: the file it names is replaced, keeping its mode and group.
    plat::FileError refused = plat::FileError::None;
    const auto target = plat::replace_target(path, &refused);
    if (!target) {
        return refused == plat::FileError::Linked
                   ? "the file has other names (hard links), which a replacement would leave behind"
                   : "the file cannot be replaced (it may not be written, or its link leads "
                     "nowhere)";
    }
    const std::string folder = plat::folder_of(*target);
    plat::remove_abandoned_temps(folder);
    const std::string temp =
        folder + "~LM" + tag + std::to_string(::getpid()) + "-" + std::to_string(++made) + ".tmp";
    // Made anew here, so the writer never writes through a file or link it did not make.
    auto made_file = plat::create_temp(temp, *target);
    const bool written = made_file && made_file->close() && write(temp);
    auto finished = written ? plat::File::open(temp, plat::OpenMode::ReadWrite) : std::nullopt;
    const plat::FileError replaced =
        finished ? plat::commit_replace(*finished, temp, *target) : plat::FileError::None;
    if (finished && replaced == plat::FileError::None) return {};
    plat::remove_file(temp);
    // The sync or the rename that failed says why (a full disk with the room seen, when it can
    // be); a writer that failed says nothing, and the folder and the disk are looked at instead.
    if (replaced != plat::FileError::None && replaced != plat::FileError::NoSpace)
        return plat::describe_file_error(replaced);
    if (std::string why = write_failure(folder, needed); !why.empty()) return why;
    return replaced != plat::FileError::None ? plat::describe_file_error(replaced)
                                             : "the disk refused the write";
}

}  // namespace driver_files
