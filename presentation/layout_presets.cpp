// The layout editor's fixed rectangles.
#include "presentation/layout_presets.h"

using toolbox::Rect16;

namespace presentation {

void Layout_Rect_Preset(i16 preset, Rect16& rect) {
    switch (preset) {
        case kLayoutFloorArea:
            rect = {26, 29, 156, 354};
            break;
        case kLayoutBackdropStrip:
            rect = {7, 8, 26, 376};
            break;
        case kLayoutEditorWindow:
            rect = {0, 0, 181, 385};
            break;
        default:
            break;
    }
}

}  // namespace presentation
