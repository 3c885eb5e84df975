// Laying out the decoded pictures and frame sets of the generated files on one sheet.
#include "tools/contentgen/contact_sheet.h"

#include <algorithm>
#include <map>

#include "tools/contentgen/content_source.h"
#include "tools/contentgen/engine_file.h"
#include "tools/contentgen/fish_sprites.h"
#include "tools/contentgen/generator.h"
#include "tools/contentgen/item_families.h"
#include "tools/contentgen/picture_codec.h"
#include "tools/contentgen/scenery.h"

using toolbox::Res_Type;

namespace contentgen {

namespace {

// Sheet pixels per picture pixel, both ways. Measuring, placing and drawing all multiply by it, so
// they stay in step.
constexpr int kScale = 2;
constexpr int kSheetWidth = 4000;
// A page is closed once it is this high: surfaces hold at most 32767 rows, and image viewers
// and tools are happier with far fewer.
constexpr int kPageHeight = 12000;
constexpr int kGap = 6;
// The strip above each line of pictures that holds the labels; pictures are placed this far below
// the line's top.
constexpr int kLabelHeight = 14;
constexpr Rgba kWater{0.20, 0.42, 0.47, 1};

// A labelled run of pictures placed together (a picture, or one sequence of frames).
struct Group {
    std::string label;
    std::vector<Indexed> pictures;
    bool new_line = false;  // starts a new line (a new item)
};

// Undoes Four_CC: the shifts 24, 16, 8 and 0 take the bytes from the most significant down, so the
// first character comes out first.
std::string type_text(Res_Type type) {
    std::string s(4, ' ');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((type >> (24 - 8 * i)) & 0xFF);
    return s;
}

bool is_picture_type(const std::string& t) {
    static const char* const kTypes[] = {"PICT", "BADP", "BAPC", "EGPC", "EGDP", "FADP",
                                         "FBDP", "PLPC", "PLDP", "ACPC", "ACDP", "FDPC",
                                         "FDDP", "DRDP", "FOPC", "FODP", "EGPP"};
    return std::find(std::begin(kTypes), std::end(kTypes), t) != std::end(kTypes);
}

// Turns one file's entries into groups, in file order. A picture entry gives one group, and a
// frame set gives one group per sequence, the first of which starts a new line. Entries of other
// types are passed over, and so is a picture that decodes to zero width.
void collect(const std::vector<rez::Entry>& entries, const std::string& title,
             std::vector<Group>& out) {
    bool first = true;
    for (const rez::Entry& e : entries) {
        const std::string type = type_text(e.type);
        const std::string name = title + " " + type + " " + std::to_string(e.id);
        if (is_picture_type(type)) {
            Indexed p = decode_bmp_image(e.data);
            if (p.width > 0) out.push_back({name, {std::move(p)}, first});
            first = false;
        } else if (type == "ELRA" || type == "ELRB") {
            const auto sequences = decode_frame_set(e.data);
            for (std::size_t s = 0; s < sequences.size(); ++s)
                out.push_back({name + " seq " + std::to_string(s), sequences[s], s == 0});
            first = false;
        }
    }
}

// The room a group needs on one line: its scaled pictures with 2 pixels after each, or its label
// at about 6 pixels a character if that is wider. Two pictures 30 wide need 2 * 62 = 124, but a
// label of 25 characters raises that to 150.
int group_width(const Group& g) {
    int w = 0;
    for (const Indexed& p : g.pictures) w += p.width * kScale + 2;
    return std::max(w, static_cast<int>(g.label.size()) * 6);
}

// Draws a picture at twice its size into the sheet's pixels; white stays the water colour.
void draw_picture(Surface& sheet, const Indexed& p, int x0, int y0) {
    const auto& colours = engine_palette().colours();
    unsigned char* data = cairo_image_surface_get_data(sheet.surface());
    const int stride = cairo_image_surface_get_stride(sheet.surface());
    for (int y = 0; y < p.height * kScale; ++y) {
        // The stride counts bytes, so the row is found in the byte buffer before it is treated as
        // 32-bit pixels.
        auto* row = reinterpret_cast<u32*>(data + static_cast<std::size_t>(y0 + y) * stride);
        for (int x = 0; x < p.width * kScale; ++x) {
            // Integer division repeats each source pixel: at scale 2, sheet columns 6 and 7 both
            // read picture column 3.
            const u8 i = p.at(x / kScale, y / kScale);
            if (i == white_index()) continue;
            row[x0 + x] = 0xFF000000u | (colours[i].r << 16) | (colours[i].g << 8) | colours[i].b;
        }
    }
}

// A picture and its top left corner on the page. The pointer leads into the list of groups, which
// must therefore stay unchanged until the pages are written.
struct Placed {
    const Indexed* picture;
    int x, y;
};
struct Label {
    std::string text;
    int x, y;
};
struct Page {
    std::vector<Placed> placed;
    std::vector<Label> labels;
    // Known only when the layout closes the page; it then sets the height of the surface.
    int height = 0;
};

// Draws one laid-out page and saves it as a PNG. Pictures are written straight into the pixels, so
// Cairo is flushed before and told of the change after; otherwise its later text drawing could
// miss them.
bool write_page(const Page& page, const std::filesystem::path& png, std::string& error) {
    Surface sheet(kSheetWidth, page.height);
    cairo_t* cr = sheet.cr();
    sheet.source(kWater);
    cairo_paint(cr);
    cairo_surface_flush(sheet.surface());
    for (const Placed& p : page.placed) draw_picture(sheet, *p.picture, p.x, p.y);
    cairo_surface_mark_dirty(sheet.surface());
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 10);
    cairo_set_source_rgb(cr, 0.9, 0.95, 0.95);
    for (const Label& l : page.labels) {
        // Cairo places text by its baseline, so the label's top is moved down by the font size.
        cairo_move_to(cr, l.x, l.y + 10);
        cairo_show_text(cr, l.text.c_str());
    }
    cairo_surface_flush(sheet.surface());
    if (cairo_surface_write_to_png(sheet.surface(), png.string().c_str()) != CAIRO_STATUS_SUCCESS) {
        error = png.string() + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace

// Gathers the groups from the engine file, the item files and the backdrops, lays them out on
// pages in memory, then writes the pages in order. An exception while gathering becomes the error
// text, before a page is written. If a page cannot be written, the pages before it stay on disk.
bool write_contact_sheet(const std::filesystem::path& content_dir, const std::filesystem::path& png,
                         std::string& error) {
    std::vector<Group> groups;
    ManagerSession session;
    try {
        const Content content = load_content(content_dir);
        draw_all_fish_sprites(content);
        collect(engine_file_entries(content, Edition::kJapanese), "lumarind.rez", groups);
        for (const ItemFile& f : item_files(content, Edition::kJapanese))
            collect(f.entries, f.path, groups);
        for (const char* kind : kBackdrops)
            groups.push_back({std::string("backdrops/") + kind + ".bmp",
                              {decode_bmp_image(backdrop_image(kind))},
                              true});
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }

    // Flow layout: a group goes on the current line when it fits, else on a new one; a group
    // wider than the sheet wraps its own pictures. A sheet that would grow past what a PNG surface
    // holds continues on the next page.
    std::vector<Page> pages(1);
    int x = kGap, y = kGap, line_height = 0;
    // Moves below the current line by its tallest picture, the label strip and a gap. From y = 6,
    // a line whose tallest picture is 40 pixels high (80 scaled) leads to 6 + 80 + 14 + 6 = 106.
    auto new_line = [&] {
        y += line_height + kLabelHeight + kGap;
        x = kGap;
        line_height = 0;
    };
    for (const Group& g : groups) {
        // At the left edge the line is still empty, so breaking there would only leave a blank
        // strip.
        if (x > kGap && (g.new_line || x + group_width(g) > kSheetWidth)) new_line();
        // Pages break only before a group that starts a new line, so a page may run past the limit
        // until the next such group. The line before it has been closed by then, which makes y the
        // finished page's full height.
        if (g.new_line && y > kPageHeight) {
            pages.back().height = y;
            pages.emplace_back();
            y = kGap;
        }
        pages.back().labels.push_back({g.label, x, y});
        for (const Indexed& p : g.pictures) {
            // Wraps between pictures inside a group that is too wide; the label stays above the
            // group's first picture.
            if (x > kGap && x + p.width * kScale > kSheetWidth) new_line();
            pages.back().placed.push_back({&p, x, y + kLabelHeight});
            x += p.width * kScale + 2;
            line_height = std::max(line_height, p.height * kScale);
        }
        // The next group starts after the pictures or after the label, whichever reaches further,
        // so that a long label over a narrow picture is not overwritten.
        x = std::max(x, pages.back().labels.back().x + static_cast<int>(g.label.size()) * 6) +
            kGap * 2;
    }
    // Closes the last line, so that its pictures count in the last page's height.
    new_line();
    pages.back().height = y;

    for (std::size_t n = 0; n < pages.size(); ++n) {
        // The first page takes the given name and later ones add their number: sheet.png,
        // sheet-2.png, sheet-3.png.
        const std::filesystem::path out =
            n == 0 ? png
                   : png.parent_path() / (png.stem().string() + "-" + std::to_string(n + 1) +
                                          png.extension().string());
        if (!write_page(pages[n], out, error)) return false;
    }
    return true;
}

}  // namespace contentgen
