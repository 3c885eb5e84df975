// The resource families of items: species, foods, medicines, plants, accessories and gravel.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/disk/tank_records.h"
#include "tools/contentgen/content_source.h"
#include "tools/rez/rez_lib.h"

namespace contentgen {

inline void append(std::vector<rez::Entry>& to, std::vector<rez::Entry> more) {
    for (auto& e : more) to.push_back(std::move(e));
}

// One item file to write: its path below the edition's item folder and its resources.
struct ItemFile {
    std::string path;
    std::vector<rez::Entry> entries;
};

// The marker every item file holds ('LMCh' 128).
rez::Entry marker_entry();

// The special creatures' codes (10000 and above).
bool is_special_species(int code);
// Species that come with the engine's file (the gifts 10300 and 11200), not as fish files.
bool is_engine_species(int code);

// A species' 'FsT3', or nothing for a species without a swimming zone (the engine's built-in
// zones of some species must not be overridden by an empty record).
std::optional<rez::Entry> swim_zone_entry(const Json& species);
// The file name of a species' files without extension: "0200-neon-tetra".
std::string species_file_stem(const Json& species);
// The whole family of a species: records, sprites (drawn from its recipe), move tables and
// pictures.
std::vector<rez::Entry> species_family(const Json& species, const std::map<int, Json>& recipes,
                                       Edition edition);
// The clutch picture of a species ('EGPC' at the species id).
std::vector<u8> egg_picture(const Json& species);

std::vector<rez::Entry> food_family(const Json& food, Edition edition);
std::vector<rez::Entry> drug_family(const Json& drug, Edition edition);

// The gravel record and pictures of a gravel source ('Grvl', 'BAPC' strip, 'BADP' top view).
disk::GravelInfoDisk gravel_record(const Json& gravel);
std::vector<u8> gravel_picture(const Json& gravel, int width);

// Every item file of the edition: fish, plants, accessories, gravel, foods and medicines.
std::vector<ItemFile> item_files(const Content& content, Edition edition);

}  // namespace contentgen
