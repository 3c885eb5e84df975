// The memory layer's state in the toolbox context, its error codes and its rules.
#pragma once

#include <memory>
#include <memory_resource>
#include <unordered_map>

#include "toolbox/memory_pool.h"
#include "toolbox/types.h"

namespace toolbox {

constexpr OsErr kMemFullErr = -108;      // out of memory
constexpr OsErr kMemNilBlockErr = -111;  // a null block was given to be freed
constexpr OsErr kMemSizeZeroErr = -114;  // a size of 0 where data was needed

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
    // Their entries come from a pool of their own (a handle is made for every resource loaded).
    std::pmr::unsynchronized_pool_resource entries;
    std::pmr::unordered_map<Mem_Handle, Node> handles{&entries};
    std::pmr::unordered_map<u32, Mem_Handle> by_id{&entries};
    u32 next_id = 1;
};

}  // namespace toolbox
