// Shared libraries loaded by path, their symbols, and the folder a piece of code was loaded from.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// One loaded shared library; closed when the object dies. Move-only. Nothing here throws.
class Module {
  public:
    Module() = default;
    ~Module();
    Module(Module&& other) noexcept;
    Module& operator=(Module&& other) noexcept;
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    // Loads the library at `path` with every symbol bound now and none made visible to other
    // libraries. A relative path is taken from the current folder, never from the loader's
    // search path. On failure the result is not open and error() holds the loader's text.
    static Module open(const std::filesystem::path& path);

    bool is_open() const { return handle_ != nullptr; }

    // The loader's text for the last failed open or symbol lookup; empty after a success.
    const std::string& error() const { return error_; }

    // The address of the exported symbol `name`, or null (error() then says why).
    void* symbol(const std::string& name);

    // The exported function `name` as a pointer of type F*, or null.
    template <typename F>
    F* function(const std::string& name) {
        return reinterpret_cast<F*>(symbol(name));
    }

    // Unloads the library now; the module is then empty. Addresses taken from it become invalid.
    void close();

  private:
    void* handle_ = nullptr;
    std::string error_;
};

// The absolute folder of the executable or shared library that holds `address` (code or data),
// or nothing when the address belongs to no loaded file. A library uses this with the address
// of one of its own functions to find the folder it was installed in.
std::optional<std::filesystem::path> module_folder_of(const void* address);

}  // namespace plat
