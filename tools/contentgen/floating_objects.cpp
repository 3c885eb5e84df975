// Floating objects from `accessories/accessories.json` "floating_objects".
#include "tools/contentgen/floating_objects.h"

#include <cmath>

#include "model/disk/header_records.h"
#include "model/disk/item_records.h"
#include "tools/contentgen/entries.h"
#include "tools/contentgen/picture_codec.h"
#include "tools/contentgen/scenery.h"

using toolbox::Four_CC;

namespace contentgen {
namespace {

disk::Bool_Word bool_word(bool on) {
    return disk::flag_to_bool_word(on ? 1 : 0);
}

// The shimmer of picture `i` of an animated object's `count`: a band of light that crosses the
// object once over the pictures, and a few glints drawn from the picture's own seed. Both touch
// only the object, never the clear pixels around it.
void shimmer(const Surface& s, int i, int count, unsigned seed) {
    cairo_t* cr = s.cr();
    const double w = s.width(), h = s.height();
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    const double centre = -0.3 * w + 1.6 * w * (i + 0.5) / count;
    cairo_pattern_t* band = cairo_pattern_create_linear(centre - 0.25 * w, 0, centre + 0.25 * w, h);
    cairo_pattern_add_color_stop_rgba(band, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(band, 0.5, 1, 1, 0.9, 0.45);
    cairo_pattern_add_color_stop_rgba(band, 1, 1, 1, 1, 0);
    cairo_set_source(cr, band);
    cairo_paint(cr);
    cairo_pattern_destroy(band);
    Random r(seed);
    cairo_set_source_rgba(cr, 1, 1, 0.95, 0.9);
    cairo_set_line_width(cr, 1.0);
    for (int g = 0; g < 3; ++g) {
        const double x = r.range(0.15 * w, 0.85 * w), y = r.range(0.15 * h, 0.85 * h);
        const double arm = r.range(2.0, 4.0);
        cairo_move_to(cr, x - arm, y);
        cairo_line_to(cr, x + arm, y);
        cairo_move_to(cr, x, y - arm);
        cairo_line_to(cr, x, y + arm);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// The reference header 'AcH*' `id` of the templates: an object that must be recognised as a
// special accessory takes its name and tag.
const Json* reference(const Content& content, int id) {
    for (const Json& ref : content.templates.at("special_accessories"))
        if (ref.at("id").get<int>() == id) return &ref;
    return nullptr;
}

std::vector<rez::Entry> object_entries(const Content& content, const Json& o, Edition edition) {
    const int id = int_in(o.at("id"), 1000, 32000, "floating object id");
    const std::string what = "floating object " + std::to_string(id);
    const int pictures = int_in(o.at("pictures"), 1, 32, what + " pictures");
    const int w = int_in(o.at("size").at(0), 8, 400, what + " width");
    const int h = int_in(o.at("size").at(1), 8, 400, what + " height");
    const int template_id = o.value("template", 0);
    const Json* ref = template_id ? reference(content, template_id) : nullptr;
    if (template_id && ref == nullptr) throw ContentError(what + ": no such reference header");

    std::vector<rez::Entry> out;
    disk::ItemHeaderDisk head;
    head.name = header_name(ref ? ref->at("name") : o.at("name"), edition, what);
    head.description = header_text<512>(o.at("memo"), edition, what + " memo");
    const int tag = ref ? ref->at("tag").get<int>() : 0;
    out.push_back(make_entry(Four_CC("FO_H"), id, accessory_header_bytes(head, tag, what)));
    disk::AccessoryDisk record;
    record.animated = bool_word(o.value("animated", false));
    record.has_process = bool_word(o.value("with_process", false));
    record.picture_count = static_cast<u16>(pictures);
    out.push_back(record_entry(Four_CC("FO_I"), id, record));
    // An animated object shimmers: each picture is drawn from its own seed.
    const bool animated = o.value("animated", false);
    Json frame = o;
    for (int i = 0; i < pictures; ++i) {
        frame["id"] = id + (animated ? i : 0);
        const Surface picture = accessory_surface(frame, w, h);
        if (animated) shimmer(picture, i, pictures, static_cast<unsigned>(id + i));
        out.push_back(make_entry(Four_CC("FOPC"), id + i, picture_image(picture)));
    }
    frame["id"] = id;
    out.push_back(make_entry(Four_CC("FODP"), id, picture_image(accessory_surface(frame, 64, 48))));
    out.push_back(
        make_entry(Four_CC("FODP"), id + 1, picture_image(accessory_surface(frame, 32, 24))));
    return out;
}

}  // namespace

std::vector<rez::Entry> floating_object_entries(const Content& content, const Json& owner,
                                                Edition edition) {
    std::vector<rez::Entry> out;
    for (const Json& o : content.accessories.value("floating_objects", Json::array())) {
        if (o.at("owner") != owner) continue;
        for (rez::Entry& e : object_entries(content, o, edition)) out.push_back(std::move(e));
    }
    return out;
}

}  // namespace contentgen
