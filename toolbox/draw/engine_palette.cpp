// The engine palette and the second colour order, generated in code, and the blend fill.
#include "toolbox/draw/engine_palette.h"

#include <algorithm>

#include "platform/gfx/draw.h"
#include "platform/window/window.h"
#include "toolbox/draw/draw_state.h"
#include "toolbox/random.h"

namespace toolbox {

namespace {

// Entries 0-19 of the engine palette; the rest is the second order read backwards.
constexpr plat::Rgb kEnginePaletteHead[20] = {
    {0x00, 0x00, 0x00}, {0x33, 0x33, 0x33}, {0x22, 0x00, 0x00}, {0x66, 0x33, 0x33},
    {0x66, 0x66, 0x33}, {0x99, 0x66, 0x33}, {0x99, 0x33, 0x33}, {0xFF, 0xFF, 0x33},
    {0xCC, 0x99, 0x33}, {0xCC, 0x00, 0x33}, {0x99, 0x00, 0x33}, {0xCC, 0x66, 0x33},
    {0xFF, 0x66, 0x33}, {0xFF, 0x99, 0x33}, {0xFF, 0xCC, 0x33}, {0xCC, 0x33, 0x33},
    {0xFF, 0x33, 0x33}, {0xFF, 0x00, 0x33}, {0x99, 0xFF, 0x33}, {0x00, 0xFF, 0x33},
};

// Red sits in the low byte, so 0x020000FF gives {255, 0, 0}; the top byte 0x02 is dropped.
plat::Rgb rgb_of(Color_Value c) {
    return {static_cast<u8>(c & 0xFF), static_cast<u8>((c >> 8) & 0xFF),
            static_cast<u8>((c >> 16) & 0xFF)};
}

}  // namespace

// The slots add up to 256: 215 cube colours, four ramps of ten, and black at the end.
std::array<plat::Rgb, 256> Make_Mac_Colour_Table() {
    std::array<plat::Rgb, 256> t{};
    constexpr u8 kCube[6] = {0xFF, 0xCC, 0x99, 0x66, 0x33, 0x00};
    constexpr u8 kRamp[10] = {0xEE, 0xDD, 0xBB, 0xAA, 0x88, 0x77, 0x55, 0x44, 0x22, 0x11};
    int i = 0;
    // Blue varies fastest, from white downwards. The full cube has 216 colours; the test on i
    // leaves out the last one, black, which goes to slot 255 instead.
    for (u8 r : kCube)
        for (u8 g : kCube)
            for (u8 b : kCube)
                if (i < 215) t[i++] = {r, g, b};
    // The ramps take slots 215 to 254 in the order red, green, blue, grey. Their levels are not
    // cube levels, so no colour appears twice.
    for (u8 v : kRamp) t[i++] = {v, 0, 0};
    for (u8 v : kRamp) t[i++] = {0, v, 0};
    for (u8 v : kRamp) t[i++] = {0, 0, v};
    for (u8 v : kRamp) t[i++] = {v, v, v};
    t[255] = {0, 0, 0};
    return t;
}

std::array<plat::Rgb, 256> Make_Engine_Colour_Table() {
    std::array<plat::Rgb, 256> t{};
    std::copy(std::begin(kEnginePaletteHead), std::end(kEnginePaletteHead), t.begin());
    const auto mac = Make_Mac_Colour_Table();
    int next = 20;
    // Colours already in the head are skipped to avoid duplicates. All 20 head colours occur in
    // the second order, so exactly 236 remain for slots 20 to 255: {0x11, 0x11, 0x11} lands on 20
    // and white on 255.
    for (int m = 255; m >= 0 && next < 256; --m) {
        const auto head_end = std::begin(kEnginePaletteHead) + 20;
        if (std::find(std::begin(kEnginePaletteHead), head_end, mac[m]) != head_end) continue;
        t[next++] = mac[m];
    }
    return t;
}

// Lets colour lookups work before Init_Drawing and after Shutdown_Graphics; the fallback table is
// built once, on the first call that needs it.
const plat::Palette& Engine_Colours() {
    if (draw_state().palette_ready) return draw_state().palette;
    static const plat::Palette built_in(Make_Engine_Colour_Table());
    return built_in;
}

// The two colours are the cache key of blend_map. Zero lacks the 0x02 byte of a colour value, so a
// port with a regular foreground mismatches and rebuilds the map.
void Reset_Palette_State() {
    auto& s = draw_state();
    s.blend_map.fill(0);
    s.blend_highlight = 0;
    s.blend_foreground = 0;
}

void Init_Drawing() {
    auto& s = draw_state();
    const std::optional<plat::Bounds> screen = plat::screen_of_host();
    // Rect16 holds 16-bit sides, so a 40000 pixel side is cut to 32767 rather than wrapping to a
    // negative number.
    const auto side = [](int v) { return static_cast<i16>(std::clamp(v, 0, 32767)); };
    s.screen_rect = screen ? Rect16{0, 0, side(screen->height), side(screen->width)} : Rect16{};
    Reset_Random();
    // The palette must be in place before the lines below, which search it with nearest.
    s.palette = plat::Palette(Make_Engine_Colour_Table());
    s.palette_ready = true;
    s.transparent_index = s.palette.nearest({0xFF, 0xFF, 0xFF});
    const auto mac = Make_Mac_Colour_Table();
    for (int m = 0; m < 256; ++m) s.mac_to_system[m] = s.palette.nearest(mac[m]);
    s.system_to_mac.fill(0);
    // Where several second-order indices share an engine index, the highest m is written last and
    // wins. Engine indices that no m maps to keep the 0 from the fill above.
    for (int m = 0; m < 256; ++m) s.system_to_mac[s.mac_to_system[m]] = static_cast<u8>(m);
    Reset_Palette_State();
}

Rect16 Get_Screen_Rect() {
    return draw_state().screen_rect;
}

// Clearing palette_ready makes the palette and map getters return null again, while Engine_Colours
// falls back to its built-in table. The transparent index keeps its value.
void Shutdown_Graphics() {
    auto& s = draw_state();
    s.screen_rect = {};
    s.palette_ready = false;
    s.palette = plat::Palette();
    s.mac_to_system.fill(0);
    s.system_to_mac.fill(0);
}

const plat::Palette* Get_Engine_Palette() {
    return draw_state().palette_ready ? &draw_state().palette : nullptr;
}

u8 Get_Transparent_Index() {
    return draw_state().transparent_index;
}

const u8* Get_Mac_To_System_Map() {
    return draw_state().palette_ready ? draw_state().mac_to_system.data() : nullptr;
}

const u8* Get_System_To_Mac_Map() {
    return draw_state().palette_ready ? draw_state().system_to_mac.data() : nullptr;
}

u8 Color_To_Index(Color_Value colour) {
    return Engine_Colours().nearest(rgb_of(colour));
}

// Works in three stages: find the port's pixels, refresh the cached index map if the port's
// colours changed, then run the covered pixels through that map. A window's map is left untouched.
void Fill_Region_Pattern(const System_Rect& rect, Region region, i32 area_kind) {
    auto& s = draw_state();
    Drawing_Port* port = s.current_port;
    Pixel_Map* map = Port_Pixel_Map(port);
    if (map == nullptr || (map->kind != kPixelMapDib && map->kind != kPixelMapTopDown)) return;
    const plat::Surface surface = Pixel_Map_Surface(*map);
    if (!surface.valid()) return;
    // Counted ahead of the area tests, so a fill that ends up covering nothing also makes copies
    // of these pixels stale.
    ++map->changes;
    const plat::Rect bounds{map->bounds.left, map->bounds.top, map->bounds.right,
                            map->bounds.bottom};
    const plat::Rect working =
        plat::intersect({rect.left, rect.top, rect.right, rect.bottom}, bounds);
    if (working.empty()) return;

    // Building the map takes 256 nearest-colour searches, so it is kept until the highlight or the
    // foreground changes.
    if (port->highlight != s.blend_highlight || port->foreground != s.blend_foreground) {
        const plat::Rgb h = rgb_of(port->highlight);
        const plat::Rgb f = rgb_of(port->foreground);
        // Each channel has its own weight, from 0 to 255/256. With highlight red 128 the weight is
        // 0.5: foreground red 200 adds 100, palette red 100 keeps 50, and the blend is 150. The
        // weights sum to 1, so the result fits in a byte.
        const double wr = h.r / 256.0;
        const double wg = h.g / 256.0;
        const double wb = h.b / 256.0;
        const double fr = static_cast<int>(f.r * wr);
        const double fg = static_cast<int>(f.g * wg);
        const double fb = static_cast<int>(f.b * wb);
        const plat::Palette& colours = Engine_Colours();
        for (int i = 0; i < 256; ++i) {
            const plat::Rgb c = colours[i];
            const plat::Rgb blended{static_cast<u8>(c.r * (1 - wr) + fr),
                                    static_cast<u8>(c.g * (1 - wg) + fg),
                                    static_cast<u8>(c.b * (1 - wb) + fb)};
            s.blend_map[i] = colours.nearest(blended);
        }
        s.blend_highlight = port->highlight;
        s.blend_foreground = port->foreground;
    }

    plat::Region area;
    if (area_kind == kBlendAreaRect) {
        area = plat::Region(working);
    } else if (area_kind == kBlendAreaArc || area_kind == kBlendAreaRegion) {
        // Only these two kinds need a region; without one nothing is drawn, though the blend map
        // may already have been refreshed.
        if (region == nullptr || !region->handle) return;
        area = plat::intersect(*region->handle, plat::Region(working));
    } else {
        return;
    }
    // Pixel-map coordinates: the surface starts at the bounds' corner.
    area.offset(-bounds.left, -bounds.top);
    // The port's clip limits the blend as it limits every other drawing.
    if (port->clip_region != nullptr && port->clip_region->handle)
        area = plat::intersect(area, *port->clip_region->handle);
    // The area is now in surface coordinates and cut by both the rect and the clip; each pixel
    // index p in it is replaced by blend_map[p].
    plat::map_region(surface, area, s.blend_map);
}

}  // namespace toolbox
