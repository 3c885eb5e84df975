// lumarind-soundgen RECIPE_DIR OUT_FILE: synthesises every sound of the recipes into the sound
// file.
#include <iostream>

#include "tools/soundgen/recipes.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: lumarind-soundgen RECIPE_DIR OUT_FILE\n";
        return 2;
    }
    std::vector<soundgen::Sound> sounds;
    std::string error;
    if (!soundgen::render_recipes(argv[1], sounds, error) ||
        !soundgen::write_sound_file(sounds, argv[2], error)) {
        std::cerr << "lumarind-soundgen: " << error << "\n";
        return 1;
    }
    return 0;
}
