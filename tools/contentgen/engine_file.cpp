// Building "lumarind.rez": version, string lists, templates, pathogens and the engine's pictures.
#include "tools/contentgen/engine_file.h"

#include "model/disk/fish_records.h"
#include "model/disk/header_records.h"
#include "model/disk/item_records.h"
#include "model/disk/tank_records.h"
#include "tools/contentgen/entries.h"
#include "tools/contentgen/fish_sprites.h"
#include "tools/contentgen/floating_objects.h"
#include "tools/contentgen/item_families.h"
#include "tools/contentgen/picture_codec.h"
#include "tools/contentgen/pictures.h"
#include "tools/contentgen/small_pictures.h"

using toolbox::Four_CC;

namespace contentgen {

namespace {

// Turns the parsed content sources into the list of resource entries for one edition of the
// engine's file. engine_file_entries drives the work: it passes one output vector to the add_
// helpers, which check ranges with int_in, fill disk records, pack them and append the results.
// string_list_items instead returns plain texts, which the driver packs itself. No state is kept
// between calls, and a source number outside its range raises ContentError, so the caller gets the
// whole list or nothing. The equipment templates share the single id below and are told apart by
// resource type alone.
constexpr int kTemplateId = disk::kTankRecordId;

// Returns bytes instead of a record because the picture id lies behind the packed layout and has
// no field in HeaterDisk. The caller must therefore use make_entry, as record_entry would pack the
// bare record and lose the last two bytes.
std::vector<u8> heater_bytes(const Json& h) {
    disk::HeaterDisk heater;
    heater.power = static_cast<i16>(int_in(h.at("power"), 1, 1000, "heater power"));
    heater.minimum = disk::real_to_milli(h.at("minimum").get<double>());
    heater.maximum = disk::real_to_milli(h.at("maximum").get<double>());
    heater.setting = disk::real_to_milli(h.at("setting").get<double>());
    std::vector<u8> bytes = disk::pack(heater);
    // The drawing reads the heater's picture id from the word after the record.
    const auto picture = static_cast<u16>(int_in(h.at("picture"), 128, 32767, "heater picture"));
    // Low byte first: picture 300 (0x012C) is written as 2C 01.
    bytes.push_back(static_cast<u8>(picture));
    bytes.push_back(static_cast<u8>(picture >> 8));
    return bytes;
}

disk::FilterDisk filter_record(const Json& f) {
    disk::FilterDisk filter;
    filter.strength = static_cast<u16>(int_in(f.at("strength"), 1, 10000, "filter strength"));
    // The source gives the filter's position as [vertical, horizontal], so index 0 is bounded by
    // 480 and index 1 by 640. A gift clutch gives its position the other way round.
    filter.position_v = static_cast<i16>(int_in(f.at("position").at(0), 0, 480, "filter position"));
    filter.position_h = static_cast<i16>(int_in(f.at("position").at(1), 0, 640, "filter position"));
    const auto first =
        static_cast<u16>(int_in(f.at("first_picture"), 128, 32767, "filter picture"));
    // The upper limit of 32767 keeps the id positive even where it is read as a signed 16-bit
    // word. The same value is split below with its low byte first, so both places must change
    // together.
    filter.first_picture = first;
    // The two readers of the record disagree on where the first picture id lies (14 or 16): both
    // hold it.
    filter.unread = {static_cast<u8>(first), static_cast<u8>(first >> 8)};
    filter.picture_count =
        static_cast<u16>(int_in(f.at("picture_count"), 1, 32, "filter pictures"));
    return filter;
}

disk::LightDisk light_record(const Json& l) {
    disk::LightDisk light;
    light.lamp_on = disk::flag_to_bool_word(l.at("lamp_on").get<bool>() ? 1 : 0);
    light.timer_on = disk::flag_to_bool_word(l.at("timer_on").get<bool>() ? 1 : 0);
    light.lit_hours = static_cast<u16>(int_in(l.at("lit_hours"), 1, 99, "light hours"));
    light.dark_hours = static_cast<u16>(int_in(l.at("dark_hours"), 1, 99, "light hours"));
    // The phase and the speed are fixed for every new light; the source has no say in them.
    light.timer_phase = disk::flag_to_bool_word(1);
    light.speed_tenths = 10;
    return light;
}

// Name and description for any of the four pieces of equipment. `what` only serves to name the
// culprit in an error message.
disk::ItemHeaderDisk equipment_header(const Json& j, Edition edition, const std::string& what) {
    disk::ItemHeaderDisk h;
    h.name = header_name(j.at("name"), edition, what);
    h.description = header_text<512>(j.at("description"), edition, what);
    return h;
}

void add_templates(const Json& t, Edition edition, std::vector<rez::Entry>& out) {
    disk::AquariumHeaderDisk aquarium;
    // The result of from is dereferenced without a test, so the limit given to edition_text must
    // never exceed what the field can hold. The same holds for the other text fields filled this
    // way in this file.
    aquarium.memo =
        *disk::Name256::from(edition_text(t.at("aquarium").at("memo"), edition, 255, "tank memo"));
    out.push_back(record_entry(disk::AquariumHeaderDisk::kType, kTemplateId, aquarium));

    const Json& feeder = t.at("feeder");
    // Each piece of equipment yields two entries under the same id: a header with its texts, then
    // a record with its settings.
    out.push_back(
        record_entry(Four_CC("FdHd"), kTemplateId, equipment_header(feeder, edition, "feeder")));
    disk::FoodTimerDisk timer;
    timer.on = disk::flag_to_bool_word(feeder.at("on").get<bool>() ? 1 : 0);
    // From one minute to seven days (7 * 86400 = 604800 seconds).
    timer.interval =
        static_cast<u32>(int_in(feeder.at("interval_seconds"), 60, 604800, "feeder interval"));
    out.push_back(record_entry(disk::FoodTimerDisk::kType, kTemplateId, timer));

    const Json& filter = t.at("filter");
    out.push_back(
        record_entry(Four_CC("FltH"), kTemplateId, equipment_header(filter, edition, "filter")));
    out.push_back(record_entry(disk::FilterDisk::kType, kTemplateId, filter_record(filter)));

    const Json& heater = t.at("heater");
    out.push_back(
        record_entry(Four_CC("HtrH"), kTemplateId, equipment_header(heater, edition, "heater")));
    // Already packed, with the picture word at the end, hence make_entry.
    out.push_back(make_entry(disk::HeaterDisk::kType, kTemplateId, heater_bytes(heater)));

    const Json& light = t.at("light");
    out.push_back(
        record_entry(Four_CC("LigH"), kTemplateId, equipment_header(light, edition, "light")));
    out.push_back(record_entry(disk::LightDisk::kType, kTemplateId, light_record(light)));
}

// The reference headers of the special accessories ('AcH*' 128-133): accessories whose header
// has the same name and tag are the engine's special objects.
void add_special_references(const Json& t, Edition edition, std::vector<rez::Entry>& out) {
    int expected = 128;
    for (const Json& ref : t.at("special_accessories")) {
        // Passing `expected` as both bounds makes int_in an equality test: the third reference
        // must have id 130, and a gap, a repeat or a swapped pair fails at the first wrong entry.
        const int id =
            int_in(ref.at("id"), expected, expected, "special accessory id (128..133 in order)");
        ++expected;
        const std::string what = "special accessory " + std::to_string(id);
        disk::ItemHeaderDisk h;
        h.name = header_name(ref.at("name"), edition, what);
        h.description = header_text<512>(ref.at("description"), edition, what);
        // The tag must fit in one byte, and it starts at 1 because 0 stands for no tag.
        out.push_back(make_entry(
            Four_CC("AcH*"), id,
            accessory_header_bytes(h, int_in(ref.at("tag"), 1, 255, what + " tag"), what)));
    }
    // Catches a list of the wrong length, which the test in the loop cannot see. Five references
    // leave `expected` at 133; a seventh with id 134 passes the loop but leaves it at 135.
    if (expected != 134) throw ContentError("special accessories: 128..133 are needed");
}

void add_pathogens(const Json& source, Edition edition, std::vector<rez::Entry>& out) {
    int expected = 400;
    for (const Json& p : source.at("pathogens")) {
        // The same equality test as for the special accessories: ids must run on from 400 without
        // gaps.
        const int id = int_in(p.at("id"), expected, expected, "pathogen id (400..407 in order)");
        ++expected;
        const std::string what = "pathogen " + std::to_string(id);
        disk::SicknessDisk info;
        // The only one of the three values that may be negative.
        info.rate = static_cast<i16>(int_in(p.at("worsening"), -1000, 1000, what + " worsening"));
        info.percent = static_cast<i16>(int_in(p.at("strength"), 0, 100, what + " strength"));
        info.spread_chance = static_cast<i16>(int_in(p.at("spread"), 0, 500, what + " spread"));
        out.push_back(record_entry(disk::SicknessDisk::kType, id, info));

        disk::PagedHeaderDisk head;
        head.name = header_name(p.at("name"), edition, what);
        // The scientific name is the same in both kinds of edition text, so it bypasses
        // edition_text and goes straight to the field, limited to its 32 bytes.
        head.second_name = header_name_cp932(cp932_text(p.at("scientific"), 32, what), what);
        head.picture_id = static_cast<i16>(int_in(p.at("picture"), 1001, 32767, what + " picture"));
        const auto pages = header_pages(p.at("pages"), edition, what);
        // header_pages has already limited the number of pages, so the cast cannot lose anything.
        // The count has to be set before the header is packed below, since the pages follow it as
        // a plain run.
        head.page_count = static_cast<i16>(pages.size());
        out.push_back(make_entry(disk::PagedHeaderDisk::kSicknessType, id,
                                 disk::append_header_pages(disk::pack(head), pages)));
    }
    // The difference is the number of pathogens read, so a short list and a ninth entry are both
    // refused.
    if (expected - 400 != 8) throw ContentError("pathogens: exactly eight (400..407) are needed");
}

// The clutch that a gift copies into an aquarium: 'EggI', 'EggH' and its picture 'EGPP' under
// the species code.
void add_gift_clutch(const Json& s, Edition edition, std::vector<rez::Entry>& out) {
    // The species code serves as the id of all three entries and as own_id in the record, which
    // ties them together.
    const int id = s.at("species").get<int>();
    const std::string what = "gift clutch " + std::to_string(id);
    const Json& c = s.at("gift_clutch");
    disk::Egg_Info_Record info;
    // Taken from the species itself and not from the clutch, and without regard to the edition.
    // The clutch's own name, set further down, does follow the edition.
    info.species_name =
        *disk::Name256::from(cp932_text(s.at("name").get<std::string>(), 255, what));
    info.count = static_cast<i16>(int_in(c.at("count"), 1, 100, what + " count"));
    // Laid on 1 September 1997: a clutch lying in the tank, not carried.
    info.laid_time = 2'955'916'800u;
    // Both parents' inherited blocks, from which the young draw their health and traits.
    const Json& p = c.at("parents");
    // The values are matched to the block's fields by position, so their order here must follow
    // the struct. The 0 and the 100 are fixed, and the unhealthy limit comes from the species,
    // while the others come from the clutch's "parents".
    const disk::InheritedBlock parent{
        static_cast<i16>(int_in(p.at("health"), 1, 100, what + " parents' health")),
        0,
        static_cast<i16>(int_in(s.at("unhealthy_limit"), 0, 1000, what + " unhealthy limit")),
        100,
        static_cast<i16>(int_in(p.at("power"), 0, 99, what + " parents' power")),
        static_cast<i16>(int_in(p.at("inertia"), 5, 100, what + " parents' inertia")),
        static_cast<i16>(int_in(p.at("vigour"), 1, 99, what + " parents' vigour")),
        static_cast<i16>(int_in(p.at("courage"), 0, 99, what + " parents' courage"))};
    // One description serves for both, so father and mother are identical and the young inherit
    // the same values from either side.
    info.father_block = parent;
    info.mother_block = parent;
    info.name = *disk::Name34::from(edition_text(c.at("name"), edition, 33, what + " name"));
    info.own_id = static_cast<u32>(id);
    // Here index 0 is horizontal and index 1 vertical, the reverse of the filter's position.
    info.position_h = static_cast<i16>(int_in(c.at("position").at(0), 0, 640, what + " position"));
    info.position_v = static_cast<i16>(int_in(c.at("position").at(1), 0, 480, what + " position"));
    info.depth = static_cast<i16>(int_in(c.at("depth"), 0, 400, what + " depth"));
    out.push_back(record_entry(disk::Egg_Info_Record::kType, id, info));
    disk::Fish_Header_Record head;
    // Copied from the record so that the name in 'EggI' and the one in 'EggH' cannot differ.
    head.name = info.name;
    head.description =
        *disk::Name256::from(edition_text(c.at("memo"), edition, 255, what + " memo"));
    out.push_back(record_entry(disk::Fish_Header_Record::kEggType, id, head));
    const Json& floor = s.at("clutch").at("floor_picture");
    out.push_back(
        make_entry(Four_CC("EGPP"), id,
                   picture_image(clutch_surface(floor.at(0).get<int>(), floor.at(1).get<int>()))));
}

}  // namespace

// Items carry their own number `n`, and the result's index is n - 1. Since a list has no place for
// numbers, every gap must be filled or the later texts would move up.
std::vector<std::string> string_list_items(const Json& source, Edition edition) {
    const int id = int_in(source.at("id"), 1, 32767, "string list id");
    const std::string what = "STR# " + std::to_string(id);
    std::vector<std::string> items;
    for (const Json& item : source.at("items")) {
        // The lower bound is the next free number, so items must be in rising order and a repeated
        // number is an error.
        const int n =
            int_in(item.at("n"), static_cast<int>(items.size()) + 1, 32767, what + " item number");
        // With items 1 and 4 in the source, the list holds one text when 4 is reached; the fill is
        // added twice, as 2 and 3, and the loop stops at size 3. "fill" is read only here, so a
        // source without gaps does not need one.
        while (static_cast<int>(items.size()) + 1 < n) {
            items.push_back(edition_text(source.at("fill"), edition, 255, what + " fill"));
        }
        items.push_back(edition_text(item, edition, 255, what + " item " + std::to_string(n)));
    }
    return items;
}

// Gathers all entries in a fixed order. Any ContentError from a helper passes through and discards
// what was collected.
std::vector<rez::Entry> engine_file_entries(const Content& content, Edition edition) {
    std::vector<rez::Entry> out;
    out.push_back(word_entry(kEngineVersionType, kEngineVersionId, kDataVersion));
    for (const Json& list : content.string_lists) {
        // string_list_items also checks that the list's id lies in 1..32767, so it must run before
        // the unchecked read of the id below.
        const auto bytes = rez::string_list(string_list_items(list, edition));
        if (!bytes) throw ContentError("STR# " + list.at("id").dump() + ": too many items");
        out.push_back(make_entry(kStringListType, list.at("id").get<int>(), *bytes));
    }
    add_templates(content.templates, edition, out);
    add_pathogens(content.pathogens, edition, out);
    add_special_references(content.templates, edition, out);
    for (const Json& species : content.species) {
        // A species may have no swimming zone, in which case it adds nothing here.
        if (auto zone = swim_zone_entry(species)) out.push_back(std::move(*zone));
    }
    add_engine_pictures(content, out);
    append(out, floating_object_entries(content, "engine", edition));
    // The gift species, with the clutch the gift brings.
    for (const Json& species : content.species) {
        // Other species are skipped here, so only the engine's own need a "gift_clutch" in their
        // source.
        if (!is_engine_species(species.at("species").get<int>())) continue;
        append(out, species_family(species, content.fish_recipes, edition));
        add_gift_clutch(species, edition, out);
    }
    // The move table that replaces 'BMV#' 2800 of species-2800 files still marked old ('FiFV' 1).
    std::vector<int> idle_cycle;
    // Each step shows the frame of its own number: 0, 1, 2 and so on up to kIdleFrames - 1.
    for (int f = 0; f < kIdleFrames; ++f) idle_cycle.push_back(f);
    out.push_back(make_entry(Four_CC("BMV*"), 2800, move_table_bytes(idle_cycle)));
    if (edition == Edition::kEnglish) {
        // The English edition copies these foods and medicines into every new aquarium.
        for (const Json& food : content.foods.at("foods")) {
            const int id = food.at("id").get<int>();
            // The ids must match the content sources: a food missing there is left out without an
            // error.
            if (id == 700 || id == 800) append(out, food_family(food, edition));
        }
        for (const Json& drug : content.medicines.at("medicines")) {
            const int id = drug.at("id").get<int>();
            if (id >= 900 && id <= 1200) append(out, drug_family(drug, edition));
        }
    }
    return out;
}

}  // namespace contentgen
