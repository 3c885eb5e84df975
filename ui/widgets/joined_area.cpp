#include "ui/widgets/joined_area.h"

#include <algorithm>

namespace ui {
namespace {

// A run of columns [left, right) covered in one band of rows.
struct Span {
    int left;
    int right;
    bool operator==(const Span&) const = default;
};

}  // namespace

// The rows are cut into bands at every rectangle's top and bottom. Each band's covered columns
// are the rectangles over it, merged where they overlap or touch; a band whose columns are those
// of the band just above it lengthens that band's rectangles. That is the form a region keeps
// (bands from the top, rectangles from the left, none split without need), so the result equals
// the one the region's own union gives.
QRegion JoinedArea(std::vector<QRect> rects) {
    std::erase_if(rects, [](const QRect& r) { return r.isEmpty(); });
    if (rects.empty()) return {};
    std::vector<int> edges;
    edges.reserve(2 * rects.size());
    for (const QRect& r : rects) {
        edges.push_back(r.top());
        edges.push_back(r.top() + r.height());
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::sort(rects.begin(), rects.end(),
              [](const QRect& a, const QRect& b) { return a.top() < b.top(); });

    std::vector<QRect> joined;
    std::vector<const QRect*> over;  // the rectangles reaching into the current band
    std::vector<Span> spans, above;
    size_t above_first = 0;  // where the band above's rectangles begin in `joined`
    int above_bottom = edges.front();
    size_t next = 0;
    for (size_t band = 0; band + 1 < edges.size(); ++band) {
        const int top = edges[band], bottom = edges[band + 1];
        std::erase_if(over, [top](const QRect* r) { return r->top() + r->height() <= top; });
        for (; next < rects.size() && rects[next].top() <= top; ++next)
            over.push_back(&rects[next]);
        spans.clear();
        for (const QRect* r : over) spans.push_back({r->left(), r->left() + r->width()});
        std::sort(spans.begin(), spans.end(),
                  [](const Span& a, const Span& b) { return a.left < b.left; });
        size_t merged = 0;
        for (const Span& s : spans) {
            if (merged > 0 && s.left <= spans[merged - 1].right) {
                spans[merged - 1].right = std::max(spans[merged - 1].right, s.right);
            } else {
                spans[merged++] = s;
            }
        }
        spans.resize(merged);
        if (spans.empty()) continue;
        if (above_bottom == top && spans == above) {
            for (size_t i = above_first; i < joined.size(); ++i) joined[i].setBottom(bottom - 1);
        } else {
            above_first = joined.size();
            for (const Span& s : spans)
                joined.emplace_back(s.left, top, s.right - s.left, bottom - top);
            above.swap(spans);
        }
        above_bottom = bottom;
    }
    QRegion area;
    area.setRects(joined.data(), static_cast<int>(joined.size()));
    return area;
}

}  // namespace ui
