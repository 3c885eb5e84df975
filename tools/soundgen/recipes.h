// Sound recipes (content/sounds/*.json) and the sound file made from them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace soundgen {

// One sound made from its recipe.
struct Sound {
    uint16_t id = 0;
    std::string name;
    bool loop = false;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    std::vector<int16_t> samples;  // frames interleaved
    std::vector<uint8_t> image;    // the RIFF WAVE image stored in the sound file
};

// Every recipe of `folder`, rendered, in id order; false with `error` naming the file and the
// problem on the first fault (also for two recipes of one id).
bool render_recipes(const std::filesystem::path& folder, std::vector<Sound>& sounds,
                    std::string& error);

// Writes the sound file: one 'snd ' resource per sound, its id the sound's.
bool write_sound_file(const std::vector<Sound>& sounds, const std::string& out, std::string& error);

}  // namespace soundgen
