// The text sources of content/: loading the JSON files and turning their texts into stored bytes.
#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace contentgen {

using Json = nlohmann::json;

// A fault in a content source: the file and what is wrong. Thrown inside the generator only.
struct ContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The two editions: Japanese (language value 0, installed) and English (language value 1).
enum class Edition { kJapanese, kEnglish };
constexpr Edition kEditions[] = {Edition::kJapanese, Edition::kEnglish};
// "ja" or "en": the key of the edition's texts in the sources and its folder name.
const char* edition_key(Edition edition);

// Every source of content/, parsed.
struct Content {
    std::vector<Json> string_lists;  // strings/*.json, in file-name order
    std::vector<Json> species;       // species/*.json, in species-code order
    Json pathogens;
    Json templates;
    Json foods;
    Json medicines;
    Json plants;
    Json accessories;
    Json gravel;
    Json fish_types;  // what only the fish generator reads: fish-types/fish-types.json
    std::map<int, Json> fish_recipes;  // pictures/fish/*.json by species code
    Json pathogen_pictures;            // pictures/pathogens.json
    Json pattern_sets;                 // pictures/patterns.json
};

// Loads every source below `dir`; ContentError naming the file on a missing or malformed one.
Content load_content(const std::filesystem::path& dir);

// The edition's text of a {"ja": ..., "en": ...} object as code page 932 bytes, at most
// `max_bytes` long; ContentError naming `what` otherwise.
std::string edition_text(const Json& texts, Edition edition, std::size_t max_bytes,
                         const std::string& what);
// UTF-8 text as code page 932 bytes, at most `max_bytes` long; ContentError naming `what`.
std::string cp932_text(const std::string& utf8, std::size_t max_bytes, const std::string& what);

}  // namespace contentgen
