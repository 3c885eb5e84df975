// The pool lives in the library's own toolbox context, so the handles and the resource-file
// manager of the library draw from it too.
#include "sound/sound_pool.h"

#include <new>

#include "toolbox/context.h"
#include "toolbox/memory.h"

using toolbox::Destroy_Memory_Pool;

namespace sound {

bool Create_Sound_Pool() {
    Destroy_Memory_Pool();
    auto pool = std::unique_ptr<toolbox::MemoryPool>(new (std::nothrow) toolbox::MemoryPool);
    if (pool == nullptr) return false;
    toolbox::context().memory.pool = std::move(pool);
    return true;
}

void Free_Sound_Pool() {
    Destroy_Memory_Pool();
}

bool Sound_Pool_Exists() {
    return toolbox::context().memory.pool != nullptr;
}

void* New_Ptr_Unchecked(u32 size) {
    if (!Sound_Pool_Exists()) return nullptr;
    return toolbox::pool().allocate(size);
}

i32 Free_Ptr_Unchecked(void* block) {
    if (block == nullptr) return 0;
    if (Sound_Pool_Exists()) toolbox::pool().release(block);
    return 1;
}

}  // namespace sound
