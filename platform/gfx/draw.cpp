// Fills, table recolouring and lines on 8-bit surfaces.
#include "platform/gfx/draw.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace plat {

namespace {

// Calls `span(y, left, right)` for every row piece of `area` inside the surface and the clip.
template <typename SpanFn>
void for_each_span(const Surface& surface, const Region& area, const Region* clip, SpanFn span) {
    if (!surface.valid()) return;
    // The rects of a region do not overlap, so no pixel reaches `span` twice; map_region depends
    // on that.
    const Region covered = clip != nullptr ? intersect(area, *clip) : area;
    for (const Rect& r : covered.rects()) {
        const Rect c = intersect(r, surface.bounds());
        for (int32_t y = c.top; y < c.bottom; ++y) span(y, c.left, c.right);
    }
}

}  // namespace

void fill_region(const Surface& surface, const Region& area, uint8_t index, const Region* clip) {
    for_each_span(surface, area, clip, [&](int32_t y, int32_t l, int32_t r) {
        std::memset(surface.row(y) + l, index, static_cast<size_t>(r - l));
    });
}

void fill_rect(const Surface& surface, const Rect& area, uint8_t index, const Region* clip) {
    // An empty rect becomes a region without rects, so nothing is filled.
    fill_region(surface, Region(area), index, clip);
}

void map_region(const Surface& surface, const Region& area, const ColourMap& map,
                const Region* clip) {
    for_each_span(surface, area, clip, [&](int32_t y, int32_t l, int32_t r) {
        uint8_t* p = surface.row(y);
        // The table is applied in place, so a pixel visited twice would come out as map[map[p]].
        for (int32_t x = l; x < r; ++x) p[x] = map[p[x]];
    });
}

Rect draw_line(const Surface& surface, Point from, Point to, uint8_t index, int32_t width,
               const Region* clip) {
    if (!surface.valid()) return {};
    const int32_t w = std::max(width, 1);
    // An even width puts its extra pixel to the right and below: width 4 gives before = 1 and
    // covers x - 1 to x + 2, while width 3 covers x - 1 to x + 1.
    const int32_t before = (w - 1) / 2;
    Rect changed;
    auto plot = [&](int32_t x, int32_t y) {
        for (int32_t py = y - before; py < y - before + w; ++py)
            for (int32_t px = x - before; px < x - before + w; ++px) {
                // Tested for each pixel, since a wide pen can hang over the edge while its centre
                // is inside.
                if (!surface.bounds().contains(px, py)) continue;
                if (clip != nullptr && !clip->contains(px, py)) continue;
                surface.at(px, py) = index;
                if (changed.empty())
                    changed = {px, py, px + 1, py + 1};
                else
                    changed = {std::min(changed.left, px), std::min(changed.top, py),
                               std::max(changed.right, px + 1), std::max(changed.bottom, py + 1)};
            }
    };
    // Bresenham; the end point belongs to the next line.
    const int64_t dx = std::abs(static_cast<int64_t>(to.x) - from.x);
    // dy is kept at zero or below, so err = dx + dy balances the two axes. The differences are
    // 64-bit because two int32_t coordinates can lie further apart than int32_t holds.
    const int64_t dy = -std::abs(static_cast<int64_t>(to.y) - from.y);
    const int32_t sx = from.x < to.x ? 1 : -1;
    const int32_t sy = from.y < to.y ? 1 : -1;
    int64_t err = dx + dy;
    int32_t x = from.x;
    int32_t y = from.y;
    // Never plot more points than the surface could show along the line.
    int64_t steps = std::max(dx, -dy);
    while (steps-- > 0) {
        plot(x, y);
        // Both tests use the value from before either update, so one step can move diagonally.
        // From (0,0) to (4,2), err starts at 2 and the points are (0,0), (1,1), (2,1), (3,2).
        const int64_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    // Still empty when `from` equals `to`, as the loop then runs zero times.
    return changed;
}

}  // namespace plat
