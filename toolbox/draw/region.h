// Regions of the drawing port: blocks holding a platform region, their arithmetic and painting.
#pragma once

#include <memory>

#include "toolbox/draw/draw_types.h"

namespace toolbox {

// A block holding an empty region; null when memory runs out.
Region New_Region();
// Frees the region and its block; null is ignored.
void Dispose_Region(Region region);
// Owns a region until it is handed on (release()) or the owner ends.
struct RegionDisposer {
    void operator()(Region region) const { Dispose_Region(region); }
};
using OwnedRegion = std::unique_ptr<Region_Block, RegionDisposer>;
void Set_Empty_Region(Region region);
void Set_Rect_Region(Region region, const Rect16* rect);
void Offset_Region(Region region, i16 dh, i16 dv);
// result := a united with b; result may be a or b.
void Union_Region(Region a, Region b, Region result);
void Sect_Region(Region a, Region b, Region result);
void Diff_Region(Region a, Region b, Region result);
// 1 when any part of the rect lies in the region.
i16 Rect_In_Region(const Rect16* rect, Region region);

void Paint_Region(Region region);
void Erase_Region(Region region);
void Region_Frame(Region region);
void Fill_Region(Region region);

// Size of the header of Get_Region_Rects' block; its third u32 is the rect count.
constexpr u32 kRegionDataHeader = 32;
// A new block (free with Dispose_Ptr): a 32-byte header, then the rects as four i32 left, top,
// right, bottom each. Null for a null region.
u8* Get_Region_Rects(Region region);

}  // namespace toolbox
