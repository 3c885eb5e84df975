// dlopen/dlsym/dladdr behind plat::Module.
#include "platform/module.h"

#include <dlfcn.h>
#include <link.h>

#include <system_error>
#include <utility>

namespace plat {
namespace {

// dlerror hands out the pending message and clears it, so it is called once and its result kept.
// The fallback serves when the loader has nothing to report.
std::string loader_error(const char* fallback) {
    const char* text = dlerror();
    return text != nullptr ? std::string(text) : std::string(fallback);
}

// The path of the running executable; the loader names it only by an empty string.
std::optional<std::filesystem::path> executable_path() {
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    return path;
}

}  // namespace

Module::~Module() {
    close();
}

// Taking the handle leaves the source with null, so only one object closes the library.
Module::Module(Module&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), error_(std::move(other.error_)) {}

Module& Module::operator=(Module&& other) noexcept {
    // Without this check a move onto itself would close the library it is meant to keep.
    if (this != &other) {
        close();
        handle_ = std::exchange(other.handle_, nullptr);
        error_ = std::move(other.error_);
    }
    return *this;
}

Module Module::open(const std::filesystem::path& path) {
    Module module;
    if (path.empty()) {
        module.error_ = "empty library path";
        return module;
    }
    // An absolute path keeps a bare name out of the search path and lets module_folder_of
    // answer correctly after the current folder changes.
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    if (ec) {
        module.error_ = path.string() + ": " + ec.message();
        return module;
    }
    dlerror();  // clear a stale message
    // RTLD_NOW resolves undefined functions at once, so a missing one fails here and not at its
    // first call. RTLD_LOCAL keeps the library's symbols from serving libraries loaded later.
    module.handle_ = dlopen(full.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module.handle_ == nullptr) module.error_ = loader_error("dlopen failed");
    return module;
}

void* Module::symbol(const std::string& name) {
    if (handle_ == nullptr) {
        error_ = "library not loaded";
        return nullptr;
    }
    // Drops any earlier message, so that one found after dlsym belongs to this lookup.
    dlerror();
    void* address = dlsym(handle_, name.c_str());
    // A symbol can exist with a null address, and dlerror then reports nothing. This counts as a
    // failure too, with the fallback naming the symbol.
    if (address == nullptr) {
        error_ = loader_error(("symbol is null: " + name).c_str());
    } else {
        error_.clear();
    }
    return address;
}

void Module::close() {
    if (handle_ != nullptr) {
        dlclose(handle_);
        // Makes a second close, such as the destructor's after an explicit one, do nothing.
        handle_ = nullptr;
    }
}

std::optional<std::filesystem::path> module_folder_of(const void* address) {
    Dl_info info{};
    link_map* map = nullptr;
    // The link map is asked for because its name for the main program is empty, which the test
    // below relies on.
    if (dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0) {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> file;
    if (map == nullptr || map->l_name == nullptr || map->l_name[0] == '\0') {
        file = executable_path();
    } else {
        file = std::filesystem::path(map->l_name);
    }
    if (!file) return std::nullopt;
    std::error_code ec;
    const auto full = std::filesystem::absolute(*file, ec);
    if (ec) return std::nullopt;
    // Normalising works on the text alone and does not resolve symbolic links: "/a/b/../lib/x.so"
    // gives "/a/lib".
    return full.lexically_normal().parent_path();
}

}  // namespace plat
