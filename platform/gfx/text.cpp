// FreeType glyph rendering into 8-bit surfaces; fontconfig picks the face.
#include "platform/gfx/text.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <thread>
#include <unordered_map>
#include <vector>

namespace plat {

std::u32string utf8_to_code_points(std::string_view utf8) {
    std::u32string out;
    size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        int extra = 0;
        char32_t cp = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            cp = b & 0x07;
        } else {
            // A byte that cannot start a sequence, such as a stray continuation byte, is replaced
            // alone, and decoding resumes at the next byte.
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        if (i + static_cast<size_t>(extra) >= utf8.size() && extra > 0) {
            out.push_back(U'\uFFFD');
            break;
        }
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(utf8[i + k]);
            if ((c & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            // Each continuation byte appends its low six bits. E3 81 82 starts as 0x3, becomes
            // 0xC1 and ends as 0x3042.
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!valid) {
            out.push_back(U'\uFFFD');
            // Only the lead byte is skipped, so the byte that broke the sequence is decoded
            // afresh: C3 41 42 gives U+FFFD, then "A" and "B".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// Owns the FreeType library and face of one font, together with the glyphs rendered from that face
// so far. The face has a single size, so the code point alone is enough as the cache key.
struct Font::Impl {
    struct Glyph {
        int left = 0;  // from the pen position to the bitmap's first column
        int top = 0;   // from the baseline up to the bitmap's first row
        int width = 0;
        int rows = 0;
        int advance = 0;
        std::vector<uint8_t> mask;  // one byte per pixel, 1 = ink
    };

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::string file;
    std::unordered_map<char32_t, Glyph> glyphs;

    // The face goes first because FT_Done_FreeType also destroys the faces that belong to the
    // library. The null checks serve Font::open, which may give up with only part of this set.
    ~Impl() {
        if (face != nullptr) FT_Done_Face(face);
        if (library != nullptr) FT_Done_FreeType(library);
    }

    // Renders a glyph on first use and answers from the cache afterwards. The reference stays good
    // while more glyphs are added, since an unordered_map does not move its elements when it
    // grows. A glyph that fails to load is cached as well, with no pixels and no advance, so it
    // draws nothing and is not tried again.
    const Glyph& glyph(char32_t cp) {
        auto it = glyphs.find(cp);
        if (it != glyphs.end()) return it->second;
        Glyph g;
        if (FT_Load_Char(face, cp, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) ==
            0) {
            const FT_GlyphSlot slot = face->glyph;
            const FT_Bitmap& bm = slot->bitmap;
            g.left = slot->bitmap_left;
            g.top = slot->bitmap_top;
            g.width = static_cast<int>(bm.width);
            g.rows = static_cast<int>(bm.rows);
            // The advance is in 1/64 pixel, and adding 32 rounds it to the nearest whole pixel:
            // 480 (7.5 pixels) becomes 512 >> 6 = 8.
            g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
            g.mask.assign(static_cast<size_t>(g.width) * static_cast<size_t>(g.rows), 0);
            for (int y = 0; y < g.rows; ++y) {
                const unsigned char* src = bm.buffer + y * bm.pitch;
                for (int x = 0; x < g.width; ++x) {
                    // Monochrome bitmaps pack eight pixels into a byte with the leftmost in the
                    // high bit, so x = 10 tests 0x20 in byte 1. Other pixel modes are read as one
                    // byte per pixel and count as ink from 128 up.
                    const bool ink = bm.pixel_mode == FT_PIXEL_MODE_MONO
                                         ? (src[x >> 3] & (0x80 >> (x & 7))) != 0
                                         : src[x] >= 128;
                    g.mask[static_cast<size_t>(y) * g.width + x] = ink ? 1 : 0;
                }
            }
        }
        return glyphs.emplace(cp, std::move(g)).first->second;
    }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
Font::~Font() = default;

namespace {

// The fontconfig configuration, loaded once and released at exit.
FcConfig* font_config() {
    struct Holder {
        FcConfig* config = FcInitLoadConfigAndFonts();
        ~Holder() {
            if (config != nullptr) FcConfigDestroy(config);
        }
    };
    // A function-local static is initialised by one thread while others that arrive wait, so
    // concurrent first calls still load only one configuration.
    static Holder holder;
    return holder.config;
}

}  // namespace

void load_font_configuration_in_background() {
    // FcInit makes what it loads the default configuration, which Qt then takes as it is.
    std::thread([] { FcInit(); }).detach();
}

std::unique_ptr<Font> Font::open(const std::string& pattern, int cell_height) {
    FcConfig* config = font_config();
    if (cell_height <= 0 || config == nullptr) return nullptr;
    std::string file;
    int face_index = 0;
    if (FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()))) {
        // The configuration's rules and then the defaults must fill in the pattern before
        // FcFontMatch compares it with the installed fonts.
        FcConfigSubstitute(config, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, pat, &result)) {
            FcChar8* path = nullptr;
            // The string belongs to the match, so it is copied into file before the match is
            // destroyed.
            if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path != nullptr)
                file = reinterpret_cast<const char*>(path);
            // Selects one face in a file that holds several; it stays 0 when the match names none.
            FcPatternGetInteger(match, FC_INDEX, 0, &face_index);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pat);
    }
    if (file.empty()) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->file = file;
    // From here on an early return releases what has been set up so far through Impl's destructor.
    if (FT_Init_FreeType(&impl->library) != 0) return nullptr;
    if (FT_New_Face(impl->library, file.c_str(), face_index, &impl->face) != 0) return nullptr;
    FT_Size_RequestRec request{};
    // A cell request scales the face by ascender minus descender instead of by the em square. The
    // height is in 1/64 pixel, so 16 pixels are passed as 1024.
    request.type = FT_SIZE_REQUEST_TYPE_CELL;
    request.height = static_cast<FT_Long>(cell_height) << 6;
    if (FT_Request_Size(impl->face, &request) != 0) return nullptr;
    return std::unique_ptr<Font>(new Font(std::move(impl)));
}

// Rounds up so that a partly covered row counts in full: 720 (11.25 pixels) gives 783 >> 6 = 12.
int Font::ascent() const {
    return static_cast<int>((impl_->face->size->metrics.ascender + 63) >> 6);
}
int Font::descent() const {
    // FreeType gives the descender as negative below the baseline, so it is negated before
    // rounding up: -224 (-3.5 pixels) gives 287 >> 6 = 4.
    return static_cast<int>((-impl_->face->size->metrics.descender + 63) >> 6);
}
const std::string& Font::file() const {
    return impl_->file;
}

// Adds up the same cached advances as draw, so the result equals what draw returns for this text.
int Font::text_width(std::u32string_view text) {
    int width = 0;
    for (char32_t cp : text) width += impl_->glyph(cp).advance;
    return width;
}

int Font::draw(const Surface& surface, int x, int baseline, std::u32string_view text, uint8_t index,
               const Rect& clip) {
    const Rect area = intersect(clip, surface.bounds());
    int pen = x;
    for (char32_t cp : text) {
        const Impl::Glyph& g = impl_->glyph(cp);
        const int left = pen + g.left;
        // The glyph's top counts upwards while y grows downwards: with the baseline at 20 and a
        // top of 12, the first row is y = 8.
        const int top = baseline - g.top;
        // With nothing to draw on, the loop still moves the pen, so the returned advance does not
        // depend on the clip.
        if (!area.empty())
            for (int gy = 0; gy < g.rows; ++gy) {
                const int y = top + gy;
                if (y < area.top || y >= area.bottom) continue;
                uint8_t* row = surface.row(y);
                const uint8_t* mask = g.mask.data() + static_cast<size_t>(gy) * g.width;
                for (int gx = 0; gx < g.width; ++gx) {
                    const int px = left + gx;
                    if (mask[gx] != 0 && px >= area.left && px < area.right) row[px] = index;
                }
            }
        pen += g.advance;
    }
    return pen - x;
}

}  // namespace plat
