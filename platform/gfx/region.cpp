// Region arithmetic on banded rectangle lists.
#include "platform/gfx/region.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

using Spans = std::vector<std::pair<int32_t, int32_t>>;  // sorted, disjoint [left, right)

// Rows [top, bottom) that all have the same spans. A region's rect list is its bands written out
// from top to bottom, each from left to right.
struct Band {
    int32_t top;
    int32_t bottom;
    Spans spans;
};

// Groups neighbouring rects with equal top and bottom into one band, so it relies on the list
// being in band order. Rects given as left, top, right, bottom (0,0,2,5), (4,0,6,5), (0,5,6,8)
// become rows 0 to 5 with [0,2) and [4,6), then rows 5 to 8 with [0,6).
std::vector<Band> bands_of(const std::vector<Rect>& rects) {
    std::vector<Band> bands;
    for (const Rect& r : rects) {
        if (bands.empty() || bands.back().top != r.top || bands.back().bottom != r.bottom)
            bands.push_back({r.top, r.bottom, {}});
        bands.back().spans.emplace_back(r.left, r.right);
    }
    return bands;
}

// Spans of `bands` covering row band [y, ...); `cursor` walks forward as y grows.
const Spans* spans_at(const std::vector<Band>& bands, size_t& cursor, int32_t y) {
    while (cursor < bands.size() && bands[cursor].bottom <= y) ++cursor;
    // The cursor may stop at a band that starts below y; y then lies in a gap and has no spans.
    // The returned pointer is valid only while `bands` is left unchanged.
    if (cursor < bands.size() && bands[cursor].top <= y) return &bands[cursor].spans;
    return nullptr;
}

// Cuts the row at every span edge of either side and asks `keep` about each piece. With a = [0,4)
// and b = [2,6) the edges are 0, 2, 4, 6: a union keeps all three pieces, an intersection only
// [2,4), a subtraction only [0,2). A null side counts as empty.
template <typename Keep>
Spans combine_spans(const Spans* a, const Spans* b, Keep keep) {
    std::vector<int32_t> xs;
    for (const Spans* s : {a, b})
        if (s != nullptr)
            for (auto [l, r] : *s) {
                xs.push_back(l);
                xs.push_back(r);
            }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    auto inside = [](const Spans* s, int32_t x) {
        if (s == nullptr) return false;
        for (auto [l, r] : *s)
            if (x >= l && x < r) return true;
        return false;
    };
    Spans out;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        // No edge lies strictly between two neighbouring cuts, so testing the left end decides the
        // whole piece.
        if (!keep(inside(a, xs[i]), inside(b, xs[i]))) continue;
        // Joining touching pieces gives equal coverage equal spans, which coalesce() needs to
        // recognise matching bands.
        if (!out.empty() && out.back().second == xs[i])
            out.back().second = xs[i + 1];
        else
            out.emplace_back(xs[i], xs[i + 1]);
    }
    return out;
}

}  // namespace

Region::Region(const Rect& rect) {
    // Empty rects are never stored.
    if (!rect.empty()) rects_.push_back(rect);
}

Rect Region::bounds() const {
    if (rects_.empty()) return {};
    // The first rect already has the smallest top because the list is sorted by rows, so only the
    // other three sides need the loop.
    Rect b = rects_.front();
    for (const Rect& r : rects_) {
        b.left = std::min(b.left, r.left);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

bool Region::contains(int32_t x, int32_t y) const {
    for (const Rect& r : rects_) {
        // Rects are ordered by top, so none after this one can reach up to y.
        if (r.top > y) break;
        if (r.contains(x, y)) return true;
    }
    return false;
}

bool Region::intersects(const Rect& rect) const {
    if (rect.empty()) return false;
    for (const Rect& r : rects_) {
        // Bottom is exclusive, so a rect starting exactly there does not meet `rect`.
        if (r.top >= rect.bottom) break;
        if (!intersect(r, rect).empty()) return true;
    }
    return false;
}

void Region::offset(int32_t dx, int32_t dy) {
    // One shift for all rects leaves their order and banding intact.
    for (Rect& r : rects_) r = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// Cuts the plane into rows at every band edge of both regions; inside such a strip neither side
// changes, so one combine_spans call settles it. Bands 0 to 10 and 5 to 15 give the strips 0 to 5,
// 5 to 10 and 10 to 15.
Region Region::combine(const Region& a, const Region& b, Op op) {
    const auto bands_a = bands_of(a.rects_);
    const auto bands_b = bands_of(b.rects_);
    std::vector<int32_t> ys;
    for (const auto* bands : {&bands_a, &bands_b})
        for (const Band& band : *bands) {
            ys.push_back(band.top);
            ys.push_back(band.bottom);
        }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    Region out;
    size_t cursor_a = 0;
    size_t cursor_b = 0;
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        // ys rises through the loop, which lets each cursor only move forward.
        const Spans* sa = spans_at(bands_a, cursor_a, ys[i]);
        const Spans* sb = spans_at(bands_b, cursor_b, ys[i]);
        Spans spans;
        switch (op) {
            case Op::Union:
                spans = combine_spans(sa, sb, [](bool x, bool y) { return x || y; });
                break;
            case Op::Intersect:
                spans = combine_spans(sa, sb, [](bool x, bool y) { return x && y; });
                break;
            case Op::Subtract:
                spans = combine_spans(sa, sb, [](bool x, bool y) { return x && !y; });
                break;
        }
        // A strip without spans adds no rect and so leaves a gap between bands.
        for (auto [l, r] : spans) out.rects_.push_back({l, ys[i], r, ys[i + 1]});
    }
    // Edges of one operand may have split rows that came out alike; this joins them again.
    out.coalesce();
    return out;
}

// Merges each band into the one above when they touch and have the same spans.
void Region::coalesce() {
    // The bands hold copies of the coordinates, so rects_ can be cleared and refilled below.
    auto bands = bands_of(rects_);
    std::vector<Band> merged;
    for (Band& band : bands) {
        if (!merged.empty() && merged.back().bottom == band.top &&
            merged.back().spans == band.spans)
            merged.back().bottom = band.bottom;
        else
            merged.push_back(std::move(band));
    }
    rects_.clear();
    for (const Band& band : merged)
        for (auto [l, r] : band.spans) rects_.push_back({l, band.top, r, band.bottom});
}

// Builds the banded list for two rects directly, without the band vectors of combine(). For
// (0,0,10,10) and (5,5,15,15) the result is (0,0,10,5), (0,5,15,10), (5,10,15,15).
Region Region::unite_rects(const Rect& a, const Rect& b) {
    Region out;
    if (a.empty() || b.empty()) {
        if (!a.empty() || !b.empty()) out.rects_.push_back(a.empty() ? b : a);
        return out;
    }
    int32_t ys[] = {a.top, a.bottom, b.top, b.bottom};
    std::sort(std::begin(ys), std::end(ys));
    const auto end = std::unique(std::begin(ys), std::end(ys));
    // The rows from band_top on hold `spans` (one or two), the last band added.
    size_t band_first = 0;
    // The starting value cannot cause a false merge: with no rects stored yet the size test below
    // gives 0, and count is at least 1.
    int32_t band_bottom = 0;
    for (auto y = std::begin(ys); y + 1 < end; ++y) {
        const bool in_a = a.top <= *y && *y < a.bottom;
        const bool in_b = b.top <= *y && *y < b.bottom;
        // Rows between two separate rects. band_bottom stays behind, so the next band is not taken
        // as touching.
        if (!in_a && !in_b) continue;
        std::pair<int32_t, int32_t> spans[2];
        size_t count = 1;
        // The comparisons include equality, so rects that merely touch side by side become one
        // span, as in combine_spans.
        if (in_a && in_b && a.left <= b.right && b.left <= a.right) {
            spans[0] = {std::min(a.left, b.left), std::max(a.right, b.right)};
        } else if (in_a && in_b) {
            const Rect& first = a.left < b.left ? a : b;
            const Rect& second = a.left < b.left ? b : a;
            spans[0] = {first.left, first.right};
            spans[1] = {second.left, second.right};
            count = 2;
        } else {
            const Rect& r = in_a ? a : b;
            spans[0] = {r.left, r.right};
        }
        // A band touching the last one with the same spans lengthens it.
        bool same = band_bottom == *y && out.rects_.size() - band_first == count;
        for (size_t i = 0; same && i < count; ++i)
            same = out.rects_[band_first + i].left == spans[i].first &&
                   out.rects_[band_first + i].right == spans[i].second;
        if (same) {
            // A band of two spans has two rects, and both must grow together.
            for (size_t i = band_first; i < out.rects_.size(); ++i) out.rects_[i].bottom = y[1];
        } else {
            band_first = out.rects_.size();
            for (size_t i = 0; i < count; ++i)
                out.rects_.push_back({spans[i].first, *y, spans[i].second, y[1]});
        }
        band_bottom = y[1];
    }
    return out;
}

Region unite(const Region& a, const Region& b) {
    // Two rects (a moved object's old and new places) are the common case.
    if (a.rects_.size() <= 1 && b.rects_.size() <= 1)
        return Region::unite_rects(a.empty() ? Rect{} : a.rects_[0],
                                   b.empty() ? Rect{} : b.rects_[0]);
    return Region::combine(a, b, Region::Op::Union);
}
Region intersect(const Region& a, const Region& b) {
    return Region::combine(a, b, Region::Op::Intersect);
}
Region subtract(const Region& a, const Region& b) {
    return Region::combine(a, b, Region::Op::Subtract);
}

// Entry i describes row first_row + i, so a row without pixels still needs an empty entry. The
// spans of a row must be sorted and disjoint, because they are stored as given apart from empty
// ones.
Region Region::from_rows(const std::vector<std::vector<std::pair<int32_t, int32_t>>>& rows,
                         int32_t first_row) {
    Region out;
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto y = first_row + static_cast<int32_t>(i);
        for (auto [l, r] : rows[i])
            if (r > l) out.rects_.push_back({l, y, r, y + 1});
    }
    out.coalesce();
    return out;
}

// Even-odd fill: each row is sampled at its pixel centres, and the sorted edge crossings are taken
// in pairs as the inside. Fewer than three points enclose nothing.
Region Region::from_polygon(std::span<const Point> points) {
    if (points.size() < 3) return {};
    int32_t min_y = points[0].y;
    int32_t max_y = points[0].y;
    for (const Point& p : points) {
        min_y = std::min(min_y, p.y);
        max_y = std::max(max_y, p.y);
    }
    std::vector<Spans> rows;
    std::vector<double> xs;
    // max_y is excluded, since the centre of that row lies below every point.
    for (int32_t y = min_y; y < max_y; ++y) {
        const double yc = y + 0.5;
        xs.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            const Point& p = points[i];
            // The modulo closes the outline from the last point back to the first.
            const Point& q = points[(i + 1) % points.size()];
            // A horizontal edge never passes this test, so the division below has no zero divisor.
            if ((p.y <= yc && yc < q.y) || (q.y <= yc && yc < p.y))
                xs.push_back(p.x + (yc - p.y) * (q.x - p.x) / static_cast<double>(q.y - p.y));
        }
        std::sort(xs.begin(), xs.end());
        Spans spans;
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            // Picks the first pixel whose centre is at or right of the crossing: 2.3 gives 2 and
            // 2.6 gives 3. The right end uses the same rounding but is exclusive, so shapes
            // sharing an edge do not both claim a pixel.
            const auto l = static_cast<int32_t>(std::ceil(xs[i] - 0.5));
            const auto r = static_cast<int32_t>(std::ceil(xs[i + 1] - 0.5));
            if (r > l) spans.emplace_back(l, r);
        }
        // Spans of one row may overlap where edges cross; unite them.
        Spans united;
        for (auto s : spans) {
            // Touching spans are joined too: [2,5) and [5,8) become [2,8).
            if (!united.empty() && s.first <= united.back().second)
                united.back().second = std::max(united.back().second, s.second);
            else
                united.push_back(s);
        }
        // Pushed even when empty, to keep the row numbers in step for from_rows.
        rows.push_back(std::move(united));
    }
    return from_rows(rows, min_y);
}

Region Region::from_ellipse(const Rect& rect) {
    // Also keeps both radii above zero for the division by ry.
    if (rect.empty()) return {};
    const double cx = (rect.left + rect.right) / 2.0;
    const double cy = (rect.top + rect.bottom) / 2.0;
    const double rx = rect.width() / 2.0;
    const double ry = rect.height() / 2.0;
    std::vector<Spans> rows;
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        const double dy = (y + 0.5 - cy) / ry;
        Spans spans;
        if (dy * dy <= 1.0) {
            // Half the ellipse's width at this row's centre. In a 4 by 4 rect, row 0 has dy =
            // -0.75 and half about 1.32, giving [1,3); row 1 has half about 1.94, giving [0,4).
            const double half = rx * std::sqrt(1.0 - dy * dy);
            const auto l = static_cast<int32_t>(std::ceil(cx - half - 0.5));
            const auto r = static_cast<int32_t>(std::floor(cx + half - 0.5)) + 1;
            if (r > l) spans.emplace_back(std::max(l, rect.left), std::min(r, rect.right));
        }
        rows.push_back(std::move(spans));
    }
    return from_rows(rows, rect.top);
}

// The pixels with at least one of their four direct neighbours outside the region. A 4 by 4 square
// has a 2 by 2 inner part, which leaves 12 border pixels.
Region Region::border() const {
    Region inner = *this;
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        Region moved = *this;
        moved.offset(dx, dy);
        // A pixel survives a shift only if its neighbour on the opposite side belongs to the
        // region, so after four shifts `inner` holds the pixels surrounded on all four sides.
        inner = intersect(inner, moved);
    }
    return subtract(*this, inner);
}

}  // namespace plat
