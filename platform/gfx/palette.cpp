// Nearest-colour lookup in a palette.
#include "platform/gfx/palette.h"

namespace plat {

uint8_t Palette::nearest(Rgb colour) const {
    int best = 0;
    // Above the largest possible distance, 3 * 255 * 255 = 195075, so entry 0 is always accepted
    // first.
    int best_distance = 1 << 30;
    for (int i = 0; i < 256; ++i) {
        const int dr = colours_[i].r - colour.r;
        const int dg = colours_[i].g - colour.g;
        const int db = colours_[i].b - colour.b;
        const int d = dr * dr + dg * dg + db * db;
        if (d < best_distance) {
            best_distance = d;
            best = i;
            // Nothing can beat an exact match, and later equals would lose the tie anyway.
            if (d == 0) break;
        }
    }
    return static_cast<uint8_t>(best);
}

}  // namespace plat
