// Test fixture of the data updater: a scratch folder and system root, a small "Updater.rez",
// and old files of versions 1.0 and 1.1 written by a test-only writer from our record layouts.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/file.h"
#include "tests/toolbox/res_fixture.h"
#include "toolbox/types.h"
#include "updater/record_relayout.h"
#include "updater/rez_locator.h"

namespace updater_test {

using restest::Bytes;
using restest::OldEntry;

// A record of `size` bytes whose PString at `at` holds `text`.
Bytes with_pstring(Bytes record, size_t at, std::string_view text);
// The old layout of a record built in the current layout (the inverse of the re-layout).
Bytes to_old_layout(toolbox::Res_Type type, const Bytes& new_record);
// An 8-bit picture (BMP file image) whose every pixel is `value`, 8 x 6.
Bytes picture(u8 value);
// The i16 record of a version.
Bytes version(i16 value);

// Old-layout records of our own layouts.
Bytes old_item_header(std::string_view name, std::string_view description);
Bytes old_fish_record(std::string_view species, std::string_view name);
Bytes old_egg_record(std::string_view species);
Bytes old_fish_header(std::string_view name);
Bytes old_species_header(std::string_view name, int pages);

// One old user file: its entries and whether it is of format 1100 (else 1000).
struct OldFile {
    std::vector<OldEntry> entries;
    bool version2 = true;
};
OldFile old_drug_file();
OldFile old_food_file();
OldFile old_plant_file();
OldFile old_accessory_file();
OldFile old_engine_file();
OldFile old_fish_file(int fish_type = 3200, std::string_view species = "Guppy", int fish = 2);
OldFile old_aquarium_file();

// Writes the fixture's "Updater.rez" at `at` through the resource-file manager (started and
// stopped here): the default preview (unless left out), the light header, fish types 3200, 10000
// and 10200, and item pictures ('ACDP' "Rock" by name, 142 by id).
void write_updater_rez(const std::string& at, bool with_preview = true);

// A machine without CD drives.
class NoCdDrives : public updater::CdDrives {
  public:
    std::vector<std::string> roots() override { return {}; }
    bool has_drive() override { return false; }
};

class UpdaterTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

  public:
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    // Writes the old file and returns its path.
    std::string write_old(const std::string& name, const OldFile& file);
    // A resource of a file (opened for the look and closed again): its data (a picture as its BMP
    // image), and its name when asked; nothing when missing.
    std::optional<Bytes> resource(const std::string& file, toolbox::Res_Type type, int id,
                                  std::string* name = nullptr);
    // The number of resources of a type in a file.
    int count(const std::string& file, toolbox::Res_Type type);
    // Open, Update and Close as the updater program calls them: Update's result (-1: Open failed).
    int convert(const std::string& file);
    // The temporary files ("~LM...tmp") in the test's folder: a work copy, a write-back's file.
    std::vector<std::string> temporary_files() const;

  protected:
    std::string dir_;
    std::string rez_path_;
    std::optional<std::string> saved_root_;
    NoCdDrives no_cd_drives_;
};

}  // namespace updater_test
