// Loading content/ and converting its texts.
#include "tools/contentgen/content_source.h"

#include <algorithm>
#include <fstream>

#include "platform/cp932.h"

namespace contentgen {

namespace fs = std::filesystem;

namespace {

// Reads the JSON sources below a content folder into one Content value and converts their texts to
// code page 932 bytes. load_content takes whole folders through load_folder and single files
// through load_json, so an unreadable file, malformed JSON or a folder without sources ends the
// load with a ContentError that names the path. Conversion is a separate step: edition_text picks
// the edition's string out of a text object and hands it to cp932_text, which converts it and
// checks its length.
Json load_json(const fs::path& path) {
    std::ifstream in(path);
    if (!in) throw ContentError(path.string() + ": cannot be read");
    try {
        return Json::parse(in);
    } catch (const Json::parse_error& e) {
        throw ContentError(path.string() + ": " + e.what());
    }
}

// Every "*.json" of a folder, in file-name order.
std::vector<Json> load_folder(const fs::path& dir) {
    std::vector<fs::path> paths;
    std::error_code ec;
    // With `ec` given, a folder that cannot be opened yields an empty range instead of a
    // filesystem exception, so it ends in the ContentError below.
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.path().extension() == ".json") paths.push_back(entry.path());
    }
    if (ec || paths.empty()) throw ContentError(dir.string() + ": no sources");
    // Directory iteration has no set order; sorting keeps the result the same from run to run.
    std::sort(paths.begin(), paths.end());
    std::vector<Json> out;
    for (const auto& p : paths) out.push_back(load_json(p));
    return out;
}

}  // namespace

const char* edition_key(Edition edition) {
    return edition == Edition::kJapanese ? "ja" : "en";
}

Content load_content(const fs::path& dir) {
    Content c;
    c.string_lists = load_folder(dir / "strings");
    c.species = load_folder(dir / "species");
    // File-name order is not code order: as text, "10.json" comes before "9.json".
    std::sort(c.species.begin(), c.species.end(), [](const Json& a, const Json& b) {
        return a.at("species").get<int>() < b.at("species").get<int>();
    });
    c.pathogens = load_json(dir / "pathogens" / "pathogens.json");
    c.templates = load_json(dir / "templates" / "templates.json");
    c.foods = load_json(dir / "foods" / "foods.json");
    c.medicines = load_json(dir / "medicines" / "medicines.json");
    c.plants = load_json(dir / "plants" / "plants.json");
    c.accessories = load_json(dir / "accessories" / "accessories.json");
    c.gravel = load_json(dir / "gravel" / "gravel.json");
    c.fish_types = load_json(dir / "fish-types" / "fish-types.json");
    c.pathogen_pictures = load_json(dir / "pictures" / "pathogens.json");
    c.pattern_sets = load_json(dir / "pictures" / "patterns.json");
    for (Json& recipe : load_folder(dir / "pictures" / "fish")) {
        const int species = recipe.at("species").get<int>();
        // If two recipes give the same species code, the one later in file-name order replaces the
        // earlier.
        c.fish_recipes[species] = std::move(recipe);
    }
    return c;
}

std::string cp932_text(const std::string& utf8, std::size_t max_bytes, const std::string& what) {
    const auto bytes = plat::utf8_to_cp932(utf8);
    if (!bytes) throw ContentError(what + ": \"" + utf8 + "\" cannot be written in code page 932");
    // The limit counts converted bytes, not characters: a kanji takes two, so 20 bytes hold ten.
    if (bytes->size() > max_bytes) {
        throw ContentError(what + ": \"" + utf8 + "\" is longer than " + std::to_string(max_bytes) +
                           " bytes");
    }
    return *bytes;
}

std::string edition_text(const Json& texts, Edition edition, std::size_t max_bytes,
                         const std::string& what) {
    const char* key = edition_key(edition);
    if (!texts.is_object() || !texts.contains(key) || !texts.at(key).is_string()) {
        throw ContentError(what + ": no \"" + key + "\" text");
    }
    return cp932_text(texts.at(key).get<std::string>(), max_bytes, what + " (" + key + ")");
}

}  // namespace contentgen
