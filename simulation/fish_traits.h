// What the behaviours read of a fish before they act on it: whether it is of the staged species
// or broods in its mouth, and its size on screen and mass from its first frame.
#pragma once

#include "model/fish_records.h"
#include "toolbox/draw/draw_types.h"
#include "toolbox/types.h"

namespace sim {

// Whether the fish is of the staged species 3400.
bool Is_Fish_Species_3400(i16 fish);

// Width and area of the fish's first frame at its horizontal size percent, and its mass (the
// rounded root of the area, at least 1).
i16 Fish_Scaled_Width(i16 fish);
i32 Fish_Scaled_Area(i16 fish);
i32 Fish_Mass(i16 fish);
// Whether the fish's first frame is known (the presentation has loaded its sprites). Without it
// the fish's size on screen, and so its mass, stomach capacity and speeds, are unknown: those
// stay as stored.
bool Fish_Frame_Known(i16 fish);

// The fish's first frame, looked up once, and what the functions above read of it: for a
// caller that needs several of them while the fish's looks and size stay as they are.
class FishFrameSize {
  public:
    explicit FishFrameSize(i16 fish);
    bool known() const;
    i16 scaled_width() const;
    i32 scaled_area() const;
    i32 mass() const;

  private:
    toolbox::Rect16 frame_;
    double size_h_;
};

// A father holding a clutch or young in his mouth.
bool is_mouth_brooding(const model::Fish_Record& fish);

}  // namespace sim
