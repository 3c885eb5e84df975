// The tank's background with the objects drawn from pictures that stood still (plants,
// accessories, the filter and the like) drawn on it, kept between redraws of the whole tank. Such
// a redraw copies the layer, then draws what moves: the food pieces and every other object in
// their order, each followed by the still objects above it again where it lies. The picture is
// the one the layers give drawn one after the other.
#pragma once

#include <memory>
#include <vector>

#include "model/world.h"
#include "toolbox/draw/draw_types.h"

namespace presentation {

class StillLayer {
  public:
    // Rebuilds the whole `tank` (the background's size) from the layer, bringing the layer up to
    // date with the scene first. False, nothing drawn, when the layer cannot stand for the
    // scene this time: a shrunk fish that fills its gaps from the pixels under it lies under a
    // still object.
    bool draw_tank(toolbox::Offscreen_Port* background, toolbox::Offscreen_Port* tank);

    // How a picture drawn at a place was last seen.
    struct Placed {
        const toolbox::Offscreen_Port* picture = nullptr;
        // The pointer names the same picture only while the picture lives.
        std::weak_ptr<toolbox::Offscreen_Port> alive;
        u32 changes = 0;
        toolbox::Rect16 rect;
        bool shown = false;
        // Redraws of the whole tank in a row that found it so.
        u32 streak = 0;
    };

  private:
    // Objects unchanged over this many redraws of the whole tank join the layer, up to as many
    // as the ranks can tell apart.
    static constexpr u32 kSettledRedraws = 2;
    static constexpr size_t kMostMembers = 255;

    bool make_pictures(const toolbox::Rect16& whole);
    void rebuild(toolbox::Offscreen_Port* background, const std::vector<Placed>& pictured,
                 const std::vector<i16>& at);
    void restore_members_above(i16 index, const toolbox::Rect16& part,
                               toolbox::Offscreen_Port* tank);
    // The order among the members of the first member above the scene object at `index`.
    size_t first_member_above(i16 index) const;
    bool member_above_meets(i16 index, const toolbox::Rect16& rect) const;

    model::OffscreenRef picture_;
    // At each pixel 1 + the order among the members of the topmost member drawn there, 0 where
    // none is.
    model::OffscreenRef ranks_;
    Placed background_;
    u8 transparent_ = 0;
    std::vector<Placed> members_;  // in scene order (their rects are where they stand)
    std::vector<Placed> seen_;     // every object drawn from a picture at the last redraw
    std::vector<i16> member_at_;   // the members' scene indices in this redraw, ascending
    // reach_[m]: the rectangle around members m and after (empty past the last)
    std::vector<toolbox::Rect16> reach_;
    std::vector<bool> is_member_;  // by scene index
};

}  // namespace presentation
