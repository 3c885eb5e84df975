// Handles built on pool blocks, tracked by a registry that knows their sizes and ids.
#include "toolbox/memory.h"

#include <cstring>
#include <new>

#include "toolbox/context.h"

namespace toolbox {

// Hands out plain blocks and handles from one pool kept in the toolbox context and created on
// first use. A handle is itself a small pool block holding the pointer to its data, so the data
// can move while the handle stays the same. Two maps, from handle to size and id and from id to
// handle, must be kept in step by whatever creates or disposes of handles. Many calls leave their
// outcome in a shared error field that Get_Mem_Error reads.
MemoryPool& pool() {
    auto& state = context().memory;
    if (!state.pool) state.pool = std::make_unique<MemoryPool>();
    return *state.pool;
}

namespace {

// A request for zero bytes fails as out of memory when the rules say so. Success resets the error
// only under success_clears_error; otherwise an earlier error stays readable.
void* new_ptr(u32 size, bool clear) {
    auto& state = context().memory;
    void* block = nullptr;
    if (size != 0 || !state.rules.zero_size_fails)
        block = clear ? pool().allocate(size) : pool().allocate_unfilled(size);
    if (block == nullptr) {
        state.error = kMemFullErr;
    } else if (state.rules.success_clears_error) {
        state.error = 0;
    }
    return block;
}

}  // namespace

void* New_Ptr(u32 size) {
    return new_ptr(size, true);
}

void* New_Ptr_Unfilled(u32 size) {
    return new_ptr(size, false);
}

// Null is recorded as an error here, whereas Dispose_Handle accepts it quietly.
void Dispose_Ptr(void* ptr) {
    if (ptr == nullptr) {
        context().memory.error = kMemNilBlockErr;
        return;
    }
    pool().release(ptr);
    context().memory.error = 0;
}

void* New_Ptr_Res(u32 size) {
    void* block = New_Ptr(size);
    return Get_Mem_Error() != 0 ? nullptr : block;
}

// The caller must supply the old size, because plain blocks are not in the registry.
void* Resize_Ptr(void* ptr, u32 old_size, u32 new_size) {
    void* grown = pool().resize(ptr, old_size, new_size);
    context().memory.error = grown != nullptr ? 0 : kMemFullErr;
    return grown;
}

OsErr Get_Mem_Error() {
    return context().memory.error;
}

Mem_Handle New_Handle(i32 size) {
    auto& state = context().memory;
    auto handle = static_cast<Mem_Handle>(pool().allocate(sizeof(u8*)));
    if (handle == nullptr) {
        state.error = kMemFullErr;
        return nullptr;
    }
    // A size below 1 allocates no data: the handle is valid, its pointer is null and its
    // registered size is 0.
    if (size >= 1) {
        *handle = static_cast<u8*>(pool().allocate(static_cast<size_t>(size)));
        if (*handle == nullptr) {
            pool().release(handle);
            state.error = kMemFullErr;
            return nullptr;
        }
    }
    if (state.rules.success_clears_error) state.error = 0;
    try {
        const u32 id = state.next_id++;
        state.handles[handle] = {static_cast<u32>(size >= 1 ? size : 0), id};
        state.by_id[id] = handle;
    } catch (const std::bad_alloc&) {
        // The first insertion may have succeeded before the second threw, so the entry is removed
        // to keep both maps in step. Get_Handle_Size and Handle_Id then answer 0 for this handle.
        state.handles.erase(handle);  // the handle stays usable, unregistered
    }
    return handle;
}

void Dispose_Handle(Mem_Handle handle) {
    auto& state = context().memory;
    state.error = 0;
    if (handle == nullptr) return;
    if (auto it = state.handles.find(handle); it != state.handles.end()) {
        state.by_id.erase(it->second.id);
        state.handles.erase(it);
    }
    // The data goes first, since its address is read from the handle's own block. Unregistered
    // handles are released as well.
    if (*handle != nullptr) pool().release(*handle);
    pool().release(handle);
}

// An answer of 0 can mean a null, an unregistered or an empty handle.
u32 Get_Handle_Size(Mem_Handle handle) {
    if (handle == nullptr) return 0;
    const auto& handles = context().memory.handles;
    auto it = handles.find(handle);
    return it == handles.end() ? 0 : it->second.size;
}

// Puts the source's bytes after the destination's: 3 bytes in dst and 5 in src give 8, with src
// copied to offset 3. The old block is released only after both copies, so a failed allocation
// leaves dst unchanged and a handle can be appended to itself.
OsErr Append_Handle(Mem_Handle src, Mem_Handle dst) {
    const u32 src_size = Get_Handle_Size(src);
    const u32 dst_size = Get_Handle_Size(dst);
    if (src_size == 0 || dst_size == 0) return kMemSizeZeroErr;
    auto* joined = static_cast<u8*>(pool().allocate(size_t{src_size} + dst_size));
    if (joined == nullptr) {
        context().memory.error = kMemFullErr;
        return kMemFullErr;
    }
    std::memcpy(joined, *dst, dst_size);
    std::memcpy(joined + dst_size, *src, src_size);
    pool().release(*dst);
    *dst = joined;
    context().memory.handles[dst].size = src_size + dst_size;
    context().memory.error = 0;
    return 0;
}

// Size 0 releases the data but keeps the handle registered with a null pointer, so it can be grown
// again. A null or unregistered handle is refused without setting the shared error.
OsErr Set_Handle_Size(Mem_Handle handle, u32 size) {
    auto& state = context().memory;
    auto it = state.handles.find(handle);
    if (handle == nullptr || it == state.handles.end()) return kMemFullErr;
    u8* data = nullptr;
    if (size > 0) {
        data = static_cast<u8*>(pool().resize(*handle, it->second.size, size));
        if (data == nullptr) {
            state.error = kMemFullErr;
            return kMemFullErr;
        }
    } else if (*handle != nullptr) {
        pool().release(*handle);
    }
    *handle = data;
    it->second.size = size;
    state.error = 0;
    return 0;
}

void Move_Block(const void* src, void* dst, u32 count) {
    // Source and destination may overlap. A count of 0 skips the call, so the pointers do not
    // matter then.
    if (count > 0) std::memmove(dst, src, count);
}

u32 Handle_Id(Mem_Handle handle) {
    const auto& handles = context().memory.handles;
    auto it = handles.find(handle);
    return it == handles.end() ? 0 : it->second.id;
}

Mem_Handle Handle_From_Id(u32 id) {
    const auto& by_id = context().memory.by_id;
    auto it = by_id.find(id);
    return it == by_id.end() ? nullptr : it->second;
}

// Every handle and block handed out earlier becomes invalid. The id counter is not reset, so old
// ids do not find new handles unless it wraps around.
void Destroy_Memory_Pool() {
    auto& state = context().memory;
    state.handles.clear();
    state.by_id.clear();
    state.pool.reset();
    state.error = 0;
}

}  // namespace toolbox
