// The backdrop bitmap reader as a fuzz target.
#include "fuzz/bitmap_targets.h"

#include "presentation/bitmap_file.h"
#include "toolbox/memory_pool.h"
#include "toolbox/res/picture.h"

using presentation::Load_Bitmap_Image;

using toolbox::Dispose_Picture;
using toolbox::Mem_Handle;

namespace fuzz {

size_t read_bitmap(std::span<const u8> data) {
    const size_t before = toolbox::pool().live_blocks();
    Mem_Handle picture = nullptr;
    // Only a load that returns 0 hands over a picture to dispose of. After any other result
    // nothing is freed here, so blocks left by a failed load show in the returned difference.
    if (Load_Bitmap_Image(data, &picture) == 0) Dispose_Picture(picture);
    return toolbox::pool().live_blocks() - before;
}

}  // namespace fuzz
