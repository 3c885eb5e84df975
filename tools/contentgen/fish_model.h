// A fish as a small 3-D model built from its recipe: a body of elliptical cross-sections along a
// spine, fins as membranes, and the colour pattern painted on both. The renderer poses it (heading,
// turn, tail phase, fin beat) and draws it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tools/contentgen/content_source.h"
#include "tools/contentgen/surface.h"

namespace contentgen {

struct Vec2 {
    double x = 0, y = 0;
};

// A painted mark of the body, in body coordinates: x from the tail base (0) to the snout (1), v the
// height across the flank from the belly (-1) to the back (1).
struct BodyLayer {
    enum class Kind { kBand, kBars, kSpots, kPatch, kScales, kPolygon } kind = Kind::kBand;
    Rgba colour;
    Rgba sheen;             // colour seen at a grazing angle (iridescence); alpha 0 for none
    double x0 = 0, x1 = 1;  // extent along the body
    double v = 0, width = 0.2, soft = 0.3;  // band centre and half width; edge softness (0..1)
    std::vector<double> at;                 // bar positions
    double slant = 0;                       // bar slant (x shift per unit of v)
    int count = 0;                          // spots
    double radius = 0.03;                   // spots, patch (in body lengths)
    double rv = 0.2;                        // patch half height (in v)
    unsigned seed = 1;
    double v0 = -1, v1 = 1;     // vertical extent of spots and bars
    std::vector<Vec2> polygon;  // (x, v) corners
    double opacity = 1;
};

// A fin: an open chain of points from its base start over its edge to its base end, in the body's
// side-view coordinates (x along the body as above, y up, both in body lengths).
struct Fin {
    enum class Kind { kMedian, kCaudal, kPectoral, kPelvic } kind = Kind::kMedian;
    std::vector<Vec2> chain;
    Rgba colour;
    Rgba edge;  // edge colour; alpha 0 for none
    double edge_width = 0.15;
    Rgba base;                // colour near the base, blended outward; alpha 0 for none
    double rays = 0;          // ray count (darker lines from the base), 0 for none
    double clear = 0.3;       // translucency: how much the water shows through (0..1)
    std::vector<Vec2> spots;  // spot centres (chain coordinates) of radius spot_radius
    double spot_radius = 0.02;
    Rgba spot_colour;
    double spread = 0.6;  // paired fins: angle away from the body (radians)
};

struct FishModel {
    // Upper and lower body contour at stations along the body: {x, top, bottom}.
    std::vector<std::array<double, 3>> profile;
    double thickness = 0.45;  // half width / half height of the cross-sections
    double flat_belly = 0;    // 0 round, 1 flat underside (bottom dwellers)
    Rgba back, flank, belly;  // base colours across the flank
    std::vector<BodyLayer> layers;
    std::vector<Fin> fins;
    Vec2 eye{0.86, 0.05};
    double eye_radius = 0.035;
    Rgba iris;
    double shine = 0.35;       // strength of the specular highlight
    double tail_swing = 0.10;  // lateral tail amplitude while swimming (body lengths)
    Vec2 pivot;                // the point the fish turns about (the middle of its side view)
};

// The adult and young models of a recipe (content/pictures/fish/*.json).
FishModel adult_model(const Json& recipe);
FishModel young_model(const Json& recipe);
// The adult of a recipe showing the signs of an illness: `layers` painted on, `depth` (a swollen
// body), `fins` (shorter, ragged), `fin_clear` (thinner fins), `tint` (a colour over the body).
FishModel sick_model(const Json& recipe, const Json& signs);

Rgba colour_of(const Json& value);

}  // namespace contentgen
