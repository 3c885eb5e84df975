// Pool bookkeeping: every block is remembered so that destroying the pool frees it.
#include "toolbox/memory_pool.h"

#include <cstdlib>
#include <cstring>

namespace toolbox {

MemoryPool::~MemoryPool() {
    for (void* block : blocks_) std::free(block);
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

void* MemoryPool::allocate(size_t size) {
    if (should_fail()) return nullptr;
    void* block = std::calloc(1, size == 0 ? 1 : size);
    if (block != nullptr) blocks_.insert(block);
    return block;
}

void MemoryPool::release(void* block) {
    if (blocks_.erase(block) != 0) std::free(block);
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
