// The sound library's private memory pool: made at start, freed with every block at shut down.
#pragma once

#include "toolbox/types.h"

namespace sound {

// Replaces whatever pool the library's toolbox context held by a new empty one; false when it
// cannot be made.
bool Create_Sound_Pool();
// Frees the pool with every block still in it (handles and resources of the resource-file
// manager included); afterwards no pool exists.
void Free_Sound_Pool();
bool Sound_Pool_Exists();

// A zero-filled block of the pool, or null (also while no pool exists); the memory error is not
// touched.
void* New_Ptr_Unchecked(u32 size);
// Gives a block back to the pool: 1, or 0 for a null block; the memory error is not touched.
i32 Free_Ptr_Unchecked(void* block);

}  // namespace sound
