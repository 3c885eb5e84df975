// The fish-type family of a species: 'FsTI', 'FsTH', 'PrF#', 'SuS#', 'FsT2', 'FsT3', 'EgTI',
// frame sets, move tables and pictures.
#include <cstdio>
#include <tuple>

#include "model/disk/corrections.h"
#include "model/disk/header_records.h"
#include "model/disk/item_records.h"
#include "tools/contentgen/entries.h"
#include "tools/contentgen/fish_sprites.h"
#include "tools/contentgen/item_families.h"
#include "tools/contentgen/pictures.h"
#include "tools/contentgen/small_pictures.h"

using toolbox::Four_CC;
using toolbox::Res_Type;

namespace contentgen {

namespace {

// The shell keeper, whose clutch has the engine's two egg stages and whose adults rest.
constexpr int kShellKeeper = 10400;
// Takes the place of the length of egg_stage_days when species_family numbers this species' egg
// pictures.
constexpr int kShellKeeperEggStages = 2;

// The position in this list is the row number in the record: key i fills live_rates[i]. Reordering
// the names would put tolerances in the wrong rows.
constexpr const char* kRowKeys[disk::kLiveRowCount] = {
    "temperature", "ph", "gh", "carbon_dioxide", "nitric_acid", "ammonia", "chlorine", "mineral"};
// Key i fills entry i of both the living and the dead effects, so the order here is part of the
// stored layout.
constexpr const char* kAmountKeys[disk::kAmountCount] = {
    "oxygen",    "carbon_dioxide", "nitric_acid",  "ammonia", "chlorine", "calcium",
    "magnesium", "protein",        "carbohydrate", "fat",     "vitamin"};

// The range check is left to int_in and the result is then narrowed, so lo and hi must themselves
// fit in 16 bits.
i16 word(const Json& v, int lo, int hi, const std::string& what) {
    return static_cast<i16>(int_in(v, lo, hi, what));
}

// Both pairs are read by position, the low end first. A missing key or element makes at throw, so
// a half-filled row is not returned.
disk::LiveRateDisk live_rate(const Json& row, const std::string& what) {
    disk::LiveRateDisk r;
    r.ideal.min = disk::real_to_milli(row.at("ideal").at(0).get<double>());
    r.ideal.max = disk::real_to_milli(row.at("ideal").at(1).get<double>());
    r.live.min = disk::real_to_milli(row.at("live").at(0).get<double>());
    r.live.max = disk::real_to_milli(row.at("live").at(1).get<double>());
    r.rateOfChange = static_cast<u16>(int_in(row.at("rate"), 0, 65535, what + " rate"));
    return r;
}

// Takes the first three elements in their order, all within 0..1000. A shorter list throws;
// further elements are ignored.
std::array<i16, 3> area(const Json& a, const std::string& what) {
    return {word(a.at(0), 0, 1000, what), word(a.at(1), 0, 1000, what),
            word(a.at(2), 0, 1000, what)};
}

// Fills the main record from the species' breeding, tolerance, swim and growth sections. All keys
// are required, as at throws on a missing one, and the `what` text gives error messages the
// species and the field.
disk::FishTypeDisk fish_type(const Json& s, int id, const std::string& what) {
    disk::FishTypeDisk t;
    const Json& b = s.at("breeding");
    t.breedAge = word(b.at("breed_age_days"), 1, 32767, what + " breed age");
    t.babyType = word(b.at("baby_type"), 1, 2, what + " baby type");
    t.eggType = word(b.at("egg_type"), 0, 2, what + " egg type");
    t.birthrate = word(b.at("births_per_year"), 1, 365, what + " birth rate");
    t.livingChance = word(b.at("living_chance_percent"), 1, 100, what + " living chance");
    // Times in minutes go past the 16-bit range, so they are cast to u32 here and in the growth
    // section instead of going through word.
    t.eggOutTime =
        static_cast<u32>(int_in(b.at("egg_out_minutes"), 1, 1000000, what + " egg time"));
    for (std::size_t i = 0; i < disk::kLiveRowCount; ++i) {
        // The row key is both the name looked up in the source and part of the error text.
        t.live_rates[i] = live_rate(s.at("tolerance").at(kRowKeys[i]), what + " " + kRowKeys[i]);
    }
    t.unhealthyValRes = word(s.at("unhealthy_limit"), 0, 1000, what + " unhealthy limit");
    // This is the same id at which species_family starts numbering the pictures, frame sets and
    // move tables. The largest code it accepts, 11200, fits in 16 bits.
    t.startId = static_cast<i16>(id);
    const Json& swim = s.at("swim");
    t.baby_swim_area = area(swim.at("baby_area"), what + " swim area");
    t.adult_swim_area = area(swim.at("adult_area"), what + " swim area");
    t.babySwimPerc = word(swim.at("baby_percent"), 0, 1000, what + " swim percent");
    t.adultSwimPerc = word(swim.at("adult_percent"), 0, 1000, what + " swim percent");
    t.angle = word(swim.at("angle_degrees"), 1, 90, what + " angle");
    t.speed_factor_min = disk::real_to_milli(swim.at("speed_factor").at(0).get<double>());
    t.speed_factor_max = disk::real_to_milli(swim.at("speed_factor").at(1).get<double>());
    const Json& g = s.at("growth");
    t.grow.babyShrinkV = word(g.at("baby_shrink_v"), 1, 100, what + " baby size");
    t.grow.babyShrinkH = word(g.at("baby_shrink_h"), 1, 100, what + " baby size");
    t.grow.babyStart =
        static_cast<u32>(int_in(g.at("baby_start_minutes"), 0, 100000000, what + " growth"));
    t.grow.adultStart =
        static_cast<u32>(int_in(g.at("adult_start_minutes"), 1, 100000000, what + " growth"));
    t.grow.growthSpeed = word(g.at("growth_speed"), 1, 32767, what + " growth speed");
    t.grow.lifeSpan =
        static_cast<u32>(int_in(g.at("life_span_minutes"), 1, 100000000, what + " life span"));
    return t;
}

// Fills the second record of a species: how much it moves, the sizes and egg counts of its
// clutches, and its effect on the water.
disk::FishTypeExtraDisk fish_type_extra(const Json& s, const std::string& what) {
    disk::FishTypeExtraDisk x;
    x.move_percent = word(s.at("swim").at("move_percent"), 0, 100, what + " move percent");
    const Json& c = s.at("clutch");
    x.floor_egg_width = word(c.at("floor_picture").at(0), 1, 256, what + " clutch picture");
    x.floor_egg_height = word(c.at("floor_picture").at(1), 1, 256, what + " clutch picture");
    x.spawn_egg_width = word(c.at("spawn_picture").at(0), 1, 256, what + " clutch picture");
    x.spawn_egg_height = word(c.at("spawn_picture").at(1), 1, 256, what + " clutch picture");
    x.min_clutch = word(c.at("min"), 1, 1000, what + " clutch size");
    // The minimum just read is the lower bound for the maximum, so it must be read first. With a
    // min of 20, a max of 19 is out of range and 20 is accepted.
    x.max_clutch = word(c.at("max"), x.min_clutch, 1000, what + " clutch size");
    const Json& effect = s.at("water_effect");
    for (std::size_t i = 0; i < disk::kAmountCount; ++i) {
        // An amount left out of the source counts as 0, so a species lists just those it changes.
        // The "living" and "dead" objects themselves must be there.
        x.live_effect[i] = disk::real_to_milli(effect.at("living").value(kAmountKeys[i], 0.0));
        x.dead_effect[i] = disk::real_to_milli(effect.at("dead").value(kAmountKeys[i], 0.0));
    }
    return x;
}

// Keeps the order and any duplicates of the source list. An empty list gives an empty vector; the
// callers check the length against the record's capacity.
std::vector<i16> words_of(const Json& list, int lo, int hi, const std::string& what) {
    std::vector<i16> out;
    for (const Json& v : list) out.push_back(word(v, lo, hi, what));
    return out;
}

std::string number(double v) {
    char buf[32];
    // %g drops trailing zeros and keeps six significant digits, so 7.0 reads "7" and 6.5 reads
    // "6.5" on the help page.
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// The help page of a species, written from its values: the water it likes and its life span.
disk::HeaderPageDisk keeping_page(const Json& s, Edition edition, const std::string& what) {
    const Json& t = s.at("tolerance");
    // Joins the two ends of a row's ideal range with the separator: 24 and 28 with "-" give
    // "24-28". The separator is passed in because the Japanese text uses another one.
    auto range = [&](const char* row, const char* sep) {
        return number(t.at(row).at("ideal").at(0).get<double>()) + sep +
               number(t.at(row).at("ideal").at(1).get<double>());
    };
    // A year is counted as 365 days of 1440 minutes, which is 525600. A life span of 1314000
    // minutes gives 2.5 years, and the text rounds to one decimal.
    const double years = s.at("growth").at("life_span_minutes").get<double>() / 525600.0;
    // The sentence is built in both languages, and the edition goes to header_text along with
    // them.
    Json texts;
    texts["ja"] = "適した水: 水温 " + range("temperature", "〜") + "℃、pH " + range("ph", "〜") +
                  "、硬度 " + range("gh", "〜") + "。寿命はおよそ " +
                  number(std::round(years * 10) / 10) + " 年です。";
    texts["en"] = "Suitable water: " + range("temperature", "-") + " degrees C, pH " +
                  range("ph", "-") + ", hardness " + range("gh", "-") + ". Lives about " +
                  number(std::round(years * 10) / 10) + " years.";
    Json heading{{"ja", "飼い方"}, {"en", "Keeping"}};
    disk::HeaderPageDisk page;
    page.title = header_name(heading, edition, what);
    page.text = header_text<512>(texts, edition, what + " page");
    return page;
}

std::vector<u8> species_header(const Json& s, int id, Edition edition, const std::string& what) {
    disk::SpeciesHeaderDisk h;
    h.name = header_name(s.at("display"), edition, what + " display name");
    // The scientific name is a single string in the source, so it is converted directly and does
    // not depend on the edition, unlike the display name and the habitat.
    h.scientific_name =
        header_name_cp932(cp932_text(s.at("scientific").get<std::string>(), 32, what), what);
    h.origin = header_pstring<256>(s.at("habitat"), edition, what + " habitat");
    h.picture_id = static_cast<i16>(id);
    // Must agree with the number of pages in the list passed to append_header_pages below, which
    // is one.
    h.page_count = 1;
    return disk::append_header_pages(disk::pack(h), {keeping_page(s, edition, what)});
}

}  // namespace

// A species without a "zone" yields no entry at all, and species_family then adds nothing for it.
// When the zone is present, all its keys are required.
std::optional<rez::Entry> swim_zone_entry(const Json& s) {
    if (!s.contains("zone")) return std::nullopt;
    const Json& z = s.at("zone");
    const std::string what = "species " + s.at("species").dump() + " zone";
    disk::SwimZoneDisk zone;
    zone.has_zone = disk::flag_to_bool_word(1);
    zone.spacing = word(z.at("spacing"), 0, 99, what);
    zone.width_percent = word(z.at("width_percent"), 1, 1000, what);
    zone.height_percent = word(z.at("height_percent"), 1, 1000, what);
    zone.band_upper = word(z.at("band_upper"), 0, 1000, what);
    // The lower edge is checked against the upper edge read just before, so the band cannot be
    // upside down. Equal values are allowed.
    zone.band_lower = word(z.at("band_lower"), zone.band_upper, 1000, what);
    zone.band_scale = word(z.at("band_scale"), 1, 1000, what);
    return record_entry(disk::SwimZoneDisk::kType, s.at("species").get<int>(), zone);
}

// These codes are exempt from the upper limit of 3600 that species_family sets for ordinary
// species.
bool is_special_species(int code) {
    for (int special : {10000, 10200, 10300, 10400, 10600, 10800, 11000, 11200})
        if (code == special) return true;
    return false;
}

// Both codes are also in the list of is_special_species, so a species that passes here passes the
// code check of species_family too.
bool is_engine_species(int code) {
    return code == 10300 || code == 11200;
}

std::vector<u8> egg_picture(const Json& s) {
    // Stage 0 gives a development of 0 whatever the number of stages, so this is the freshly laid
    // egg. An empty stage list is fine, as egg_surface handles a count of 0.
    return picture_image(egg_surface(0, static_cast<int>(s.at("egg_stage_days").size())));
}

// Builds all resource entries of one species: first the records and word lists, then the egg
// pictures, and last the fish pictures with their frame sets and move tables. Everything is
// numbered from the species code. Bad content throws, so the caller gets the whole family or
// nothing.
std::vector<rez::Entry> species_family(const Json& s, const std::map<int, Json>& recipes,
                                       Edition edition) {
    const int id = int_in(s.at("species"), 200, 11200, "species code");
    const std::string what = "species " + std::to_string(id);
    // 400 passes as an ordinary code, 500 is not a multiple of 200, 3800 is too high, and 10400
    // passes through the special list. The spacing of 200 leaves room for the entries numbered id
    // + 1 and up.
    if (!is_special_species(id) && (id > 3600 || id % 200 != 0))
        throw ContentError(what + ": ordinary species codes are multiples of 200 up to 3600");
    const std::string name = cp932_text(s.at("name").get<std::string>(), 255, what + " name");
    std::vector<rez::Entry> out;
    out.push_back(word_entry(Four_CC("FiVe"), id, kDataVersion));
    out.push_back(record_entry(disk::FishTypeDisk::kType, id, fish_type(s, id, what), name));
    out.push_back(
        make_entry(disk::SpeciesHeaderDisk::kType, id, species_header(s, id, edition, what), name));
    const auto foods = words_of(s.at("preferred_foods"), 1, 10, what + " preferred food");
    // At least one food is required. The list of pathogens below may be empty, and its entry is
    // still written.
    if (foods.empty() || foods.size() > disk::kPreferredFoodCapacity)
        throw ContentError(what + ": 1..32 preferred foods");
    out.push_back(word_list_entry(disk::WordListDisk::kPreferredFoodsType, id, foods, what));
    const auto sick = words_of(s.at("susceptible"), 400, 407, what + " susceptible");
    if (sick.size() > disk::kSusceptibilityCapacity)
        throw ContentError(what + ": at most 8 pathogens");
    out.push_back(word_list_entry(disk::WordListDisk::kSusceptibilitiesType, id, sick, what));
    out.push_back(record_entry(disk::FishTypeExtraDisk::kType, id, fish_type_extra(s, what)));
    if (auto zone = swim_zone_entry(s)) out.push_back(std::move(*zone));
    const auto stages = words_of(s.at("egg_stage_days"), 1, 3650, what + " egg stage day");
    if (stages.size() > disk::kEggStageCapacity)
        throw ContentError(what + ": at most 10 egg stages");

    // Pictures: the clutch, its stages, the list pictures, the frame sets and their move tables.
    const Res_Type egpc = Four_CC("EGPC");
    // The plain id holds the freshly laid egg. The pictures of the later stages follow from id +
    // 1.
    out.push_back(make_entry(egpc, id, egg_picture(s)));
    // The table of days is left out when the species lists no stages.
    if (!stages.empty()) out.push_back(word_list_entry(disk::kEggStageDaysType, id, stages, what));
    // Species 10400 has no stage table: its two stages are the engine's own, but their pictures
    // come with the species.
    const int count = id == kShellKeeper ? kShellKeeperEggStages : static_cast<int>(stages.size());
    // Stage pictures are numbered from 1. Species 400 with three stages gets 401, 402 and 403 at
    // developments 1/3, 2/3 and 1, so the last picture shows a fully grown young.
    for (int i = 0; i < count; ++i)
        out.push_back(make_entry(egpc, id + 1 + i, picture_image(egg_surface(i + 1, count))));
    const Json& adult = s.at("picture").at("adult_size");
    const int w = int_in(adult.at(0), 8, 200, what + " picture width");
    const int h = int_in(adult.at(1), 4, 200, what + " picture height");
    const Json& clutch = s.at("clutch").at("floor_picture");
    // The list picture has the size of the clutch on the floor, but needs at least 8 pixels a side
    // where the record accepts 1: clutch_surface keeps egg centres 3 pixels from the edges, which
    // leaves 3..5 at a side of 8.
    out.push_back(make_entry(
        Four_CC("EGDP"), id,
        picture_image(clutch_surface(int_in(clutch.at(0), 8, 256, what + " clutch picture"),
                                     int_in(clutch.at(1), 8, 256, what + " clutch picture")))));
    const auto recipe = recipes.find(id);
    // A species without a recipe stops the build here, since no fish picture could be drawn for
    // it.
    if (recipe == recipes.end()) throw ContentError(what + ": no fish picture recipe");
    // The angle is read again without a check because fish_type has already held it to 1..90. The
    // loop below keeps pointers into sprites, so it must stay alive until the end.
    const FishSprites& sprites =
        fish_sprites(recipe->second, w, h, s.at("swim").at("angle_degrees").get<int>());
    out.push_back(make_entry(Four_CC("FADP"), id, bmp_image(sprites.adult.side_view)));
    out.push_back(make_entry(Four_CC("FBDP"), id, bmp_image(sprites.young.side_view)));
    // Runs the same steps for the adult and the young, which differ in their resource types but
    // share the same numbers.
    for (const auto& [group, frames_type, moves_type] :
         {std::tuple{&sprites.adult, Four_CC("ELRA"), Four_CC("AMV#")},
          std::tuple{&sprites.young, Four_CC("ELRB"), Four_CC("BMV#")}}) {
        // Four frame sets go to id..id + 3, but just the first two get a move table, at id and id
        // + 1.
        for (int set = 0; set < 4; ++set)
            out.push_back(make_entry(frames_type, id + set, frame_set_bytes(group->sets[set])));
        for (int set = 0; set < 2; ++set)
            out.push_back(
                make_entry(moves_type, id + set, move_table_bytes(group->move_cycles[set])));
    }
    // The creatures that rest on the floor have two more adult sets, drawn while they rest: the
    // idle and the swimming frames again, at s + 4 and s + 5.
    if (id == kShellKeeper || id == 11000) {
        // Numbers 4 and 5 are the first ones free after the four sets above: species 10400 gets
        // 10404 and 10405. The young get no such copies.
        for (int set = 0; set < 2; ++set) {
            out.push_back(make_entry(Four_CC("ELRA"), id + 4 + set,
                                     frame_set_bytes(sprites.adult.sets[set])));
            out.push_back(make_entry(Four_CC("AMV#"), id + 4 + set,
                                     move_table_bytes(sprites.adult.move_cycles[set])));
        }
    }
    return out;
}

}  // namespace contentgen
