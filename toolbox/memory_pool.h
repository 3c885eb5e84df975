// The private pool every handle and pointer of one deliverable comes from.
#pragma once

#include <cstddef>
#include <deque>
#include <memory_resource>
#include <unordered_map>

namespace toolbox {

// An arena: blocks come zero-filled and whatever is still held when the pool is destroyed is freed
// with it. Small blocks (records, handles' masters) and the bookkeeping come from pools of fixed
// sizes that this object keeps, so that making a handle costs no trip to malloc; large blocks come
// from calloc, and released ones (pictures, offscreens) are kept for the next large allocation:
// memory the process has not touched costs a page fault every 4 KiB, and a tank's records and
// pictures are freed and made again whenever an aquarium is closed and opened.
class MemoryPool {
public:
    MemoryPool() = default;
    ~MemoryPool();
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    // A zero-filled block of `size` bytes (at least one byte is reserved), or nullptr.
    void* allocate(size_t size);
    // As allocate, the bytes left as they come: for a caller that writes all of them first.
    void* allocate_unfilled(size_t size);
    // Frees a block of this pool; unknown pointers are ignored.
    void release(void* block);
    // Resizes a block keeping its contents (new bytes are zero); nullptr and the old block
    // untouched when it cannot.
    void* resize(void* block, size_t old_size, size_t new_size);

    size_t live_blocks() const { return blocks_.size(); }
    // Released blocks kept for reuse, and their bytes.
    size_t spare_blocks() const { return spare_.size(); }
    size_t spare_bytes() const { return spare_bytes_; }

    // Blocks up to this size come from the kept pools.
    static constexpr size_t kSmallLimit = 4096;
    // Blocks of at least this size are kept when released, up to kSpareLimit bytes in all (the
    // oldest go first).
    static constexpr size_t kSpareMinimum = 64 * 1024;
    static constexpr size_t kSpareLimit = 16 * 1024 * 1024;

    // Test hook: the allocation after `count` more successful ones fails (negative: never).
    void fail_after(long count) { fail_countdown_ = count; }
    // Whether the failure fail_after set is still to come.
    bool failure_pending() const { return fail_countdown_ >= 0; }

private:
    bool should_fail();
    // A block of `size` bytes, zero-filled when `clear`, recorded; null when there is no memory.
    void* take(size_t size, bool clear = true);
    // Gives a recorded block back (to the small pools, the spares or the system).
    void give_back(void* block, size_t size);
    // A kept block that holds `size` bytes without wasting more than as much again, zero-filled
    // when `clear`; or null.
    void* take_spare(size_t size, bool clear);
    void keep_or_free(void* block);

    struct Spare {
        void* block;
        size_t capacity;
    };
    // Every live block and its size; the small pools are declared first, as blocks_ uses them.
    std::pmr::unsynchronized_pool_resource small_;
    std::pmr::unordered_map<void*, size_t> blocks_{&small_};
    std::deque<Spare> spare_;
    size_t spare_bytes_ = 0;
    long fail_countdown_ = -1;
};

}  // namespace toolbox
