// Finding, loading and binding the engine library, and the registration that lives as long as
// the program.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/engine_exports.h"
#include "engine/lumarind_api.h"
#include "platform/module.h"
#include "platform/window/window.h"

namespace ui {

using lumarind_api::kEngineFileName;
using lumarind_api::kPathSettingName;
using lumarind_api::kProgramSettingsKey;

// The engine's exports, bound as every caller of the library binds them.
using lumarind_api::EngineApi;

// The loaded engine library and its bound exports.
struct EngineLibrary {
    plat::Module module;
    EngineApi api;
};

// The first folder of the ";"-separated `folders` list that holds `file_name`, as an absolute
// path; empty entries and folders that do not exist are skipped.
std::optional<std::filesystem::path> FindInFolders(std::string_view folders,
                                                   std::string_view file_name);

// Loads the engine by absolute path from the folders of the user's "Path" setting in turn and binds
// its exports: the first folder whose copy loads and binds wins. Nothing when none does; `error`
// then names every folder tried with its reason (no file, does not load, an export missing). The
// current folder is never changed.
std::optional<EngineLibrary> LoadEngineLibrary(std::string& error);

// A registration with the engine: Close (when an aquarium is open), UnRegister and the unloading
// of the library happen once, in that order, when the object dies or end() is called, so every
// way out of the program ends the engine the same way.
class EngineSession {
  public:
    EngineSession(EngineLibrary library, int32_t aquarium)
        : library_(std::move(library)), aquarium_(aquarium) {}
    ~EngineSession() { end(); }
    EngineSession(const EngineSession&) = delete;
    EngineSession& operator=(const EngineSession&) = delete;

    const EngineApi& api() const { return library_.api; }
    int32_t aquarium() const { return aquarium_; }
    // Calls the export `fn` with the aquarium handle and `args`; 0 (a failure) once the session
    // has ended.
    template <class F, class... Args>
    int32_t call(F* EngineApi::*fn, Args... args) const {
        F* routine = library_.api.*fn;
        return aquarium_ != 0 && routine != nullptr ? routine(aquarium_, args...) : 0;
    }
    bool open_aquarium() const { return aquarium_open_; }
    // The path the open aquarium was opened or made with (empty when none is open).
    const std::string& aquarium_path() const { return aquarium_path_; }
    // Open, New and Close of the aquarium file: true when the engine did it, and the session then
    // knows whether an aquarium is open (end() closes it).
    bool open(const char* path);
    bool create(const char* path, int32_t width, int32_t height);
    bool close();
    // Registers again with the engine, only while unregistered: false when already registered
    // or the engine refused (the session then stays without a handle).
    bool register_again(plat::Window tank, plat::Window full_screen);
    // Gives the registration back without unloading the library; every call then fails until
    // register_again. Nothing happens while unregistered.
    void unregister();
    void end();

  private:
    EngineLibrary library_;
    int32_t aquarium_;
    bool aquarium_open_ = false;
    std::string aquarium_path_;
    bool ended_ = false;  // the library is unloaded: nothing can be registered again
};

}  // namespace ui
