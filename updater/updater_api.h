// The exports of updater.so, the data updater that an outside updater program loads, and the
// picture target its ListPicture draws into. Texts are zero-terminated code page 932.
#pragma once

#include <cstdint>

namespace updater {

// Where ListPicture draws: `width` x `height` pixels 0x00RRGGBB, rows `stride` pixels apart, top
// row first. It stands for the window's client area the picture is stretched over.
struct Updater_Picture_Target {
    uint32_t* pixels;
    int32_t width;
    int32_t height;
    int32_t stride;
};

// The exports, for programs that load the library by name (their names are those of the engine's
// exports, so they are declared here only as signatures):
//   Register (owner window): 1 registered (Updater.rez found and opened, the machine-wide
//     single-instance lock taken), 0 failed.
//   UnRegister (): closes everything Register opened; 1.
//   Open (path): opens and examines a user file, closing the previous one; 1 examined, 0 failed.
//   Close (): closes the user file; 1.
//   Update (): converts the examined file; 1 converted, 0 not converted.
//   List (code, unused, buffer): 100 the status text into `buffer` (23 bytes); 200 whether the
//     file has its own preview; 300 "NO" (current) or "YES" (needs conversion) into `buffer`; 0
//     for any other code.
//   ListPicture (code, unused, target): 200 draws the preview into `target`; 1 drawn, 0 failed or
//     any other code.
//
// Questions and notices: the library shows its texts (Japanese, caption "LM Updater") as message
// boxes through the dialog hook of the calling process (platform/dialogs.h, plat::set_dialog_hook).
// Its one question is Register's request for the LUMARIND 1.5 CD, asked with OK and Cancel when
// Updater.rez is in none of the folders set up for it and the machine has a CD drive without it;
// OK with no disk in the drive asks again, a wrong disk is told ("これは正しいCDではありません") and
// asked again, a bounded number of times; Cancel makes Register fail. A calling program that
// installs its own hook answers as it likes. One that installs none gets the platform's scripted
// default: every box is written to standard error, a notice gets OK and the CD request Cancel, so
// Register fails at once instead of waiting for a disk. lumarind-update installs a hook that puts
// the request to the person at the machine: on the terminal when standard input is one, else in a
// desktop message box (zenity or kdialog, when the session has a display), else Cancel.
using Updater_Register_Fn = int32_t(uintptr_t);
using Updater_Void_Fn = int32_t();
using Updater_Open_Fn = int32_t(const char*);
using Updater_List_Fn = int32_t(int32_t, int32_t, char*);
using Updater_List_Picture_Fn = int32_t(int32_t, int32_t, const Updater_Picture_Target*);

}  // namespace updater
