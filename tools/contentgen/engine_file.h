// The resources of the engine resource file "lumarind.rez" of one edition.
#pragma once

#include <vector>

#include "tools/contentgen/content_source.h"
#include "tools/rez/rez_lib.h"

namespace contentgen {

constexpr toolbox::Res_Type kEngineVersionType = toolbox::Four_CC("LmVe");
constexpr int kEngineVersionId = 128;
constexpr toolbox::Res_Type kStringListType = toolbox::Four_CC("STR#");

// The version record, every string list, the new-aquarium templates, the pathogens, the swimming
// zones of the species, the pictures the engine takes from its own file, and (English edition)
// the foods and medicines a new aquarium receives.
std::vector<rez::Entry> engine_file_entries(const Content& content, Edition edition);

// The edition's items of one string-list source, numbered from 1 (gaps take the fill text).
std::vector<std::string> string_list_items(const Json& source, Edition edition);

}  // namespace contentgen
