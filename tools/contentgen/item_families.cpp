// Foods, medicines, plants, accessories and gravel, and the item files of an edition.
#include "tools/contentgen/item_families.h"

#include <algorithm>
#include <cctype>

#include "model/disk/header_records.h"
#include "model/disk/item_records.h"
#include "tools/contentgen/entries.h"
#include "tools/contentgen/floating_objects.h"
#include "tools/contentgen/picture_codec.h"
#include "tools/contentgen/scenery.h"
#include "tools/contentgen/small_pictures.h"
#include "tools/contentgen/top_views.h"

using toolbox::Four_CC;
using toolbox::Res_Type;

namespace contentgen {

namespace {

// A key's position here is its slot in the drug record's effects, so the order must follow that
// array. drug_family also uses the list to recognise effect names.
constexpr const char* kAmountKeys[disk::kAmountCount] = {
    "oxygen",    "carbon_dioxide", "nitric_acid",  "ammonia", "chlorine", "calcium",
    "magnesium", "protein",        "carbohydrate", "fat",     "vitamin"};
// Bounds an accessory's vertical position and gives the base line on which placed plants stand.
constexpr int kTankHeight = 480;

// The cast keeps the value only while lo and hi themselves fit in 16 signed bits, so callers pass
// no bound above 32767.
i16 word(const Json& v, int lo, int hi, const std::string& what) {
    return static_cast<i16>(int_in(v, lo, hi, what));
}

disk::Bool_Word flag(const Json& v) {
    return disk::flag_to_bool_word(v.get<bool>() ? 1 : 0);
}

// Letters and digits are kept in lower case and each run of other characters becomes a single '-',
// with none at the start: "Neon  Tetra" gives "neon-tetra". The casts to unsigned char are needed
// because the character functions are undefined for negative values.
std::string slug(const std::string& ascii) {
    std::string out;
    for (char c : ascii) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else if (!out.empty() && out.back() != '-')
            out += '-';
    }
    return out;
}

// A name is accepted only if slug leaves it unchanged: "java-fern" passes, "Java Fern" is refused.
// This also keeps dots and slashes out of the path that item_files builds. The empty name equals
// its own slug, so it is tested separately.
std::string file_name(const Json& source, const std::string& ext) {
    const std::string name = source.at("file").get<std::string>();
    if (name.empty() || slug(name) != name)
        throw ContentError("file name \"" + name + "\" must be lower-case words joined by '-'");
    return name + ext;
}

// Builds a whole plant file, marker and version included, so item_files does not pass it through
// item_file. The type record and its header share the plant's code as id, while the placed plants
// count from 128.
std::vector<rez::Entry> plant_file(const Json& p, Edition edition) {
    const int code = int_in(p.at("code"), 128, 32000, "plant type code");
    const std::string what = "plant " + std::to_string(code);
    // The key ties the parts together: it names the type record and its header, and each placed
    // plant refers to its type by it. The limit of 255 bytes matters because Name256::from is
    // dereferenced further down without a test.
    const std::string key = cp932_text(p.at("key").get<std::string>(), 255, what + " key");
    const Json& variants = p.at("variants");
    const int count = static_cast<int>(variants.size());
    if (count < 1 || count > static_cast<int>(disk::kPictureListCapacity))
        throw ContentError(what + ": 1..32 variants");
    const int w = int_in(p.at("size").at(0), 8, 400, what + " width");
    const int h = int_in(p.at("size").at(1), 8, 400, what + " height");

    std::vector<rez::Entry> out;
    out.push_back(marker_entry());
    out.push_back(word_entry(Four_CC("PlVe"), code, kDataVersion));
    disk::PlantTypeDisk type;
    type.oxygen_factor = static_cast<u16>(int_in(p.at("factors").at("oxygen"), 0, 1000, what));
    type.carbon_dioxide_factor =
        static_cast<u16>(int_in(p.at("factors").at("carbon_dioxide"), 0, 1000, what));
    type.nitric_acid_factor =
        static_cast<u16>(int_in(p.at("factors").at("nitric_acid"), 0, 1000, what));
    type.animated = flag(p.at("animated"));
    type.picture_count = static_cast<u16>(count);
    type.type_code = static_cast<u16>(code);
    type.spawning_place = flag(p.at("spawning_place"));
    out.push_back(record_entry(disk::PlantTypeDisk::kType, code, type, key));

    disk::PagedHeaderDisk head;
    head.name = header_name(p.at("name"), edition, what);
    head.second_name =
        header_name_cp932(cp932_text(p.at("scientific").get<std::string>(), 32, what), what);
    head.picture_id = static_cast<i16>(code);
    const auto pages = header_pages(p.at("pages"), edition, what);
    head.page_count = static_cast<i16>(pages.size());
    out.push_back(make_entry(disk::PagedHeaderDisk::kPlantTypeType, code,
                             disk::append_header_pages(disk::pack(head), pages), key));

    for (int j = 0; j < count; ++j) {
        // A variant is a percentage of the full size, rounded down but never below 8 pixels a
        // side: a width of 120 at 75 percent gives 90, while 50 at 10 percent would give 5 and
        // becomes 8.
        const int percent = int_in(variants.at(j), 10, 100, what + " variant");
        const int vw = std::max(8, w * percent / 100), vh = std::max(8, h * percent / 100);
        // Picture ids run on from the type code, one for each variant: code 300 with three
        // variants takes 300, 301 and 302.
        out.push_back(
            make_entry(Four_CC("PLPC"), code + j, picture_image(plant_surface(p, vw, vh))));
        // One placed plant per size variant, standing on the gravel.
        disk::PlantDisk plant;
        plant.type_name = *disk::Name256::from(key);
        // The vertical extent comes before the horizontal one, so the height is third and the
        // width last.
        plant.picture_rect = {0, 0, static_cast<i16>(vh), static_cast<i16>(vw)};
        // Each further variant moves 150 to the right and, below, 50 deeper: variant 2 gets
        // position 360 and depth 250.
        plant.position_h = static_cast<i16>(60 + 150 * j);
        // Subtracting the variant's height puts the lower edge at 440 for every size: a picture
        // 100 high starts at 340.
        plant.position_v = static_cast<i16>(kTankHeight - 40 - vh);
        plant.depth = static_cast<i16>(150 + 50 * j);
        out.push_back(record_entry(disk::PlantDisk::kType, 128 + j, plant));
        disk::PlantHeaderDisk placed;
        placed.name = head.name;
        // The memo repeats the text of the first page, so a plant source needs at least one page.
        placed.memo = header_pstring<256>(p.at("pages").at(0).at("text"), edition, what + " memo");
        out.push_back(record_entry(disk::PlantHeaderDisk::kType, 128 + j, placed));
    }
    // Side view at the code and top view at the next id, both at a fixed size whatever the plant's
    // own size is.
    out.push_back(make_entry(Four_CC("PLDP"), code, picture_image(plant_surface(p, 64, 64))));
    out.push_back(
        make_entry(Four_CC("PLDP"), code + 1, picture_image(plant_top_surface(p, 32, 32))));
    return out;
}

// Like plant_file, this returns a complete file with its own marker and version.
std::vector<rez::Entry> accessory_file(const Json& a, Edition edition) {
    const int id = int_in(a.at("id"), 128, 32000, "accessory id");
    const std::string what = "accessory " + std::to_string(id);
    const int pictures = int_in(a.at("pictures"), 1, 32, what + " pictures");
    const int w = int_in(a.at("size").at(0), 8, 400, what + " width");
    const int h = int_in(a.at("size").at(1), 8, 400, what + " height");

    std::vector<rez::Entry> out;
    out.push_back(marker_entry());
    out.push_back(word_entry(Four_CC("AcVe"), id, kDataVersion));
    disk::AccessoryDisk acc;
    acc.position_h = word(a.at("position").at(0), 0, 640, what + " position");
    acc.position_v = word(a.at("position").at(1), 0, kTankHeight, what + " position");
    acc.depth = static_cast<u16>(int_in(a.at("depth"), 0, 400, what + " depth"));
    acc.animated = flag(a.at("animated"));
    acc.picture_count = static_cast<u16>(pictures);
    acc.spawning_place = flag(a.at("spawning_place"));
    out.push_back(record_entry(disk::AccessoryDisk::kType, id, acc));
    disk::ItemHeaderDisk head;
    head.name = header_name(a.at("name"), edition, what);
    head.description = header_text<512>(a.at("memo"), edition, what + " memo");
    // The special tag may be left out of the source and then counts as 0.
    out.push_back(make_entry(
        Four_CC("AccH"), id,
        accessory_header_bytes(head, int_in(a.value("special_tag", Json(0)), 0, 255, what + " tag"),
                               what)));
    // Drawn and encoded once: the same bytes go under every picture id, so an accessory with id
    // 500 and three pictures has identical entries at 500, 501 and 502.
    const std::vector<u8> picture = picture_image(accessory_surface(a, w, h));
    for (int i = 0; i < pictures; ++i) out.push_back(make_entry(Four_CC("ACPC"), id + i, picture));
    out.push_back(make_entry(Four_CC("ACDP"), id, picture_image(accessory_surface(a, 64, 48))));
    out.push_back(
        make_entry(Four_CC("ACDP"), id + 1, picture_image(accessory_top_surface(a, 32, 24))));
    return out;
}

std::vector<rez::Entry> gravel_file(const Json& g) {
    std::vector<rez::Entry> out;
    out.push_back(marker_entry());
    // The record and both pictures use the same fixed id in every gravel file, so the file name is
    // what tells one gravel from another.
    out.push_back(record_entry(disk::GravelInfoDisk::kType, 4020, gravel_record(g)));
    out.push_back(make_entry(Four_CC("BAPC"), 4020, gravel_picture(g, 640)));
    out.push_back(make_entry(Four_CC("BADP"), 4020, gravel_picture(g, 64)));
    return out;
}

// An item file of one family with its marker and version record.
ItemFile item_file(std::string path, Res_Type version_type, int id,
                   std::vector<rez::Entry> family) {
    // For families that come without a marker and version, as foods and medicines do. Plant,
    // accessory and gravel files add their own marker and must not go through here, or they would
    // hold it twice.
    ItemFile f{std::move(path), {}};
    f.entries.push_back(marker_entry());
    f.entries.push_back(word_entry(version_type, id, kDataVersion));
    append(f.entries, std::move(family));
    return f;
}

}  // namespace

rez::Entry marker_entry() {
    return word_entry(disk::kMarkerType, disk::kMarkerId, disk::kMarkerValue);
}

// Returns the food's own entries only; item_file puts the marker and version in front.
std::vector<rez::Entry> food_family(const Json& f, Edition edition) {
    const int id = int_in(f.at("id"), 128, 32000, "food id");
    const std::string what = "food " + std::to_string(id);
    disk::FoodDisk food;
    food.type_code = word(f.at("type_code"), 1, 10, what + " type code");
    food.stock = word(f.at("stock"), 1, 32767, what + " stock");
    food.portion = word(f.at("portion"), 1, 1000, what + " portion");
    // The source must list at least kNutrientCount values, in the order of the record.
    for (std::size_t i = 0; i < disk::kNutrientCount; ++i) {
        food.composition[i] = word(f.at("composition").at(i), 0, 100, what + " composition");
    }
    food.piece_size = word(f.at("piece_size"), 1, 1000, what + " piece size");
    const int pictures = int_in(f.at("pictures"), 1, 32, what + " pictures");
    food.picture_count = static_cast<u16>(pictures);

    std::vector<rez::Entry> out;
    out.push_back(record_entry(disk::FoodDisk::kType, id, food));
    disk::FoodHeaderDisk head;
    head.header.name = header_name(f.at("name"), edition, what);
    head.header.description = header_text<512>(f.at("memo"), edition, what + " memo");
    head.picture_id = static_cast<i16>(id);
    out.push_back(record_entry(disk::FoodHeaderDisk::kType, id, head));
    // Unlike an accessory's pictures, each piece is drawn separately from its index.
    for (int i = 0; i < pictures; ++i)
        out.push_back(make_entry(Four_CC("FDPC"), id + i, picture_image(food_piece_surface(f, i))));
    out.push_back(make_entry(Four_CC("FDDP"), id, picture_image(food_heap_surface(f, 48, 48))));
    out.push_back(
        word_entry(disk::FoodSinkDisk::kType, id, word(f.at("sink"), 1, 1000, what + " sink")));
    return out;
}

std::vector<rez::Entry> drug_family(const Json& d, Edition edition) {
    const int id = int_in(d.at("id"), 128, 32000, "medicine id");
    const std::string what = "medicine " + std::to_string(id);
    disk::DrugDisk drug;
    drug.kind = word(d.at("kind"), 1, 2, what + " kind");
    drug.stock = word(d.at("stock"), 1, 32767, what + " stock");
    // Pathogen codes 400 to 407 become bits 0 to 7, so cures 400 and 402 give 1 + 4 = 5. A code
    // listed twice sets the same bit again.
    for (const Json& cure : d.at("cures"))
        drug.cure_mask |= static_cast<u16>(1u << (int_in(cure, 400, 407, what + " cure") - 400));
    // Both sides are yes-or-no values, so this refuses a cure without pathogens as well as a
    // medicine of kind 2 that lists some.
    if ((drug.kind == 1) != (drug.cure_mask != 0))
        throw ContentError(what + ": a cure (kind 1) and only a cure lists pathogens");
    const Json& effects = d.at("effects");
    // Unknown names must be caught here, because the loop below looks up only known keys and takes
    // a missing one as 0; a misspelt effect would otherwise vanish silently.
    for (auto it = effects.begin(); it != effects.end(); ++it) {
        if (std::find(std::begin(kAmountKeys), std::end(kAmountKeys), it.key()) ==
            std::end(kAmountKeys)) {
            throw ContentError(what + ": unknown effect \"" + it.key() + "\"");
        }
    }
    for (std::size_t i = 0; i < disk::kAmountCount; ++i)
        drug.effects[i] = disk::real_to_milli(effects.value(kAmountKeys[i], 0.0));
    drug.potency = word(d.at("potency"), 0, 10, what + " potency");
    for (std::size_t i = 0; i < 3; ++i)
        drug.colour[i] = static_cast<u16>(int_in(d.at("colour").at(i), 0, 65535, what + " colour"));

    std::vector<rez::Entry> out;
    out.push_back(record_entry(disk::DrugDisk::kType, id, drug));
    disk::DrugHeaderDisk head;
    head.header.name = header_name(d.at("name"), edition, what);
    head.header.description = header_text<512>(d.at("memo"), edition, what + " memo");
    // The text is limited to 255 bytes before the result of Name256::from is dereferenced.
    head.second_text =
        *disk::Name256::from(edition_text(d.at("second"), edition, 255, what + " second text"));
    head.picture_id = static_cast<i16>(id);
    out.push_back(record_entry(disk::DrugHeaderDisk::kType, id, head));
    // Scales the 16-bit channels to 0..1 for drawing, with full opacity: 65535 becomes 1.
    const Rgba colour{drug.colour[0] / 65535.0, drug.colour[1] / 65535.0, drug.colour[2] / 65535.0,
                      1};
    out.push_back(make_entry(Four_CC("DRDP"), id, picture_image(tablets_surface(colour, 48, 48))));
    return out;
}

disk::GravelInfoDisk gravel_record(const Json& g) {
    disk::GravelInfoDisk info;
    info.height = word(g.at("height"), 1, 200, "gravel height");
    // The height is the upper limit of the band and must be set first: a height of 60 allows bands
    // from 0 to 60.
    info.band = word(g.at("band"), 0, info.height, "gravel band");
    return info;
}

std::vector<u8> gravel_picture(const Json& g, int width) {
    // Called for its check alone, since a picture can be asked for without gravel_record having
    // checked the height.
    int_in(g.at("height"), 1, 200, "gravel height");
    return picture_image(gravel_surface(g, width));
}

std::string species_file_stem(const Json& species) {
    // Room for six digits, the '-' and the closing zero. Shorter codes are padded to four digits,
    // longer ones keep all theirs: 10300 gives "10300-".
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%04d-", species.at("species").get<int>());
    return prefix + slug(species.at("name").get<std::string>());
}

// Files come out family by family in source order. Nothing is caught here, so one bad source ends
// the whole call with its exception and no partial list is returned.
std::vector<ItemFile> item_files(const Content& content, Edition edition) {
    std::vector<ItemFile> files;
    for (const Json& s : content.species) {
        if (is_engine_species(s.at("species").get<int>())) continue;
        ItemFile f{"fish/" + species_file_stem(s) + ".fsh", {}};
        f.entries.push_back(marker_entry());
        append(f.entries, species_family(s, content.fish_recipes, edition));
        append(f.entries, floating_object_entries(content, s.at("species"), edition));
        files.push_back(std::move(f));
    }
    for (const Json& p : content.plants.at("plants"))
        files.push_back({"plants/" + file_name(p, ".plt"), plant_file(p, edition)});
    for (const Json& a : content.accessories.at("accessories")) {
        files.push_back({"accessories/" + file_name(a, ".acc"), accessory_file(a, edition)});
    }
    for (const Json& g : content.gravel.at("gravel"))
        files.push_back({"gravel/" + file_name(g, ".grv"), gravel_file(g)});
    for (const Json& f : content.foods.at("foods")) {
        // The version record takes the same id as the food's own records.
        files.push_back(item_file("foods/" + file_name(f, ".fd"), Four_CC("FdVe"),
                                  f.at("id").get<int>(), food_family(f, edition)));
    }
    for (const Json& d : content.medicines.at("medicines")) {
        files.push_back(item_file("medicines/" + file_name(d, ".med"), Four_CC("DrVe"),
                                  d.at("id").get<int>(), drug_family(d, edition)));
    }
    return files;
}

}  // namespace contentgen
