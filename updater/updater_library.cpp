// updater.so: the data updater that an outside updater program loads. Its exports.
#include "updater/updater_api.h"
#include "updater/updater_commands.h"

using updater::Updater_Picture_Target;

// C linkage keeps the exported names unmangled, so a loader can look them up as plain "Open" or
// "List"; default visibility keeps them exported even in a build that hides symbols.
#define UPDATER_EXPORT extern "C" __attribute__((visibility("default")))

UPDATER_EXPORT int32_t Register(uintptr_t owner_window) {
    return updater::Register_Updater(owner_window);
}

UPDATER_EXPORT int32_t UnRegister() {
    return updater::Unregister_Updater();
}

UPDATER_EXPORT int32_t Open(const char* path) {
    return updater::Open_User_File(path);
}

UPDATER_EXPORT int32_t Close() {
    return updater::Close_User_File();
}

UPDATER_EXPORT int32_t Update() {
    return updater::Update_User_File();
}

// The unnamed second argument is dropped. No length travels with the buffer, so the caller must
// supply kListBufferSize bytes.
UPDATER_EXPORT int32_t List(int32_t code, int32_t, char* buffer) {
    return updater::List_User_File(code, buffer);
}

UPDATER_EXPORT int32_t ListPicture(int32_t code, int32_t, const Updater_Picture_Target* target) {
    return updater::List_User_Picture(code, target);
}
