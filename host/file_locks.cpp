// The engine's locks on its open data files, and the refusal when another opener has one.
#include "host/file_locks.h"

#include <map>
#include <utility>

#include "toolbox/errors.h"

namespace host {
namespace {

// The locks on the open import sources, by file number.
std::map<i16, plat::FileLock>& import_locks() {
    static std::map<i16, plat::FileLock> locks;
    return locks;
}

}  // namespace

bool Lock_Data_File(const std::string& path, i16 alert, plat::FileLock& lock) {
    lock = plat::FileLock::lock(path);
    if (lock.status() != plat::FileLock::Status::InUse) return true;
    toolbox::Report_Error(alert, kCodeFileInUse, 0);
    return false;
}

void Keep_Import_Lock(i16 file, plat::FileLock lock) {
    if (lock.held()) import_locks()[file] = std::move(lock);
}

void Release_Import_Lock(i16 file) {
    import_locks().erase(file);
}

void Release_Import_Locks() {
    import_locks().clear();
}

}  // namespace host
