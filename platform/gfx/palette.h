// A 256-colour palette as a value, with nearest-colour lookup.
#pragma once

#include <array>
#include <cstdint>

namespace plat {

struct Rgb {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    bool operator==(const Rgb&) const = default;
};

class Palette {
  public:
    Palette() = default;
    explicit Palette(const std::array<Rgb, 256>& colours) : colours_(colours) {}

    const Rgb& operator[](int index) const { return colours_[static_cast<uint8_t>(index)]; }
    Rgb& operator[](int index) { return colours_[static_cast<uint8_t>(index)]; }
    const std::array<Rgb, 256>& colours() const { return colours_; }

    // The index whose colour is nearest to `colour` (squared RGB distance; the lowest index wins
    // a tie).
    uint8_t nearest(Rgb colour) const;

    bool operator==(const Palette&) const = default;

  private:
    std::array<Rgb, 256> colours_{};
};

}  // namespace plat
