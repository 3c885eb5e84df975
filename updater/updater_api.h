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
using Updater_Register_Fn = int32_t(uintptr_t);
using Updater_Void_Fn = int32_t();
using Updater_Open_Fn = int32_t(const char*);
using Updater_List_Fn = int32_t(int32_t, int32_t, char*);
using Updater_List_Picture_Fn = int32_t(int32_t, int32_t, const Updater_Picture_Target*);

}  // namespace updater
