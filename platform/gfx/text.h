// Text drawn into 8-bit surfaces through FreeType, the font chosen by fontconfig.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/gfx/surface.h"

namespace plat {

// Loads the system's font configuration, the process's default one that Qt's font database uses
// too, on a thread of its own: the first text drawn then need not wait for it.
void load_font_configuration_in_background();

// UTF-8 text as code points; invalid bytes become U+FFFD.
std::u32string utf8_to_code_points(std::string_view utf8);

// One face at one size. Glyphs are rendered without anti-aliasing (an indexed surface has no
// colour between foreground and background) and cached.
class Font {
  public:
    // The best font fontconfig finds for `pattern` (e.g. "sans-serif:lang=ja"), sized so that
    // ascent plus descent is about `cell_height` pixels; nullptr when there is none.
    static std::unique_ptr<Font> open(const std::string& pattern, int cell_height);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int ascent() const;
    int descent() const;  // positive, below the baseline
    int text_width(std::u32string_view text);
    // Draws `text` with its origin at (x, baseline); only pixels inside `clip` and the surface are
    // written. Returns the advance in pixels.
    int draw(const Surface& surface, int x, int baseline, std::u32string_view text, uint8_t index,
             const Rect& clip);
    // The file the face was loaded from.
    const std::string& file() const;

  private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace plat
