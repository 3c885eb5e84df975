// The updater's state and its command dispatcher, behind the seven exports.
#pragma once

#include <cstdint>

#include "toolbox/memory.h"
#include "toolbox/types.h"
#include "updater/updater_api.h"

namespace updater {

// The named lock that lets one registration exist at a time on the machine.
constexpr const char* kInstanceLockName = "LUMARIND UPDATER APPLICATION";
// The buffer List fills must hold the longest status text and its terminator.
constexpr size_t kListBufferSize = 23;
// The buffer the Updater.rez path is copied into (command 0, sub-code 6).
constexpr size_t kPathBufferSize = 256;
// The temporary file a conversion works on, beside the user's file: "~LMUPDATE", the process id,
// "-", a count and ".tmp". The process id lets a later run remove what a killed run left (as
// every temporary file of the system's writers); a name taken already is passed over, up to
// kWorkCopyNames counts.
constexpr const char* kWorkCopyPrefix = "~LMUPDATE";
constexpr int kWorkCopyNames = 100;

// Commands: 0 the Updater.rez path (sub-code 7 keep `text`, 6 copy it into `text`), 1 reset,
// 2 examine the file `text`, 3 state (100 status text into `text`, 200 has-picture flag, 300
// "NO"/"YES" into `text`), 4 picture to show (sub-code 200, into `picture_out`), 5 convert.
// Unknown commands and sub-codes do nothing and give 0.
i32 Updater_Command(i32 command, i32 sub_code, char* text, toolbox::Mem_Handle* picture_out);

i32 Register_Updater(uintptr_t owner_window);
i32 Unregister_Updater();
i32 Open_User_File(const char* path);
i32 Close_User_File();
i32 Update_User_File();
i32 List_User_File(i32 code, char* buffer);
i32 List_User_Picture(i32 code, const Updater_Picture_Target* target);

}  // namespace updater
