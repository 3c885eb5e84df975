// Pool bookkeeping: every block is remembered so that destroying the pool frees it.
#include "toolbox/memory_pool.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>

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

}  // namespace

MemoryPool::~MemoryPool() {
    for (void* block : blocks_) std::free(block);
    for (const Spare& spare : spare_) std::free(spare.block);
}

bool MemoryPool::should_fail() {
    if (fail_countdown_ < 0) return false;
    if (fail_countdown_ == 0) {
        fail_countdown_ = -1;
        return true;
    }
    --fail_countdown_;
    return false;
}

void* MemoryPool::take_spare(size_t size) {
    if (size < kSpareMinimum) return nullptr;
    auto best = spare_.end();
    for (auto it = spare_.begin(); it != spare_.end(); ++it) {
        if (it->capacity >= size && it->capacity / 2 <= size &&
            (best == spare_.end() || it->capacity < best->capacity)) {
            best = it;
        }
    }
    if (best == spare_.end()) return nullptr;
    void* block = best->block;
    spare_bytes_ -= best->capacity;
    spare_.erase(best);
    std::memset(block, 0, size);
    return block;
}

void MemoryPool::keep_or_free(void* block) {
    const size_t capacity = kKeepSpares ? malloc_usable_size(block) : 0;
    if (capacity < kSpareMinimum || capacity > kSpareLimit) {
        std::free(block);
        return;
    }
    while (spare_bytes_ + capacity > kSpareLimit) {
        std::free(spare_.front().block);
        spare_bytes_ -= spare_.front().capacity;
        spare_.pop_front();
    }
    spare_.push_back({block, capacity});
    spare_bytes_ += capacity;
}

void* MemoryPool::allocate(size_t size) {
    if (should_fail()) return nullptr;
    void* block = take_spare(size);
    if (block == nullptr) block = std::calloc(1, size == 0 ? 1 : size);
    if (block != nullptr) blocks_.insert(block);
    return block;
}

void MemoryPool::release(void* block) {
    if (blocks_.erase(block) != 0) keep_or_free(block);
}

void* MemoryPool::resize(void* block, size_t old_size, size_t new_size) {
    if (block == nullptr) return allocate(new_size);
    if (should_fail() || blocks_.count(block) == 0) return nullptr;
    blocks_.erase(block);  // forget it before realloc may free it; a failed realloc leaves it valid
    void* grown = std::realloc(block, new_size == 0 ? 1 : new_size);
    if (grown == nullptr) {
        blocks_.insert(block);
        return nullptr;
    }
    if (new_size > old_size) std::memset(static_cast<char*>(grown) + old_size, 0, new_size - old_size);
    blocks_.insert(grown);
    return grown;
}

}  // namespace toolbox
