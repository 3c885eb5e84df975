// Writes the seeds of the libFuzzer targets that no release ships: old data files of versions
// 1.0 and 1.1 with the "Updater.rez" they are converted against, and installations.
//   fuzz_seeds OUT_FOLDER  (writes OUT_FOLDER/corpus-old, OUT_FOLDER/Updater.rez and
//                           OUT_FOLDER/corpus-installation)
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/updater/updater_fixture.h"
#include "tests/upgrade/elf_stamp.h"

namespace {

namespace fs = std::filesystem;
using namespace updater_test;

void write(const fs::path& path, const Bytes& bytes) {
    restest::write_file(path.string(), bytes);
}

}  // namespace

// Returns 2 when the argument count is wrong, before anything is created, and 0 once the last seed
// has been handed to write.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds OUT_FOLDER\n");
        return 2;
    }
    const fs::path out = argv[1];
    // Also makes OUT_FOLDER itself, which the "Updater.rez" written below needs. Folders that
    // already exist are accepted, so a second run can use the same one.
    fs::create_directories(out / "corpus-old");
    fs::create_directories(out / "corpus-installation");
    write_updater_rez((out / "Updater.rez").string());
    // Each name becomes the stem of two seed names, so it must be unique here. "special" is a
    // second fish file, built with arguments of its own.
    const struct {
        const char* name;
        OldFile file;
    } old_files[] = {{"drug", old_drug_file()},         {"food", old_food_file()},
                     {"plant", old_plant_file()},       {"accessory", old_accessory_file()},
                     {"engine", old_engine_file()},     {"fish", old_fish_file()},
                     {"aquarium", old_aquarium_file()}, {"special", old_fish_file(10000, "X", 3)}};
    for (const auto& [name, file] : old_files) {
        // The same entries go out in both layouts: "drug" gives drug-1000 with version2 false,
        // then drug-1100 with it true.
        for (const bool version2 : {false, true}) {
            write(out / "corpus-old" / (std::string(name) + (version2 ? "-1100" : "-1000")),
                  restest::old_format_image(file.entries, version2));
        }
    }
    const struct {
        const char* name;
        const char* ini;
        plat::FileVersion stamp;
    } installations[] = {
        {"path-list", "", {1, 7, 0, 0}},
        {"old-kind", "[application]\nversion=win30\n", {1, 5, 0, 0}},
        {"win31", "[application]\nversion=win31\n[lumarind.exe]\npath=FAIL\n", {1, 50, 70, 0}},
    };
    for (const auto& i : installations) {
        // The length stops before the literal's terminator, so the bytes hold the text alone.
        Bytes bytes(i.ini, i.ini + std::char_traits<char>::length(i.ini));
        // This single zero divides the settings text from the ELF image. An ini text with a zero
        // inside would be cut short there.
        bytes.push_back(0);
        const auto elf = upgrade_test::elf_with_version(i.stamp);
        bytes.insert(bytes.end(), elf.begin(), elf.end());
        write(out / "corpus-installation" / i.name, bytes);
    }
    std::printf("seeds written to %s\n", out.c_str());
    return 0;
}
