// Building the fish-type files from the species sources and content/fish-types.
#include "tools/contentgen/fish_type_files.h"

#include "fishgen/genes.h"
#include "tools/contentgen/entries.h"
#include "tools/contentgen/floating_objects.h"

using toolbox::Four_CC;

namespace contentgen {

namespace {

constexpr std::size_t kNameBytes = 32;
constexpr std::size_t kMaxNames = 100;

// Linear search by species number. The result refers into `content`, so it holds only as long as
// `content` does; a number without a source throws instead of returning null.
const Json& species_source(const Content& content, int id) {
    for (const Json& s : content.species) {
        if (s.at("species").get<int>() == id) return s;
    }
    throw ContentError("fish-types: species " + std::to_string(id) + " has no species source");
}

// Layout: a 16-bit count, low byte first, then each name as a length byte and its CP932 bytes
// without a terminator. Three names begin 03 00.
std::vector<u8> string_list(const Json& names, Edition edition, const std::string& what) {
    const Json& list = names.at(edition_key(edition));
    if (list.empty() || list.size() > kMaxNames) throw ContentError(what + ": 1..100 names");
    std::vector<u8> out;
    out.push_back(static_cast<u8>(list.size()));
    out.push_back(static_cast<u8>(list.size() >> 8));
    for (const Json& n : list) {
        const std::string text = cp932_text(n.get<std::string>(), kNameBytes, what);
        out.push_back(static_cast<u8>(text.size()));
        out.insert(out.end(), text.begin(), text.end());
    }
    return out;
}

// Each word goes out low byte first: 300 (0x012C) becomes 2C 01.
std::vector<u8> words_bytes(const std::vector<i16>& words) {
    std::vector<u8> out;
    for (i16 w : words) {
        out.push_back(static_cast<u8>(w));
        out.push_back(static_cast<u8>(static_cast<u16>(w) >> 8));
    }
    return out;
}

// Five pairs make ten words, so 20 bytes, with each maximum ahead of its minimum.
std::vector<u8> trait_ranges(const Json& traits, const std::string& what) {
    if (traits.size() != 5) throw ContentError(what + ": five trait ranges [maximum, minimum]");
    std::vector<i16> words;
    for (const Json& pair : traits) {
        const int maximum = int_in(pair.at(0), 0, 32767, what + " trait maximum");
        words.push_back(static_cast<i16>(maximum));
        // The pair's own maximum is the upper bound here: [50, 40] is within range, while in [40,
        // 50] the 50 lies outside 0..40.
        words.push_back(static_cast<i16>(int_in(pair.at(1), 0, maximum, what + " trait minimum")));
    }
    return words_bytes(words);
}

// Flattens the JSON lists into one run of words. No list length or name is written, so the order
// of the `add` calls is the layout, and each group's single weight follows its three locus lists.
std::vector<u8> gene_weights(const Json& g, const std::string& what) {
    std::vector<i16> w;
    auto add = [&](const Json& list) {
        for (const Json& v : list) w.push_back(static_cast<i16>(int_in(v, 0, 32767, what)));
    };
    add(g.at("body"));
    add(g.at("pattern_flag"));
    add(g.at("locus2_mean"));
    add(g.at("pattern_kind"));
    for (const Json& group : g.at("groups")) {
        add(group.at("locus4_mean"));
        add(group.at("locus5_mean"));
        add(group.at("locus6_mean"));
        w.push_back(static_cast<i16>(int_in(group.at("weight"), 0, 32767, what)));
    }
    std::vector<u8> bytes = words_bytes(w);
    // The generator's own reader is tried on the finished bytes, so a table it refuses stops the
    // build here and not when the fish are made.
    if (w.size() != fishgen::kGeneWeightCount || !fishgen::Read_Gene_Weights(bytes))
        throw ContentError(what + ": gene weights the generator cannot draw from");
    return bytes;
}

// The file of one entry `t` of content/fish-types/fish-types.json.
ItemFile file_of(const Content& content, const Json& t, Edition edition) {
    const Json& names = content.fish_types.at("names");
    const int id = t.at("species").get<int>();
    const std::string what = "fish-types species " + std::to_string(id);
    const Json& species = species_source(content, id);
    ItemFile f{species_file_stem(species) + ".fty",
               species_family(species, content.fish_recipes, edition)};
    // The species is passed as its JSON value because owners are compared as JSON; a species that
    // owns no floating object adds nothing.
    append(f.entries, floating_object_entries(content, t.at("species"), edition));
    std::string place = edition_text(t.at("birth_place"), edition, 255, what + " birth place");
    // The length takes a single byte, hence the limit of 255 given for the text above.
    std::vector<u8> place_bytes{static_cast<u8>(place.size())};
    place_bytes.insert(place_bytes.end(), place.begin(), place.end());
    f.entries.push_back(make_entry(Four_CC("STR "), id, place_bytes));
    f.entries.push_back(make_entry(Four_CC("FTRg"), id, trait_ranges(t.at("traits"), what)));
    // The name lists come from the top of fish-types.json, not from `t`, so all species of an
    // edition carry the same ones. Male names take the species number and female names the next:
    // 3200 and 3201.
    f.entries.push_back(
        make_entry(Four_CC("STR#"), id, string_list(names.at("male"), edition, what)));
    f.entries.push_back(
        make_entry(Four_CC("STR#"), id + 1, string_list(names.at("female"), edition, what)));
    // Weights are optional except for the two species tested below. Their entry has a fixed id,
    // unlike the others here, which are numbered from the species.
    if (t.contains("genes")) {
        f.entries.push_back(make_entry(fishgen::kGeneWeightsType, fishgen::kGeneWeightsId,
                                       gene_weights(t.at("genes"), what + " genes")));
    } else if (id == 3200 || id == 3600) {
        throw ContentError(what + ": the patterned species need gene weights");
    }
    return f;
}

}  // namespace

// Files keep the order of the JSON list; an entry that throws ends the whole call.
std::vector<ItemFile> fish_type_files(const Content& content, Edition edition) {
    std::vector<ItemFile> files;
    for (const Json& t : content.fish_types.at("species"))
        files.push_back(file_of(content, t, edition));
    return files;
}

// Builds only the first matching entry, so a fault in another species' entry does not surface
// here.
std::optional<ItemFile> fish_type_file(const Content& content, int species, Edition edition) {
    for (const Json& t : content.fish_types.at("species")) {
        if (t.at("species").get<int>() == species) return file_of(content, t, edition);
    }
    return std::nullopt;
}

}  // namespace contentgen
