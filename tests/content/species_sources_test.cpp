// Checks the species sources in content/species: schema, ranges the on-disk records can hold, and
// that every species lives well in fresh tap water.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp932.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kSpeciesDir = fs::path(LUMARIND_CONTENT_DIR) / "species";

struct TapValue {
    // The key of the row in a species' "tolerance" object; the names must match exactly.
    const char* row;
    double value;
};
// Fresh tap water as a new aquarium gets it, per litre.
constexpr TapValue kTapWater[] = {
    {"temperature", 26.0}, {"ph", 7.0},      {"gh", 4.0},       {"carbon_dioxide", 15.0},
    {"nitric_acid", 0.0},  {"ammonia", 0.0}, {"chlorine", 1.1}, {"mineral", 52.0},
};
constexpr double kOldTypeMineralLimit = 999.0;
constexpr int kFoodTypes = 10;
// Both ends belong to the range, so there are eight ids, and a "susceptible" list at its limit of
// eight can name each of them once.
constexpr int kFirstPathogen = 400;
constexpr int kLastPathogen = 407;
// The keys a "water_effect" entry may use. A misspelt key in a source fails the test instead of
// passing unnoticed.
const std::set<std::string> kEffectKeys = {
    "oxygen",    "carbon_dioxide", "nitric_acid",  "ammonia", "chlorine", "calcium",
    "magnesium", "protein",        "carbohydrate", "fat",     "vitamin"};

struct SpeciesFile {
    fs::path path;
    json doc;
};

std::vector<SpeciesFile> species_files() {
    std::vector<SpeciesFile> files;
    for (const auto& entry : fs::directory_iterator(kSpeciesDir)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // With exceptions turned off, text that does not parse becomes a discarded value, so the
        // first test can name the bad file. An empty file ends up the same way.
        files.push_back({entry.path(), json::parse(text.str(), nullptr, false)});
    }
    return files;
}

// Measures bytes, not characters: a kanji takes two bytes in this encoding, so a limit of 32 holds
// 16 of them. When the conversion gives nothing, the result is SIZE_MAX, which is over every limit
// and makes the caller's check fail.
size_t cp932_size(const json& text) {
    const auto bytes = plat::utf8_to_cp932(text.get<std::string>());
    return bytes ? bytes->size() : SIZE_MAX;
}

// The type is tested first because get<double>() throws on a string or null; such a value simply
// counts as not positive.
bool is_positive_number(const json& value) {
    return value.is_number() && value.get<double>() > 0;
}

TEST(SpeciesSources, EveryOrdinarySpeciesHasOneSource) {
    std::set<int> codes;
    for (const auto& file : species_files()) {
        ASSERT_FALSE(file.doc.is_discarded()) << file.path;
        const int code = file.doc.value("species", 0);
        EXPECT_TRUE(codes.insert(code).second) << "species " << code << " has two sources";
        char prefix[24];
        // Code 200 gives "species-00200-". Only the start of the file name is compared, so the
        // rest is free. The buffer has room for the longest int as well.
        std::snprintf(prefix, sizeof prefix, "species-%05d-", code);
        EXPECT_EQ(file.path.filename().string().rfind(prefix, 0), 0u) << file.path.filename();
    }
    // The required codes are 200, 400 and so on up to 3600, eighteen in all. Sources with other
    // codes are allowed as long as no code repeats.
    for (int code = 200; code <= 3600; code += 200) {
        EXPECT_TRUE(codes.count(code)) << "no source for species " << code;
    }
}

TEST(SpeciesSources, RecordsFitTheirFieldsAndRanges) {
    for (const auto& [path, doc] : species_files()) {
        SCOPED_TRACE(path.filename().string());
        ASSERT_TRUE(doc.is_object());
        const std::string name = doc.value("name", "");
        EXPECT_FALSE(name.empty());
        EXPECT_LE(name.size(), 255u);
        for (const char* language : {"ja", "en"}) {
            EXPECT_LE(cp932_size(doc["display"][language]), 32u) << "display " << language;
            EXPECT_LE(cp932_size(doc["habitat"][language]), 255u) << "habitat " << language;
        }

        const json& breeding = doc["breeding"];
        // The defaults given to value() lie outside the accepted range here, so a field left out
        // fails like a wrong one.
        EXPECT_GT(breeding.value("births_per_year", 0), 0);
        EXPECT_GT(breeding.value("egg_out_minutes", 0), 0);
        const int living = breeding.value("living_chance_percent", -1);
        EXPECT_TRUE(living > 0 && living <= 100) << "living chance " << living;
        const int baby_type = breeding.value("baby_type", 0);
        EXPECT_TRUE(baby_type == 1 || baby_type == 2);

        const json& growth = doc["growth"];
        const long life = growth.value("life_span_minutes", 0L);
        EXPECT_GT(life, 0);
        // Old age is taken to begin at eight tenths of the life span. Multiplying first keeps the
        // whole-number result exact where it can be: a span of 288000 minutes gives 230400, and
        // the adult start must be below that.
        EXPECT_LT(growth.value("adult_start_minutes", 0L), life * 8 / 10)
            << "a fish must be grown before old age begins";
        // The breeding age is in days and the life span in minutes, hence 1440: an age of 100 days
        // is 144000 minutes.
        EXPECT_LT(breeding.value("breed_age_days", 0L) * 1440, life) << "must breed before it dies";
        for (const char* shrink : {"baby_shrink_v", "baby_shrink_h"}) {
            const int percent = growth.value(shrink, 0);
            EXPECT_TRUE(percent > 0 && percent <= 100) << shrink;
        }

        const json& swim = doc["swim"];
        EXPECT_TRUE(is_positive_number(swim["angle_degrees"]));
        // The two factors are read by index below, so a wrong length must end the test first. They
        // stand lowest first and may be equal.
        ASSERT_EQ(swim["speed_factor"].size(), 2u);
        EXPECT_TRUE(is_positive_number(swim["speed_factor"][0]));
        EXPECT_LE(swim["speed_factor"][0].get<double>(), swim["speed_factor"][1].get<double>());
        for (const char* area : {"baby_area", "adult_area"}) {
            ASSERT_EQ(swim[area].size(), 3u) << area;
            // Single weights may be zero, but not all three: 0, 0, 1 passes and 0, 0, 0 fails.
            int sum = 0;
            for (const auto& weight : swim[area]) {
                EXPECT_GE(weight.get<int>(), 0) << area;
                sum += weight.get<int>();
            }
            EXPECT_GT(sum, 0) << area;
        }

        const json& foods = doc["preferred_foods"];
        EXPECT_TRUE(!foods.empty() && foods.size() <= 30) << "room for the codes the engine adds";
        for (const auto& food : foods) {
            EXPECT_TRUE(food.get<int>() >= 1 && food.get<int>() <= kFoodTypes) << food;
        }
        const json& sick = doc["susceptible"];
        EXPECT_LE(sick.size(), 8u);
        for (const auto& id : sick) {
            EXPECT_TRUE(id.get<int>() >= kFirstPathogen && id.get<int>() <= kLastPathogen) << id;
        }

        const json& clutch = doc["clutch"];
        // Together the three checks demand 1 <= min <= max <= 256.
        EXPECT_GE(clutch.value("min", 0), 1);
        EXPECT_LE(clutch.value("min", 0), clutch.value("max", 0));
        EXPECT_LE(clutch.value("max", 0), 256) << "the egg count is bounded by the fish table";

        const json& stages = doc["egg_stage_days"];
        EXPECT_LE(stages.size(), 10u);
        // Starting from 0 makes the first stage begin on day 1 or later, and each later one must
        // be strictly greater: 2, 5 passes, 2, 2 does not. An empty list passes.
        int previous = 0;
        for (const auto& day : stages) {
            EXPECT_GT(day.get<int>(), previous) << "egg stages must rise";
            previous = day.get<int>();
        }

        for (const char* state : {"living", "dead"}) {
            for (const auto& [key, value] : doc["water_effect"][state].items()) {
                EXPECT_TRUE(kEffectKeys.count(key)) << state << " effect " << key;
                EXPECT_TRUE(value.is_number()) << state << " effect " << key;
            }
        }
    }
}

TEST(SpeciesSources, FreshTapWaterIsIdealForEverySpecies) {
    for (const auto& [path, doc] : species_files()) {
        SCOPED_TRACE(path.filename().string());
        const json& tolerance = doc["tolerance"];
        // Equal size here and the presence of each row below together mean that the source has
        // exactly these rows, with no extra or misspelt one.
        ASSERT_EQ(tolerance.size(), std::size(kTapWater));
        for (const auto& [row_name, tap] : kTapWater) {
            SCOPED_TRACE(row_name);
            ASSERT_TRUE(tolerance.contains(row_name));
            const json& row = tolerance[row_name];
            const double ideal_min = row["ideal"][0].get<double>();
            const double ideal_max = row["ideal"][1].get<double>();
            const double live_min = row["live"][0].get<double>();
            const double live_max = row["live"][1].get<double>();
            EXPECT_LE(live_min, ideal_min);
            EXPECT_LE(ideal_min, ideal_max);
            // The lower bounds may coincide but the upper ones may not: with a live maximum of
            // 7.5, an ideal maximum of 7.5 would name a value the fish cannot live at.
            EXPECT_LT(ideal_max, live_max) << "the live range excludes its maximum";
            EXPECT_TRUE(ideal_min <= tap && tap <= ideal_max)
                << "tap water " << tap << " outside [" << ideal_min << ", " << ideal_max << "]";
            // The upper limit is the largest signed 16-bit number. A missing rate reads as 0 and
            // fails.
            const int rate = row.value("rate", 0);
            EXPECT_TRUE(rate >= 1 && rate <= 32767) << "rate " << rate;
        }
        // Asked of every species, not only those in the message. As the live maximum must be above
        // the ideal one, it has to exceed 999 too.
        EXPECT_GE(tolerance["mineral"]["ideal"][1].get<double>(), kOldTypeMineralLimit)
            << "below this the engine replaces the rows of species 200-1200";
    }
}

}  // namespace
