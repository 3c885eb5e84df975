// Pool bookkeeping: every block is remembered so that destroying the pool frees it.
#include "toolbox/memory_pool.h"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace toolbox {

namespace {

// Under AddressSanitizer every released block is freed at once, so that a use after release is
// still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepSpares = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kKeepSpares = false;
#else
constexpr bool kKeepSpares = true;
#endif
#else
constexpr bool kKeepSpares = true;
#endif

// Under AddressSanitizer small blocks, too, come from malloc, for the same reason.
constexpr bool kPoolSmall = kKeepSpares;
constexpr size_t kAlign = alignof(std::max_align_t);

// The size alone tells where a block came from, so the same size must be asked about when it is
// taken and when it goes back: 4096 bytes belong to the small pools, 4097 to malloc.
bool is_small(size_t size) {
    return kPoolSmall && size <= MemoryPool::kSmallLimit;
}

}  // namespace

MemoryPool::~MemoryPool() {
    // Small blocks go with the pools that hold them.
    for (const auto& [block, size] : blocks_)
        if (!is_small(size)) std::free(block);
    // A released block left blocks_ before it became a spare, so no block is freed by both loops.
    for (const Spare& spare : spare_) std::free(spare.block);
}

// Counts down one step per attempt: after fail_after(2) two attempts pass (2, 1, 0), the third
// fails, and the counter drops to -1, which disarms it.
bool MemoryPool::should_fail() {
    if (fail_countdown_ < 0) return false;
    if (fail_countdown_ == 0) {
        fail_countdown_ = -1;
        return true;
    }
    --fail_countdown_;
    return false;
}

void* MemoryPool::take_spare(size_t size, bool clear) {
    if (size < kSpareMinimum) return nullptr;
    auto best = spare_.end();
    for (auto it = spare_.begin(); it != spare_.end(); ++it) {
        // Best fit with a bound on waste: for 100000 bytes a spare of up to 200001 qualifies, and
        // the smallest such spare wins.
        if (it->capacity >= size && it->capacity / 2 <= size &&
            (best == spare_.end() || it->capacity < best->capacity)) {
            best = it;
        }
    }
    if (best == spare_.end()) return nullptr;
    void* block = best->block;
    spare_bytes_ -= best->capacity;
    spare_.erase(best);
    // Only the requested bytes are cleared; the rest of the spare's capacity keeps its old
    // contents.
    if (clear) std::memset(block, 0, size);
    return block;
}

void MemoryPool::keep_or_free(void* block) {
    // The real capacity, which may exceed the recorded size; 0 when spares are off, so that the
    // next test frees the block.
    const size_t capacity = kKeepSpares ? malloc_usable_size(block) : 0;
    if (capacity < kSpareMinimum || capacity > kSpareLimit) {
        std::free(block);
        return;
    }
    // Ends at the latest with an empty list, since capacity alone is within the limit. With 15 MiB
    // kept and 2 MiB coming in, the oldest go until at most 14 MiB remain.
    while (spare_bytes_ + capacity > kSpareLimit) {
        std::free(spare_.front().block);
        spare_bytes_ -= spare_.front().capacity;
        spare_.pop_front();
    }
    spare_.push_back({block, capacity});
    spare_bytes_ += capacity;
}

void* MemoryPool::take(size_t size, bool clear) {
    const size_t held = size == 0 ? 1 : size;
    void* block = nullptr;
    if (is_small(held)) {
        try {
            block = small_.allocate(held, kAlign);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        if (clear) std::memset(block, 0, held);
    } else {
        block = take_spare(held, clear);
        // A spare was already cleared if asked; only a fresh block needs calloc.
        if (block == nullptr) block = clear ? std::calloc(1, held) : std::malloc(held);
        if (block == nullptr) return nullptr;
    }
    try {
        blocks_.emplace(block, held);
    } catch (const std::bad_alloc&) {
        // The map entry needs memory too. A block that could not be recorded would be ignored by
        // release, so it goes back at once.
        give_back(block, held);
        return nullptr;
    }
    return block;
}

void MemoryPool::give_back(void* block, size_t size) {
    if (is_small(size)) {
        // The pool resource requires the size and alignment used in allocate, hence the recorded
        // size, not one from the caller.
        small_.deallocate(block, size, kAlign);
    } else {
        keep_or_free(block);
    }
}

void* MemoryPool::allocate(size_t size) {
    if (should_fail()) return nullptr;
    return take(size);
}

void* MemoryPool::allocate_unfilled(size_t size) {
    if (should_fail()) return nullptr;
    return take(size, false);
}

void MemoryPool::release(void* block) {
    const auto it = blocks_.find(block);
    if (it == blocks_.end()) return;
    // Read before the erase, which invalidates the iterator.
    const size_t size = it->second;
    blocks_.erase(it);
    give_back(block, size);
}

void* MemoryPool::resize(void* block, size_t old_size, size_t new_size) {
    if (block == nullptr) return allocate(new_size);
    const auto it = blocks_.find(block);
    // The failure countdown comes first, so an unknown block also uses up an attempt. The move
    // below calls take directly and is not counted twice.
    if (should_fail() || it == blocks_.end()) return nullptr;
    const size_t held = it->second;
    const size_t wanted = new_size == 0 ? 1 : new_size;
    if (is_small(held) || is_small(wanted)) {
        // A small block moves: a new one, the common part copied, the old one given back.
        void* moved = take(new_size);
        if (moved == nullptr) return nullptr;
        // Shrinking 6000 bytes to 3000 copies 3000; when growing, the bytes past the copy are
        // already zero from take.
        std::memcpy(moved, block, std::min({old_size, held, new_size}));
        release(block);
        return moved;
    }
    blocks_.erase(it);  // forget it before realloc may free it; a failed realloc leaves it valid
    void* grown = std::realloc(block, wanted);
    if (grown == nullptr) {
        blocks_.emplace(block, held);
        return nullptr;
    }
    // Growing from 8192 to 12288 clears the last 4096 bytes, which realloc leaves undefined.
    if (new_size > old_size) std::memset(static_cast<char*>(grown) + old_size, 0, new_size - old_size);
    blocks_.emplace(grown, wanted);
    return grown;
}

}  // namespace toolbox
