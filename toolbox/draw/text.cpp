// Text through the current port: CP932 strings drawn with FreeType fonts.
#include "toolbox/draw/text.h"

#include <algorithm>
#include <string>

#include "platform/cp932.h"
#include "toolbox/draw/draw_state.h"
#include "toolbox/draw/engine_palette.h"
#include "toolbox/draw/port_canvas.h"

namespace toolbox {

namespace {

// Cell height of the port's default font and of the family-tree font.
constexpr int kPortFontHeight = 12;
constexpr int kTreeFontHeight = 12;

// Opens the port font on first use and keeps it in the draw state, which owns it. The tried flag
// is set before opening, so a failed open is not repeated at each draw; callers then get null and
// must check for it.
plat::Font* port_font() {
    auto& s = draw_state();
    if (!s.port_font && !s.port_font_tried) {
        s.port_font_tried = true;
        s.port_font = plat::Font::open(kEngineFontPattern, kPortFontHeight);
    }
    return s.port_font.get();
}

std::u32string decode(std::string_view cp932) {
    return plat::utf8_to_code_points(plat::cp932_to_utf8_lossy(cp932));
}

// The text starts one byte after the length, so a string holds at most 255 bytes. Null gives an
// empty view; otherwise the view points into the caller's memory and must not outlive it.
std::string_view pstring_bytes(ConstPString text) {
    if (text == nullptr) return {};
    return {reinterpret_cast<const char*>(text + 1), text[0]};
}

// Draws through the canvas's clip (or the whole surface) limited to `limit`.
void draw_clipped(PortCanvas& canvas, plat::Font& font, int x, int baseline,
                  std::u32string_view text, const plat::Rect& limit) {
    const u8 index = Color_To_Index(canvas.port->foreground);
    const plat::Rect area = plat::intersect(limit, canvas.surface.bounds());
    const int width = font.text_width(text);
    // Marks the text's box from ascent to descent, cut to the drawable area. The clip's rectangles
    // are not considered here, so the marked box can be larger than what is drawn.
    canvas.mark(
        plat::intersect(area, {x, baseline - font.ascent(), x + width, baseline + font.descent()}));
    if (!canvas.clip) {
        font.draw(canvas.surface, x, baseline, text, index, area);
        return;
    }
    // The whole text is drawn once for each clip rectangle, limited to its overlap with the area,
    // so glyphs that cross several rectangles come out complete.
    for (const plat::Rect& r : canvas.clip->rects())
        font.draw(canvas.surface, x, baseline, text, index, plat::intersect(r, area));
}

}  // namespace

i16 Get_Port_Font_Height() {
    const plat::Font* font = port_font();
    return font ? static_cast<i16>(font->ascent() + font->descent()) : 0;
}

// The value is ignored, as in the three setters below: drawing uses only the port font and the
// tree font, at their fixed heights.
void Set_Text_Font(i16) {}
void Set_Text_Face(i16) {}
void Set_Text_Size(i16) {}
void Set_Text_Mode(i16) {}

void Draw_PString(ConstPString text) {
    auto canvas = Get_Port_DC(draw_state().current_port);
    if (!canvas) return;
    if (plat::Font* font = port_font()) {
        const plat::Point at = canvas->to_device(canvas->port->pen_h, canvas->port->pen_v);
        // The baseline lies one descent above the pen: with the pen at y 100 and a descent of 3 it
        // is 97, which puts the text's bottom on the pen.
        draw_clipped(*canvas, *font, at.x, at.y - font->descent(), decode(pstring_bytes(text)),
                     canvas->surface.bounds());
    }
    // Reached without a font too, since a canvas that was obtained has to be released.
    Release_Port_DC(*canvas);
}

i16 Get_PString_Width(ConstPString text) {
    auto canvas = Get_Port_DC(draw_state().current_port);
    if (!canvas) return 0;
    i16 width = 0;
    if (plat::Font* font = port_font())
        width = static_cast<i16>(std::min(font->text_width(decode(pstring_bytes(text))), 32767));
    // The width was capped at 32767 before narrowing, so a very wide text cannot turn negative.
    Release_Port_DC(*canvas);
    return width;
}

i16 Draw_Text_In_Rect(const char* text, i32 length, const Rect16* rect, i16 alignment) {
    auto canvas = Get_Port_DC(draw_state().current_port);
    if (!canvas) return 0;
    plat::Font* font = draw_state().tree_font ? draw_state().tree_font.get() : port_font();
    if (font != nullptr && text != nullptr && length > 0) {
        std::string_view bytes(text, static_cast<size_t>(length));
        bytes = bytes.substr(0, plat::cp932_cut_length(bytes, bytes.size()));
        const std::u32string points = decode(bytes);
        const plat::Rect box = canvas->to_device(*rect);
        const int width = font->text_width(points);
        int x = box.left;
        // In a box from 10 to 110, a text 40 wide starts at 70 when right-aligned and at 40 when
        // centred. A text wider than the box starts left of it and is cut by the box limit when
        // drawn.
        if (alignment == -1) x = box.right - width;
        if (alignment == 1) x = box.left + (box.width() - width) / 2;
        draw_clipped(*canvas, *font, x, box.top + font->ascent(), points, box);
    }
    Release_Port_DC(*canvas);
    // Missing text, a length below 1 or no font also ends here with 1; only a missing canvas gives
    // 0.
    return 1;
}

u32 Create_Tree_Font() {
    auto& s = draw_state();
    // Replaces a tree font made earlier. If opening fails the field is left empty, and
    // Draw_Text_In_Rect falls back to the port font.
    s.tree_font = plat::Font::open(kEngineFontPattern, kTreeFontHeight);
    return s.tree_font ? 1 : 0;
}

void Delete_Tree_Font() {
    draw_state().tree_font.reset();
}

}  // namespace toolbox
