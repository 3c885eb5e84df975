// Handles and pointers: every engine allocation, with a registry of live handles and their sizes.
#pragma once

#include <memory>

#include "toolbox/memory_pool.h"
#include "toolbox/memory_state.h"
#include "toolbox/types.h"

namespace toolbox {

MemoryPool& pool();

// A zero-filled block; or null and memory error -108 (on success the error follows the rules).
void* New_Ptr(u32 size);
// As New_Ptr, the bytes left as they come: for a caller that writes all of them before reading.
void* New_Ptr_Unfilled(u32 size);
// Frees a block; memory error 0, or -111 for null.
void Dispose_Ptr(void* ptr);
// New_Ptr, returning null whenever the memory error is set afterwards.
void* New_Ptr_Res(u32 size);
// Resizes a block keeping its contents; null (block untouched, -108) when it cannot.
void* Resize_Ptr(void* ptr, u32 old_size, u32 new_size);
OsErr Get_Mem_Error();

// A registered handle of `size` bytes (size < 1: master holds null); -108 and null on failure.
Mem_Handle New_Handle(i32 size);
// Unregisters and frees data then master; null only sets the memory error to 0.
void Dispose_Handle(Mem_Handle handle);
inline void Free_Handle(Mem_Handle handle) {
    Dispose_Handle(handle);
}
// The registered size; 0 for null or unregistered handles.
u32 Get_Handle_Size(Mem_Handle handle);
// dst's data becomes dst's followed by src's; 0, -108 (dst unchanged) or -114 (a size is 0).
OsErr Append_Handle(Mem_Handle src, Mem_Handle dst);
// Replaces a handle's data by a block of `size` bytes keeping the common prefix; 0 or -108.
OsErr Set_Handle_Size(Mem_Handle handle, u32 size);
void Move_Block(const void* src, void* dst, u32 count);
inline void Lock_Handle(Mem_Handle) {}
inline void Unlock_Handle(Mem_Handle) {}
inline void Prepare_Handle(Mem_Handle) {}

// The 32-bit id a resource map stores for a live handle (0 for null or unregistered).
u32 Handle_Id(Mem_Handle handle);
// The live handle with that id, or null.
Mem_Handle Handle_From_Id(u32 id);

// Frees every block still held and forgets every handle (unregistration).
void Destroy_Memory_Pool();

// Owners of a block or a handle until it is handed on (release()) or the owner ends.
struct PtrDisposer {
    void operator()(void* ptr) const { Dispose_Ptr(ptr); }
};
struct HandleDisposer {
    void operator()(Mem_Handle handle) const { Dispose_Handle(handle); }
};
template <typename T>
using OwnedPtr = std::unique_ptr<T, PtrDisposer>;
using OwnedHandle = std::unique_ptr<u8*, HandleDisposer>;

}  // namespace toolbox
