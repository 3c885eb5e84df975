// Writing the generated files through the resource manager.
#include "tools/contentgen/generator.h"

#include <algorithm>

#include "platform/file.h"
#include "toolbox/memory.h"
#include "toolbox/res/res_file.h"
#include "tools/contentgen/app_icon.h"
#include "tools/contentgen/content_source.h"
#include "tools/contentgen/cursor_pictures.h"
#include "tools/contentgen/engine_file.h"
#include "tools/contentgen/fish_sprites.h"
#include "tools/contentgen/fish_type_files.h"
#include "tools/contentgen/growth_stage_files.h"
#include "tools/contentgen/item_families.h"
#include "tools/contentgen/parallel.h"
#include "tools/contentgen/pattern_files.h"
#include "tools/contentgen/picture_codec.h"
#include "tools/contentgen/program_pictures.h"
#include "tools/contentgen/scenery.h"
#include "tools/contentgen/updater_file.h"

using toolbox::Close_Res_Manager;
using toolbox::Destroy_Memory_Pool;
using toolbox::Init_Res_Manager;

namespace contentgen {

namespace fs = std::filesystem;

namespace {

void write_file(const std::vector<rez::Entry>& entries, const fs::path& path) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::string error;
    if (!rez::build_file(entries, path.string(), error))
        throw ContentError(path.string() + ": " + error);
}

// A plain file written whole or not at all: a temporary file replaces the target.
void write_plain_file(const std::vector<u8>& bytes, const fs::path& path) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    const auto target = plat::replace_target(path.string());
    const std::string temp = target ? *target + ".part" : std::string();
    auto file = target ? plat::create_temp(temp, *target) : std::nullopt;
    if (!file || !file->write_at(0, bytes) ||
        plat::commit_replace(*file, temp, *target) != plat::FileError::None) {
        if (target) plat::remove_file(temp);
        throw ContentError(path.string() + ": cannot be written");
    }
}

// Drawing the fish takes much of the generator's time. The sprites of the species and of the
// pattern sets are drawn up front, the largest first, several at a time; the files made afterwards
// find them drawn.
void draw_all_sprites(const Content& content) {
    std::vector<SpriteJob> jobs;
    for (std::vector<SpriteJob> listed :
         {species_sprite_jobs(content), pattern_sprite_jobs(content)})
        for (SpriteJob& job : listed) {
            const bool twice = std::any_of(jobs.begin(), jobs.end(), [&](const SpriteJob& s) {
                return s.width == job.width && s.height == job.height &&
                       s.swim_angle == job.swim_angle && s.recipe == job.recipe;
            });
            if (!twice) jobs.push_back(std::move(job));
        }
    std::stable_sort(jobs.begin(), jobs.end(), [](const SpriteJob& a, const SpriteJob& b) {
        return sprite_cost(a) > sprite_cost(b);
    });
    run_in_parallel(jobs.size(), [&](std::size_t i) { draw_sprites(jobs[i]); });
}

}  // namespace

std::vector<u8> backdrop_image(const std::string& kind) {
    return picture_image(backdrop_surface(kind, kBackdropWidth, kBackdropHeight));
}

ManagerSession::ManagerSession() {
    Init_Res_Manager();
}

ManagerSession::~ManagerSession() {
    Close_Res_Manager();
    Destroy_Memory_Pool();
}

fs::path edition_folder(const fs::path& out_dir, Edition edition) {
    return edition == Edition::kJapanese ? out_dir : out_dir / kEnglishFolder;
}

bool generate(const fs::path& content_dir, const fs::path& out_dir, std::string& error) {
    ManagerSession session;
    try {
        const Content content = load_content(content_dir);
        draw_all_sprites(content);
        for (Edition edition : kEditions) {
            const fs::path dir = edition_folder(out_dir, edition);
            const auto engine_entries = engine_file_entries(content, edition);
            write_file(engine_entries, dir / "lumarind.rez");
            const auto items = item_files(content, edition);
            for (const ItemFile& item : items) {
                // The fish files are the fish generator's, made from the fish-type files below
                // (the build runs it after this program); their species go to the updater.
                if (item.path.rfind(kFishItemFolder, 0) == 0) continue;
                write_file(item.entries, dir / kItemFolder / item.path);
            }
            write_file(updater_file_entries(engine_entries, items), dir / kUpdaterFileName);
            for (const ItemFile& type : fish_type_files(content, edition))
                write_file(type.entries, dir / kFishTypeFolder / type.path);
        }
        // The pattern files lie beside the engine, the same for both editions.
        for (const ItemFile& file : pattern_files(content))
            write_file(file.entries, out_dir / file.path);
        for (const ItemFile& file : growth_stage_files(content))
            write_file(file.entries, out_dir / file.path);
        for (const char* kind : kBackdrops)
            write_plain_file(backdrop_image(kind),
                             out_dir / kBackdropFolder / (std::string(kind) + ".bmp"));
        write_app_icons(content, out_dir);
        write_program_pictures(content, out_dir);
        write_cursor_pictures(out_dir);
        // The global data file the installation puts into the system's folder: empty, the
        // engine fills it.
        write_file({}, out_dir / "lumarind.bin");
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

}  // namespace contentgen
