// A small software renderer for fish models: the posed model is cut into triangles, drawn with a
// depth buffer at three times the size in each direction (so hidden parts stay hidden in every
// turn), shaded per sample with light from above, averaged down and given a dark rim.
#pragma once

#include "tools/contentgen/fish_model.h"
#include "tools/contentgen/surface.h"

namespace contentgen {

struct FishPose {
    double yaw = 0;    // turn about the vertical: 0 faces right, pi/2 head toward the viewer
    double pitch = 0;  // nose up (radians)
    double roll = 0;   // about the body axis (a dead fish floats belly up)
    double tail = 0;   // phase of the tail beat (radians)
    double swing = 1;  // tail amplitude (1 swimming)
    double fins = 0;   // phase of the paired fins' beat
    bool dead = false;

    bool operator==(const FishPose&) const = default;
};

// Where the model lies in a picture: picture pixels per body length and the model point drawn
// at the picture's centre.
struct Placement {
    double scale = 1;
    Vec2 centre;
};

struct Bounds {
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
};

// The posed model's extent in model units (x right, y up), fins included.
Bounds fish_bounds(const FishModel& model, const FishPose& pose);
// The posed fish drawn into a width x height picture.
Surface render_fish(const FishModel& model, const FishPose& pose, int width, int height,
                    const Placement& at);
// The posed fish as large as it fits into a width x height picture, centred.
Surface fitted_fish(FishModel model, const FishPose& pose, int width, int height);

}  // namespace contentgen
