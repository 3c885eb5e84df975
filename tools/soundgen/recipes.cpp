// Reading recipes: each names its id, its length and form, a peak level and a list of layers.
#include "tools/soundgen/recipes.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tools/rez/rez_lib.h"
#include "tools/soundgen/synth.h"
#include "tools/soundgen/wave_image.h"

namespace soundgen {

namespace {

using nlohmann::json;

std::vector<std::vector<double>> rows(const json& layer, const char* key) {
    return layer.value(key, std::vector<std::vector<double>>{});
}

// Adds one layer; false for an unknown kind.
bool add_layer(Track& track, Random& random, const json& layer) {
    const std::string kind = layer.at("kind").get<std::string>();
    if (kind == "noise") {
        NoiseSpec s;
        s.at = layer.value("at", s.at);
        s.length = layer.value("length", s.length);
        s.highpass = layer.value("highpass", s.highpass);
        s.lowpass = layer.value("lowpass", s.lowpass);
        s.level_db = layer.value("level_db", s.level_db);
        s.attack = layer.value("attack", s.attack);
        s.release = layer.value("release", s.release);
        s.swell_period = layer.value("swell_period", s.swell_period);
        s.swell_depth = layer.value("swell_depth", s.swell_depth);
        add_noise(track, random, s);
    } else if (kind == "bubbles") {
        BubbleSpec s;
        s.count = layer.value("count", s.count);
        s.at = layer.value("at", s.at);
        s.span = layer.value("span", s.span);
        s.freq_lo = layer.value("freq_lo", s.freq_lo);
        s.freq_hi = layer.value("freq_hi", s.freq_hi);
        s.level_db = layer.value("level_db", s.level_db);
        s.spread_db = layer.value("spread_db", s.spread_db);
        s.rise = layer.value("rise", s.rise);
        add_bubbles(track, random, s);
    } else if (kind == "knock") {
        KnockSpec s;
        s.at = layer.value("at", s.at);
        s.modes = rows(layer, "modes");
        s.click_db = layer.value("click_db", s.click_db);
        s.click_lowpass = layer.value("click_lowpass", s.click_lowpass);
        add_knock(track, random, s);
    } else if (kind == "chime") {
        ChimeSpec s;
        s.notes = rows(layer, "notes");
        if (layer.contains("partials")) s.partials = rows(layer, "partials");
        s.decay = layer.value("decay", s.decay);
        add_chime(track, s);
    } else if (kind == "grains") {
        GrainSpec s;
        s.count = layer.value("count", s.count);
        s.at = layer.value("at", s.at);
        s.span = layer.value("span", s.span);
        s.band_lo = layer.value("band_lo", s.band_lo);
        s.band_hi = layer.value("band_hi", s.band_hi);
        s.grain_lo = layer.value("grain_lo", s.grain_lo);
        s.grain_hi = layer.value("grain_hi", s.grain_hi);
        s.level_db = layer.value("level_db", s.level_db);
        s.spread_db = layer.value("spread_db", s.spread_db);
        add_grains(track, random, s);
    } else {
        return false;
    }
    return true;
}

bool render(const json& recipe, Sound& sound, std::string& error) {
    const int id = recipe.at("id").get<int>();
    if (id < 128 || id > 32767) {
        error = "id " + std::to_string(id) + " is not a sound id (128-32767)";
        return false;
    }
    sound.id = static_cast<uint16_t>(id);
    sound.name = recipe.value("name", "");
    sound.loop = recipe.value("loop", false);
    sound.channels = recipe.value("channels", uint16_t{1});
    sound.rate = recipe.value("rate", uint32_t{22050});
    const double seconds = recipe.at("seconds").get<double>();
    if ((sound.channels != 1 && sound.channels != 2) || seconds <= 0 || seconds > 30) {
        error = "channels must be 1 or 2 and seconds within 0-30";
        return false;
    }
    Track track(sound.rate, sound.channels, seconds, sound.loop);
    Random random(sound.id);
    for (const json& layer : recipe.at("layers")) {
        if (!add_layer(track, random, layer)) {
            error = "unknown layer kind " + layer.at("kind").dump();
            return false;
        }
    }
    sound.samples = finish(track, recipe.at("peak_db").get<double>());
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
    if (ec) {
        error = folder.string() + ": " + ec.message();
        return false;
    }
    std::sort(files.begin(), files.end());
    sounds.clear();
    for (const auto& file : files) {
        Sound sound;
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
        if (std::any_of(sounds.begin(), sounds.end(),
                        [&](const Sound& s) { return s.id == sound.id; })) {
            error =
                file.filename().string() + ": a second recipe for id " + std::to_string(sound.id);
            return false;
        }
        sounds.push_back(std::move(sound));
    }
    std::sort(sounds.begin(), sounds.end(),
              [](const Sound& a, const Sound& b) { return a.id < b.id; });
    return true;
}

bool write_sound_file(const std::vector<Sound>& sounds, const std::string& out,
                      std::string& error) {
    std::vector<rez::Entry> entries;
    for (const Sound& s : sounds) entries.push_back({Four_CC("snd "), s.id, "", s.image, 0});
    return rez::build_file(entries, out, error);
}

}  // namespace soundgen
