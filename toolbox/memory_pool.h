// The private pool every handle and pointer of one deliverable comes from.
#pragma once

#include <cstddef>
#include <unordered_set>

namespace toolbox {

// An arena over calloc/realloc/free: blocks come zero-filled and whatever is still held when the
// pool is destroyed is freed with it.
class MemoryPool {
public:
    MemoryPool() = default;
    ~MemoryPool();
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    // A zero-filled block of `size` bytes (at least one byte is reserved), or nullptr.
    void* allocate(size_t size);
    // Frees a block of this pool; unknown pointers are ignored.
    void release(void* block);
    // Resizes a block keeping its contents (new bytes are zero); nullptr and the old block
    // untouched when it cannot.
    void* resize(void* block, size_t old_size, size_t new_size);

    size_t live_blocks() const { return blocks_.size(); }

    // Test hook: the allocation after `count` more successful ones fails (negative: never).
    void fail_after(long count) { fail_countdown_ = count; }

private:
    bool should_fail();

    std::unordered_set<void*> blocks_;
    long fail_countdown_ = -1;
};

}  // namespace toolbox
