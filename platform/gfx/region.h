// Regions as sorted lists of non-overlapping rectangles, with set arithmetic.
#pragma once

#include <span>
#include <vector>

#include "platform/gfx/surface.h"

namespace plat {

// Rectangles are kept in bands: sorted by top, then left; rects of one band share top and
// bottom, never touch side by side, and equal neighbouring bands are merged. Two regions of the
// same pixels therefore have the same list.
class Region {
  public:
    Region() = default;
    explicit Region(const Rect& rect);

    // Pixels whose centres lie inside the polygon (even-odd rule); the polygon is closed
    // implicitly.
    static Region from_polygon(std::span<const Point> points);
    // Pixels whose centres lie inside the ellipse inscribed in `rect`.
    static Region from_ellipse(const Rect& rect);

    bool empty() const { return rects_.empty(); }
    const std::vector<Rect>& rects() const { return rects_; }
    // The smallest rect holding every pixel; all zero for an empty region.
    Rect bounds() const;
    bool contains(int32_t x, int32_t y) const;
    // Whether any pixel of `rect` lies in the region.
    bool intersects(const Rect& rect) const;
    void offset(int32_t dx, int32_t dy);

    friend Region unite(const Region& a, const Region& b);
    friend Region intersect(const Region& a, const Region& b);
    friend Region subtract(const Region& a, const Region& b);

    // The one-pixel inner border: pixels of the region with a 4-neighbour outside it.
    Region border() const;

    bool operator==(const Region&) const = default;

  private:
    enum class Op { Union, Intersect, Subtract };
    static Region combine(const Region& a, const Region& b, Op op);
    // The union of two rects (either may be empty), as combine gives it.
    static Region unite_rects(const Rect& a, const Rect& b);
    static Region from_rows(const std::vector<std::vector<std::pair<int32_t, int32_t>>>& rows,
                            int32_t first_row);
    void coalesce();

    std::vector<Rect> rects_;
};

Region unite(const Region& a, const Region& b);
Region intersect(const Region& a, const Region& b);
Region subtract(const Region& a, const Region& b);

}  // namespace plat
