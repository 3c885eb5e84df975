// The engine's locks on the data files it has open: the tank (kept with its file record), an
// import source from OpenImport until CloseImport, an export's fish file while it is written.
#pragma once

#include <string>

#include "platform/file_lock.h"
#include "toolbox/result_codes.h"
#include "toolbox/types.h"

namespace host {

using toolbox::kCodeFileInUse;

// Locks the data file at `path` for this engine into `lock`: false, with stop alert `alert`
// (code 57) shown, when another opener has it. A file that cannot be locked for another reason is
// left unlocked to its opening, which tells what is wrong with it.
bool Lock_Data_File(const std::string& path, i16 alert, plat::FileLock& lock);

// The lock on an import source, kept from OpenImport until CloseImport closes that file (or the
// engine is unregistered).
void Keep_Import_Lock(i16 file, plat::FileLock lock);
void Release_Import_Lock(i16 file);
void Release_Import_Locks();

}  // namespace host
