/*
 * Turns the recipes of two species into 52 varied sprite sets and sorts their resource entries
 * into the pattern files. A set number is read as a look or as flags, which then edit a private
 * copy of the species' recipe: body depth, flank, layers, tail colours and fin size. set_jobs
 * pairs that recipe with its species. The jobs then go through two passes: the sprites are painted
 * in parallel, after which a single thread asks for them again and packs them with the egg picture
 * and move tables.
 */
#include "tools/contentgen/pattern_files.h"

#include <algorithm>

#include "genetics/pattern_files.h"
#include "tools/contentgen/entries.h"
#include "tools/contentgen/fish_sprites.h"
#include "tools/contentgen/parallel.h"
#include "tools/contentgen/picture_codec.h"

using genetics::kFirstKillifishSet;
using genetics::kKillifishPatternFile;
using genetics::kPatternFileNames;
using genetics::Pattern_File_Of_Set;
using genetics::Pattern_Set_Base_Id;

using toolbox::Four_CC;

namespace contentgen {

namespace {

constexpr int kGuppySets = 48;
constexpr int kKfSets = 4;

// Returns a reference into content.species, not a copy; set_jobs keeps its address in the jobs.
const Json& species_of(const Content& content, int code) {
    for (const Json& s : content.species)
        if (s.at("species").get<int>() == code) return s;
    throw ContentError("pictures/patterns.json: no species " + std::to_string(code));
}

const Json& recipe_of(const Content& content, int code) {
    const auto it = content.fish_recipes.find(code);
    if (it == content.fish_recipes.end())
        throw ContentError("pictures/patterns.json: no fish recipe of species " +
                           std::to_string(code));
    return it->second;
}

// The looks a guppy set stands for.
struct GuppyLook {
    bool female = false;
    bool plain = false;     // no colour pattern at all (the sets drawn without variant)
    bool spotless = false;  // the sets of band 0 without the 100s digit: no body spots
    bool fancy = false;     // flag digit 1
    int body = 0;
    int band = 0;
};

// Fields that a case does not set keep their defaults: the female sets 35 and 36 have body 0 and
// band 0, which guppy_recipe does not read for them.
GuppyLook guppy_look(int set) {
    GuppyLook g;
    if (set == 35 || set == 36) {
        g.female = true;
        g.fancy = set == 35;
        return g;
    }
    if (set >= 1 && set <= 32) {
        // Sets 1-32 count in mixed digits: the flag in steps of 16, the body in steps of 4, the
        // band in steps of 1. Set 23 gives 22 / 16 = 1, so fancy; 22 % 16 / 4 = 1, so body 1; and
        // 22 % 4 + 1 = 3, so band 3.
        g.fancy = (set - 1) / 16 == 1;
        g.body = (set - 1) % 16 / 4;
        const int m = (set - 1) % 4 + 1;
        // The fourth set of a group wraps to band 0: set 20 has m = 19 % 4 + 1 = 4.
        g.band = m == 4 ? 0 : m;
        return g;
    }
    // Set 0 and 41-43: plain (bodies 2, 0, 1, 3); 37, 44, 38, 46 and 39, 45, 40, 47: spotless
    // (bodies 0-3, flag 0 then 1).
    switch (set) {
        case 0:
            g.plain = true, g.body = 2;
            break;
        case 41:
            g.plain = true, g.body = 0;
            break;
        case 42:
            g.plain = true, g.body = 1;
            break;
        case 43:
            g.plain = true, g.body = 3;
            break;
        default: {
            constexpr int kSpotless[] = {37, 44, 38, 46, 39, 45, 40, 47};
            // The position in the list carries both values: set 45 is at 5, so body 5 % 4 = 1 and
            // fancy. A set that is not listed, such as 33, gets position 8, hence body 0 and
            // fancy, the same look as set 39.
            const int at = static_cast<int>(
                std::find(std::begin(kSpotless), std::end(kSpotless), set) - std::begin(kSpotless));
            g.spotless = true;
            g.body = at % 4;
            g.fancy = at >= 4;
        }
    }
    return g;
}

// Multiplies the second and third value of a profile station by the same factor and leaves the
// first as it is.
void scale_depth(Json& recipe, double depth) {
    for (Json& station : recipe.at("body").at("profile")) {
        station[1] = station[1].get<double>() * depth;
        station[2] = station[2].get<double>() * depth;
    }
}

// Stretches a fin away from the first point of its chain.
void scale_fin(Json& fin, double scale) {
    Json& chain = fin.at("chain");
    // The anchor is copied out as numbers before the loop writes to the chain. With x0 = 10 and
    // scale 1.5, a point at 14 moves to 10 + 4 * 1.5 = 16, while the first point stays put.
    const double x0 = chain[0][0].get<double>();
    const double y0 = chain[0][1].get<double>();
    for (Json& p : chain) {
        p[0] = x0 + (p[0].get<double>() - x0) * scale;
        p[1] = y0 + (p[1].get<double>() - y0) * scale;
    }
    // Spots move about the same anchor as the outline, so they keep their place within the fin.
    if (fin.contains("spots"))
        for (Json& p : fin.at("spots")) {
            p[0] = x0 + (p[0].get<double>() - x0) * scale;
            p[1] = y0 + (p[1].get<double>() - y0) * scale;
        }
}

void colour_tail(Json& recipe, const Json& colours, bool with_spots) {
    for (Json& fin : recipe.at("fins")) {
        if (fin.at("kind") != "caudal") continue;
        fin["colour"] = colours.at("colour");
        fin["edge"] = colours.at("edge");
        fin["base"] = colours.at("base");
        if (!with_spots) fin.erase("spots");
    }
}

// With a null kind nothing is kept and the list ends up empty; otherwise layers of other kinds
// stay in their order. The null test comes first so that null is not compared as a string.
void drop_layers(Json& recipe, const char* kind) {
    Json& layers = recipe.at("layers");
    Json kept = Json::array();
    for (const Json& l : layers)
        if (kind != nullptr && l.at("kind") != kind) kept.push_back(l);
    layers = kept;
}

Json guppy_recipe(const Content& content, int set) {
    const Json& looks = content.pattern_sets.at("guppy");
    // A copy by value: the edits below must not reach the recipe in content, from which the other
    // guppy sets start as well.
    Json recipe = recipe_of(content, looks.at("species").get<int>());
    const GuppyLook g = guppy_look(set);
    if (g.female) {
        const Json& f = looks.at("female");
        scale_depth(recipe, f.at("depth").get<double>());
        recipe["colours"]["flank"] = f.at("flank");
        recipe["colours"]["back"] = f.at("back");
        drop_layers(recipe, nullptr);
        colour_tail(recipe,
                    Json{{"colour", f.at("tail")}, {"edge", f.at("edge")}, {"base", f.at("base")}},
                    false);
    } else {
        // Depth and flank are set for the plain sets too; the plain branch then replaces the
        // flank, so a plain set still has the depth of its body.
        scale_depth(recipe, looks.at("body_depth").at(g.body).get<double>());
        recipe["colours"]["flank"] = looks.at("body_flank").at(g.body);
        if (g.plain) {
            const Json& p = looks.at("plain");
            recipe["colours"]["flank"] = p.at("flank");
            drop_layers(recipe, nullptr);
            colour_tail(
                recipe,
                Json{{"colour", p.at("tail")}, {"edge", p.at("edge")}, {"base", p.at("base")}},
                false);
        } else {
            if (g.spotless) drop_layers(recipe, "spots");
            colour_tail(recipe, looks.at("tails").at(g.band), !g.spotless);
        }
    }
    // Comes after the recolouring, so tail spots that colour_tail has erased are no longer there
    // to stretch.
    if (g.fancy) {
        const double scale = looks.at("fancy_fin_scale").get<double>();
        // The first median fin in recipe order is taken as the dorsal one; later median fins keep
        // their size.
        bool dorsal = true;
        for (Json& fin : recipe.at("fins")) {
            if (fin.at("kind") == "caudal") scale_fin(fin, scale);
            if (fin.at("kind") == "median" && dorsal) {
                scale_fin(fin, scale);
                dorsal = false;
            }
        }
    }
    return recipe;
}

// Sets 50 and 51 male, 52 and 53 female; 51 and 53 of pattern flag 1.
Json kf_recipe(const Content& content, int set) {
    const Json& looks = content.pattern_sets.at("killifish");
    Json recipe = recipe_of(content, looks.at("species").get<int>());
    const bool female = set >= 52;
    const bool flag_one = set == 51 || set == 53;
    if (female) {
        const Json& f = looks.at("female");
        recipe["colours"]["flank"] = f.at("flank");
        drop_layers(recipe, "spots");
        colour_tail(recipe,
                    Json{{"colour", f.at("tail")}, {"edge", f.at("edge")}, {"base", f.at("base")}},
                    false);
    }
    // Comes after the female edits: on set 53 this edge replaces the female tail's edge, while the
    // female tail colour stays.
    if (flag_one) {
        const Json& c = looks.at("flag_one");
        for (Json& fin : recipe.at("fins")) {
            if (fin.at("kind") != "caudal" && fin.at("kind") != "median") continue;
            fin["edge"] = c.at("edge");
            if (!female) fin["colour"] = c.at("colour");
        }
    }
    return recipe;
}

// One set to draw and store. `species` points into the Content given to set_jobs, so a job must
// not outlive it; `recipe` is the job's own varied copy.
struct SetJob {
    int set;
    const Json* species;
    Json recipe;
};

SpriteJob sprite_job(const SetJob& job) {
    const Json& s = *job.species;
    const Json& size = s.at("picture").at("adult_size");
    return {job.recipe, size.at(0).get<int>(), size.at(1).get<int>(),
            s.at("swim").value("angle_degrees", 0)};
}

// Passes on the reference that fish_sprites returns, which must not depend on the local job `s`,
// since that ends here.
const FishSprites& set_sprites(const SetJob& job) {
    const SpriteJob s = sprite_job(job);
    return fish_sprites(s.recipe, s.width, s.height, s.swim_angle);
}

// Builds 13 entries: the egg picture, then four frame sets and two move tables each for adults and
// young. Ids start again at the base for each type, so type and id together tell entries apart;
// set 3 has base 15600 and 'ELRA' entries 15600 to 15603.
std::vector<rez::Entry> set_entries(const SetJob& job) {
    const Json& s = *job.species;
    const FishSprites& sprites = set_sprites(job);
    const int base = Pattern_Set_Base_Id(job.set);
    std::vector<rez::Entry> out;
    out.push_back(make_entry(Four_CC("EGPC"), base, egg_picture(s)));
    for (const auto& [group, frames_type, moves_type] :
         {std::tuple{&sprites.adult, Four_CC("ELRA"), Four_CC("AMV#")},
          std::tuple{&sprites.young, Four_CC("ELRB"), Four_CC("BMV#")}}) {
        for (int n = 0; n < 4; ++n)
            out.push_back(make_entry(frames_type, base + n, frame_set_bytes(group->sets[n])));
        for (int n = 0; n < 2; ++n)
            out.push_back(
                make_entry(moves_type, base + n, move_table_bytes(group->move_cycles[n])));
    }
    return out;
}

// A recipe that cannot be made throws out of here, so callers get the complete list or none.
std::vector<SetJob> set_jobs(const Content& content) {
    std::vector<SetJob> jobs;
    const Json& guppy =
        species_of(content, content.pattern_sets.at("guppy").at("species").get<int>());
    const Json& kf =
        species_of(content, content.pattern_sets.at("killifish").at("species").get<int>());
    for (int set = 0; set < kGuppySets; ++set)
        jobs.push_back({set, &guppy, guppy_recipe(content, set)});
    for (int set = kFirstKillifishSet; set < kFirstKillifishSet + kKfSets; ++set)
        jobs.push_back({set, &kf, kf_recipe(content, set)});
    return jobs;
}

}  // namespace

Json pattern_recipe(const Content& content, int set) {
    return set >= kFirstKillifishSet ? kf_recipe(content, set) : guppy_recipe(content, set);
}

std::vector<SpriteJob> pattern_sprite_jobs(const Content& content) {
    std::vector<SpriteJob> out;
    try {
        for (const SetJob& job : set_jobs(content)) out.push_back(sprite_job(job));
    } catch (const std::exception&) {
        // Jobs collected before the failure are dropped with `out`, so the caller never gets part
        // of the list.
        return {};  // reported when the pattern files are made
    }
    return out;
}

std::vector<ItemFile> pattern_files(const Content& content) {
    const std::vector<SetJob> jobs = set_jobs(content);
    // Only the sprite painter runs on the threads: making pictures and entries allocates from the
    // one-threaded resource memory.
    run_in_parallel(jobs.size(), [&](std::size_t i) {
        try {
            // Both passes build their job with sprite_job, so set_entries later asks for the same
            // recipe, size and angle that are painted here.
            draw_sprites(sprite_job(jobs[i]));
        } catch (const std::exception&) {
            // reported when the set's entries are made
        }
    });

    std::vector<ItemFile> files;
    for (const char* name : kPatternFileNames) files.push_back({name, {}});
    files.push_back({kKillifishPatternFile, {}});
    // Runs in set order whichever thread finished first, so the order of entries in a file does
    // not vary.
    for (const SetJob& job : jobs) {
        for (ItemFile& file : files) {
            if (file.path == Pattern_File_Of_Set(job.set)) append(file.entries, set_entries(job));
        }
    }
    return files;
}

}  // namespace contentgen
