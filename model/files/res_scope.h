// Scoped helpers over the resource-file manager: a loaded resource released on exit (the current
// file's guard is CurrentResFile of the manager).
#pragma once

#include <cstring>
#include <span>

#include "toolbox/memory.h"
#include "toolbox/res/res_file.h"
#include "toolbox/types.h"

namespace files {

// A resource loaded through the access layer; released when the holder goes (a resource still
// marked changed is left to its file by the manager).
class LoadedRes {
  public:
    LoadedRes() = default;
    ~LoadedRes() { reset(nullptr); }
    LoadedRes(const LoadedRes&) = delete;
    LoadedRes& operator=(const LoadedRes&) = delete;

    toolbox::Mem_Handle* out() {
        reset(nullptr);
        return &handle_;
    }
    toolbox::Mem_Handle get() const { return handle_; }
    void reset(toolbox::Mem_Handle handle) {
        if (handle_ != nullptr) toolbox::Release_Res(handle_);
        handle_ = handle;
    }
    // The resource's data; empty for an empty resource.
    std::span<u8> bytes() const {
        if (handle_ == nullptr || *handle_ == nullptr) return {};
        return {*handle_, toolbox::Get_Handle_Size(handle_)};
    }

  private:
    toolbox::Mem_Handle handle_ = nullptr;
};

// A new handle holding a copy of `data`; null when memory runs out.
inline toolbox::Mem_Handle new_handle_of(std::span<const u8> data) {
    toolbox::Mem_Handle handle = toolbox::New_Handle(static_cast<i32>(data.size()));
    if (handle != nullptr && !data.empty()) std::memcpy(*handle, data.data(), data.size());
    return handle;
}

}  // namespace files
