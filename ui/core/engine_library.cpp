/*
 * Searches the folders of a settings value for a library that both loads and binds, then keeps one
 * registration with it. Module and function table travel together, since the bound routines live
 * in that module. The session's open flag and path change on open, create and close only once the
 * engine reports success, while unregistering clears them along with the handle. Shutdown unloads
 * last because Close and UnRegister are calls into the library.
 */
#include "ui/core/engine_library.h"

#include <system_error>
#include <vector>

#include "platform/file.h"
#include "platform/settings.h"

namespace ui {

std::optional<std::filesystem::path> FindInFolders(std::string_view folders,
                                                   std::string_view file_name) {
    for (const std::string_view folder : plat::folder_list(folders)) {
        std::error_code ec;
        const std::filesystem::path candidate = std::filesystem::path(folder) / file_name;
        // With an error code instead of exceptions, a folder that cannot be read counts as one
        // without the file.
        if (!std::filesystem::is_regular_file(candidate, ec)) continue;
        const auto absolute = std::filesystem::absolute(candidate, ec);
        if (!ec) return absolute;
    }
    return std::nullopt;
}

namespace {

// Loads the engine at `path` and binds every export the program calls; nothing (with the reason
// in `error`) when it does not load or an export is missing.
std::optional<EngineLibrary> load_and_bind(const std::filesystem::path& path, std::string& error) {
    EngineLibrary library;
    library.module = plat::Module::open(path);
    if (!library.module.is_open()) {
        error = library.module.error();
        return std::nullopt;
    }
    auto api = lumarind_api::bind_engine_api(library.module, error);
    if (!api) return std::nullopt;
    library.api = *api;
    return library;
}

}  // namespace

std::optional<EngineLibrary> LoadEngineLibrary(std::string& error) {
    const auto key = plat::SettingsKey::open(plat::SettingsHive::CurrentUser, kProgramSettingsKey);
    // A missing key and a missing value both read as empty text.
    const std::string folders = key ? key->read_text(kPathSettingName).value_or("") : "";
    const std::vector<std::string_view> list = plat::folder_list(folders);
    if (list.empty()) {
        error = "the \"Path\" setting names no folder to look for " + std::string(kEngineFileName);
        return std::nullopt;
    }
    // Each folder in turn: one whose copy does not load gives way to the next.
    std::string tried;
    for (const std::string_view folder : list) {
        // Kept when the folder has no such file; load_and_bind gets it as its `error` when there
        // is one.
        std::string reason = "no " + std::string(kEngineFileName);
        // Searching one folder at a time matters: given the whole list, FindInFolders would stop
        // at the first file found, even one that does not load.
        if (const auto path = FindInFolders(folder, kEngineFileName)) {
            if (auto library = load_and_bind(*path, reason)) return library;
        }
        tried += "\n  " + std::string(folder) + ": " + reason;
    }
    error = "no folder of the \"Path\" setting gave a usable " + std::string(kEngineFileName) +
            "; tried:" + tried;
    return std::nullopt;
}

bool EngineSession::open(const char* path) {
    if (library_.api.Open(aquarium_, path) == 0) return false;
    aquarium_open_ = true;
    aquarium_path_ = path;
    return true;
}

bool EngineSession::create(const char* path, int32_t width, int32_t height) {
    if (library_.api.New(aquarium_, path, width, height) == 0) return false;
    aquarium_open_ = true;
    aquarium_path_ = path;
    return true;
}

bool EngineSession::close() {
    if (library_.api.Close(aquarium_) != 1) return false;
    aquarium_open_ = false;
    aquarium_path_.clear();
    return true;
}

bool EngineSession::register_again(plat::Window tank, plat::Window full_screen) {
    // A second registration would overwrite the handle still needed to unregister the first, and
    // after end() the bound routines belong to an unloaded library.
    if (aquarium_ != 0 || ended_) return false;
    aquarium_ = library_.api.Register(tank, full_screen, "1.1", 32, 0);
    return aquarium_ != 0;
}

void EngineSession::unregister() {
    if (aquarium_ == 0) return;
    // The engine's registration ends with its aquarium: nothing is left to close afterwards.
    library_.api.UnRegister(aquarium_);
    // A zero handle makes call() return 0 without entering the engine.
    aquarium_ = 0;
    aquarium_open_ = false;
    aquarium_path_.clear();
}

void EngineSession::end() {
    // The result is not looked at, since unregister() clears the flag and path either way. When
    // the destructor comes here after an explicit end(), the handle is already 0 and neither
    // engine routine runs again.
    if (aquarium_ != 0 && aquarium_open_) library_.api.Close(aquarium_);
    unregister();
    library_.module.close();
    ended_ = true;
}

}  // namespace ui
