// Reading recipes: each names its id, its length and form, a peak level and a list of layers.
#include "tools/soundgen/recipes.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tools/rez/rez_lib.h"
#include "tools/soundgen/synth.h"
#include "tools/soundgen/wave_image.h"

using toolbox::Four_CC;

namespace soundgen {

using nlohmann::json;

// Layer fields by their names in the recipe; a field left out keeps its default.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(NoiseParams, at, length, highpass, lowpass, level_db,
                                                attack, release, swell_period, swell_depth)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(BubbleParams, count, at, span, freq_lo, freq_hi,
                                                level_db, spread_db, rise)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(KnockParams, at, modes, click_db, click_lowpass)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ChimeParams, notes, partials, decay)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(GrainParams, count, at, span, band_lo, band_hi,
                                                grain_lo, grain_hi, level_db, spread_db)

namespace {

// Adds one layer; false for an unknown kind.
bool add_layer(Track& track, Random& random, const json& layer) {
    // A layer without a kind, or with one that is not a string, throws here; render_recipes
    // catches that and puts the file name before the message.
    const std::string kind = layer.at("kind").get<std::string>();
    if (kind == "noise") {
        add_noise(track, random, layer.get<NoiseParams>());
    } else if (kind == "bubbles") {
        add_bubbles(track, random, layer.get<BubbleParams>());
    } else if (kind == "knock") {
        add_knock(track, random, layer.get<KnockParams>());
    } else if (kind == "chime") {
        // Chimes take no random numbers, so adding or removing one leaves the numbers drawn by the
        // recipe's other layers as they were.
        add_chime(track, layer.get<ChimeParams>());
    } else if (kind == "grains") {
        add_grains(track, random, layer.get<GrainParams>());
    } else {
        return false;
    }
    return true;
}

// Fills `sound` from one recipe: the format fields are checked first, then the layers are added to
// one track in their listed order, and the finished samples are packed into the wave image. On
// false `sound` may be half filled, and the caller drops it.
bool render(const json& recipe, Sound& sound, std::string& error) {
    const int id = recipe.at("id").get<int>();
    if (id < 128 || id > 32767) {
        error = "id " + std::to_string(id) + " is not a sound id (128-32767)";
        return false;
    }
    // The range test above makes this cast lossless.
    sound.id = static_cast<uint16_t>(id);
    sound.name = recipe.value("name", "");
    sound.loop = recipe.value("loop", false);
    sound.channels = recipe.value("channels", uint16_t{1});
    sound.rate = recipe.value("rate", uint32_t{22050});
    const double seconds = recipe.at("seconds").get<double>();
    // Tested before the track is made, since its size follows from these values.
    if ((sound.channels != 1 && sound.channels != 2) || seconds <= 0 || seconds > 30) {
        error = "channels must be 1 or 2 and seconds within 0-30";
        return false;
    }
    Track track(sound.rate, sound.channels, seconds, sound.loop);
    // Seeded with the sound's id, so a recipe does not depend on which others were rendered before
    // it. The layers share this one generator, so their order in the recipe affects what each one
    // draws.
    Random random(sound.id);
    for (const json& layer : recipe.at("layers")) {
        if (!add_layer(track, random, layer)) {
            error = "unknown layer kind " + layer.at("kind").dump();
            return false;
        }
    }
    sound.samples = finish(track, recipe.at("peak_db").get<double>());
    // Built from the finished samples, so it must come after finish. This image is what
    // write_sound_file stores.
    sound.image = wave_image_16(sound.channels, sound.rate, sound.samples);
    return true;
}

}  // namespace

bool render_recipes(const std::filesystem::path& folder, std::vector<Sound>& sounds,
                    std::string& error) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // A folder that cannot be opened gives an end iterator, so the loop above runs zero times and
    // the reason is found here.
    if (ec) {
        error = folder.string() + ": " + ec.message();
        return false;
    }
    // Directory order is not fixed; sorting makes it predictable which of two recipes with one id
    // is reported as the second.
    std::sort(files.begin(), files.end());
    sounds.clear();
    for (const auto& file : files) {
        Sound sound;
        // Covers malformed JSON as well as missing keys and wrong value types inside render. A
        // recipe file that cannot be opened also ends here, because parsing its empty input fails.
        try {
            std::ifstream in(file);
            if (!render(json::parse(in), sound, error)) {
                error = file.filename().string() + ": " + error;
                return false;
            }
        } catch (const json::exception& e) {
            error = file.filename().string() + ": " + e.what();
            return false;
        }
        // Ids must be unique because write_sound_file stores each sound under the same type with
        // only its id to tell it apart, and the duplicate check of parse_manifest is not passed on
        // that way.
        if (std::any_of(sounds.begin(), sounds.end(),
                        [&](const Sound& s) { return s.id == sound.id; })) {
            error =
                file.filename().string() + ": a second recipe for id " + std::to_string(sound.id);
            return false;
        }
        sounds.push_back(std::move(sound));
    }
    // The sounds were collected by file name; ordering them by id makes the output independent of
    // how the recipe files are called. With unique ids the order is fully determined.
    std::sort(sounds.begin(), sounds.end(),
              [](const Sound& a, const Sound& b) { return a.id < b.id; });
    return true;
}

bool write_sound_file(const std::vector<Sound>& sounds, const std::string& out,
                      std::string& error) {
    std::vector<rez::Entry> entries;
    // The resource name is left empty, so s.name is not stored, and the line is 0 because no
    // manifest is involved.
    for (const Sound& s : sounds) entries.push_back({Four_CC("snd "), s.id, "", s.image, 0});
    return rez::build_file(entries, out, error);
}

}  // namespace soundgen
