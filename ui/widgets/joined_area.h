// The area a set of rectangles covers, as one region, built in a single sweep down the rows.
#pragma once

#include <QRect>
#include <QRegion>
#include <vector>

namespace ui {

// The union of `rects` (empty ones add nothing): the same region as adding them one by one,
// which costs a merge of the whole region so far for each rectangle.
QRegion JoinedArea(std::vector<QRect> rects);

}  // namespace ui
