// The private pool every handle and pointer of one deliverable comes from.
#pragma once

#include <cstddef>
#include <deque>
#include <unordered_set>

namespace toolbox {

// An arena over calloc/realloc/free: blocks come zero-filled and whatever is still held when the
// pool is destroyed is freed with it. Released large blocks (pictures, offscreens) are kept for
// the next large allocation: memory the process has not touched costs a page fault every 4 KiB,
// and a tank's pictures are freed and made again whenever an aquarium is closed and opened.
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
    // Released blocks kept for reuse, and their bytes.
    size_t spare_blocks() const { return spare_.size(); }
    size_t spare_bytes() const { return spare_bytes_; }

    // Blocks of at least this size are kept when released, up to kSpareLimit bytes in all (the
    // oldest go first).
    static constexpr size_t kSpareMinimum = 64 * 1024;
    static constexpr size_t kSpareLimit = 16 * 1024 * 1024;

    // Test hook: the allocation after `count` more successful ones fails (negative: never).
    void fail_after(long count) { fail_countdown_ = count; }

private:
    bool should_fail();
    // A kept block that holds `size` bytes without wasting more than as much again, or null.
    void* take_spare(size_t size);
    void keep_or_free(void* block);

    struct Spare {
        void* block;
        size_t capacity;
    };
    std::unordered_set<void*> blocks_;
    std::deque<Spare> spare_;
    size_t spare_bytes_ = 0;
    long fail_countdown_ = -1;
};

}  // namespace toolbox
