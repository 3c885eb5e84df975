// The pictures the engine takes from its own file.
#include "tools/contentgen/pictures.h"

#include <algorithm>

#include "model/disk/tank_records.h"
#include "toolbox/draw/engine_palette.h"
#include "toolbox/res/picture.h"
#include "tools/contentgen/entries.h"
#include "tools/contentgen/equipment_pictures.h"
#include "tools/contentgen/fish_sprites.h"
#include "tools/contentgen/item_families.h"
#include "tools/contentgen/picture_codec.h"
#include "tools/contentgen/small_pictures.h"
#include "tools/contentgen/top_views.h"

using toolbox::Four_CC;
using toolbox::Res_Type;

namespace contentgen {

namespace {

constexpr int kTankWidth = 640;

}  // namespace

// Appends to `out` and leaves what is there in place. Missing keys in the content throw, so
// entries added before the failure stay in `out`.
void add_engine_pictures(const Content& content, std::vector<rez::Entry>& out) {
    const Res_Type pict = Four_CC("PICT"), badp = Four_CC("BADP"), bapc = Four_CC("BAPC");
    out.push_back(make_entry(pict, 264, picture_image(no_picture_surface(64, 48))));
    for (const Json& food : content.foods.at("foods")) {
        // One list picture per food type code, in the colour of the first food of that type.
        const int code = food.at("type_code").get<int>();
        // Looks through `out` itself, so a picture added before this call also counts as taken.
        // Type code 1 has id 500; a second food with that code adds nothing.
        const bool taken = std::any_of(out.begin(), out.end(), [&](const rez::Entry& e) {
            return e.type == pict && e.id == 499 + code;
        });
        if (!taken)
            out.push_back(
                make_entry(pict, 499 + code, picture_image(food_heap_surface(food, 48, 48))));
    }
    out.push_back(
        make_entry(pict, 703, picture_image(tablets_surface({0.2, 0.6, 0.8, 1}, 48, 48))));
    out.push_back(
        make_entry(pict, 704, picture_image(tablets_surface({0.85, 0.85, 0.8, 1}, 48, 48))));
    out.push_back(make_entry(pict, 2000, picture_image(layout_frame_surface(385, 181))));
    out.push_back(make_entry(pict, 4000, picture_image(tree_box_surface(121, 60))));
    for (int id = 4001; id <= 4006; ++id)
        out.push_back(make_entry(pict, id, picture_image(tree_mark_surface(id, 20))));
    out.push_back(make_entry(pict, 10000, picture_image(dead_marker_surface(40, 40))));
    // Each pathogen's picture: a fish showing its signs.
    const Json& sick = content.pathogen_pictures;
    // One species stands for every pathogen, so its recipe is looked up once, before the loop.
    const auto recipe = content.fish_recipes.find(sick.at("species").get<int>());
    if (recipe == content.fish_recipes.end())
        throw ContentError("pictures/pathogens.json: no recipe of its species");
    for (const Json& p : content.pathogens.at("pathogens")) {
        const std::string id = std::to_string(p.at("id").get<int>());
        // JSON object keys are text, hence the id as a string. A pathogen without listed signs
        // gets an empty object instead of an error.
        const Json signs = sick.at("signs").value(id, Json::object());
        out.push_back(
            make_entry(badp, p.at("picture").get<int>(),
                       bmp_image(fish_portrait(sick_model(recipe->second, signs), 64, 48))));
    }
    out.push_back(make_entry(badp, 400, picture_image(filter_top_surface(40, 24))));
    out.push_back(make_entry(badp, 1000, picture_image(heater_top_surface(12, 40))));
    // The filter's frames: its bubbles rise a quarter of their spacing from frame to frame.
    for (int i = 0; i < 4; ++i)
        out.push_back(make_entry(bapc, 400 + i, picture_image(filter_frame_surface(i, 40, 120))));
    out.push_back(make_entry(bapc, 1000, picture_image(heater_surface(12, 140))));
    // The first gravel of the list serves both ids below; an empty list throws here.
    const Json& gravel = content.gravel.at("gravel").at(0);
    // Each id gets three entries that belong together: the picture at tank width, the one 64 wide
    // and the gravel's record.
    for (int id : {4002, 3900}) {
        out.push_back(make_entry(bapc, id, gravel_picture(gravel, kTankWidth)));
        out.push_back(make_entry(badp, id, gravel_picture(gravel, 64)));
        out.push_back(record_entry(disk::GravelInfoDisk::kType, id, gravel_record(gravel)));
    }
    for (const Json& s : content.species) {
        // Other species are passed over here; pattern_files makes egg pictures for the species of
        // its sets.
        if (s.at("species").get<int>() == 600)
            out.push_back(make_entry(Four_CC("EGPC"), 600, egg_picture(s)));
    }
}

}  // namespace contentgen
