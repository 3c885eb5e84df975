// The layout editor's fixed rectangles.
#include "presentation/layout_presets.h"

#include <optional>

using toolbox::Rect16;

namespace presentation {

namespace {

std::optional<Rect16> preset_rect(i16 preset) {
    switch (preset) {
        case kLayoutFloorArea:
            // The order is top, left, bottom, right: 325 wide and 130 high.
            return Rect16{26, 29, 156, 354};
        case kLayoutBackdropStrip:
            // Its bottom, 26, is the floor's top, so wall and floor meet.
            return Rect16{7, 8, 26, 376};
        case kLayoutEditorWindow:
            return Rect16{0, 0, 181, 385};
        default:
            return std::nullopt;
    }
}

}  // namespace

void Layout_Rect_Preset(i16 preset, Rect16& rect) {
    if (const auto r = preset_rect(preset)) rect = *r;
}

void Layout_Rect_Preset_Win(i16 preset, plat::Rect& rect) {
    // The order changes here: the floor's {26, 29, 156, 354} becomes {29, 26, 354, 156}.
    if (const auto r = preset_rect(preset)) rect = {r->left, r->top, r->right, r->bottom};
}

}  // namespace presentation
