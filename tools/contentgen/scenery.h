// The scenery of the tank drawn with Cairo: gravel strips, backdrops, plants and accessories.
// Each picture is drawn on a transparent surface (backdrops fill theirs) and then quantised.
#pragma once

#include <string>

#include "tools/contentgen/content_source.h"
#include "tools/contentgen/surface.h"

namespace contentgen {

// A deterministic random sequence (the same pictures on every build).
class Random {
  public:
    explicit Random(unsigned seed) : state_(seed * 2654435761u + 12345u) {}
    double next();  // 0..1
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

  private:
    unsigned state_;
};

// A gravel strip `width` pixels wide of a gravel source: "sand" (fine grain) or "pebbles"
// (rounded stones), larger toward the front, under an uneven top edge.
Surface gravel_surface(const Json& gravel, int width);

// The backdrops: "plain" (open water), "rocky" and "planted", 640 x 480.
constexpr const char* kBackdrops[] = {"plain", "rocky", "planted"};
Surface backdrop_surface(const std::string& kind, int width, int height);

// A plant picture of the plant's `form` ("cabomba", "sword", "fern", "ribbon") at the given size.
Surface plant_surface(const Json& plant, int width, int height);
// The first plant source of that `form`; throws when there is none.
const Json& plant_of_form(const Content& content, const std::string& form);
// An accessory picture of its `form` ("rock", "driftwood", "shipwreck", "pot") at the given size.
Surface accessory_surface(const Json& accessory, int width, int height);

}  // namespace contentgen
