// Handles and pointers: every engine allocation, with a registry of live handles and their sizes.
#pragma once

#include <memory>
#include <unordered_map>

#include "toolbox/memory_pool.h"
#include "toolbox/types.h"

// A handle points at a master block holding the data pointer (null for an empty handle).
using Mem_Handle = u8**;

constexpr OsErr kMemFullErr = -108;      // out of memory
constexpr OsErr kMemNilBlockErr = -111;  // a null block was given to be freed
constexpr OsErr kMemSizeZeroErr = -114;  // a size of 0 where data was needed

namespace toolbox {

// How the memory layer reports. The engine's layer sets the memory error to 0 after every
// successful allocation and hands out a block for a size of 0; the small libraries' layer leaves
// the error as it was after a success (callers test the address) and refuses a size of 0.
struct MemoryRules {
    bool success_clears_error = true;
    bool zero_size_fails = false;
};
constexpr MemoryRules kEngineMemoryRules{};
constexpr MemoryRules kSmallLibraryMemoryRules{false, true};

// The memory layer's state in the toolbox context.
struct MemoryState {
    struct Node {
        u32 size = 0;
        u32 id = 0;
    };
    std::unique_ptr<MemoryPool> pool;  // made on first use, destroyed by Destroy_Memory_Pool
    OsErr error = 0;                   // the memory-error slot
    MemoryRules rules;
    // The tracked-block list, indexed by handle; ids stand for handles in 32-bit on-disk slots.
    std::unordered_map<Mem_Handle, Node> handles;
    std::unordered_map<u32, Mem_Handle> by_id;
    u32 next_id = 1;
};

MemoryPool& pool();

}  // namespace toolbox

// A zero-filled block; or null and memory error -108 (on success the error follows the rules).
void* New_Ptr(u32 size);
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
