// Name balloons of the fish and clutches, drawn into the tank window's port over the tank while
// names are shown, placed so that they cover no fish and no earlier balloon when they can.
#pragma once

#include "model/world.h"
#include "toolbox/draw/draw_types.h"

namespace presentation {

constexpr i16 kAlertLabelFailed = 1075;

// One labelling pass into the port: 0, or the error of the last header that failed to load.
i16 Draw_All_Name_Labels(toolbox::Offscreen_Port* port);
// The label text's height in the window's font.
i16 Get_Label_Font_Height();

struct Balloon {
    toolbox::Rect16 rect;
    bool pointer_up = true;  // the spike points up from the top edge (else down from the bottom)
};
// Picks the first candidate place around the anchor that meets neither the occupied region nor
// the tank's edges (below right, below left, above left, above right; none: below right) and
// adds the balloon to the occupied region.
Balloon Place_Balloon(const toolbox::Rect16& anchor, i16 text_width, i16 label_height,
                      toolbox::Region occupied, const toolbox::Rect16& tank);
// The balloon's outline: its rectangle with a 6-pixel spike from the middle of its top (pointer
// up) or bottom edge to the tip.
toolbox::Region Balloon_Outline(const Balloon& balloon, toolbox::Point16 tip);

}  // namespace presentation
