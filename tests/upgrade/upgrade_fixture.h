// A temporary system root with an installation (engine and program folders) and a new release.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_version.h"

namespace upgrade_test {

namespace fs = std::filesystem;

class InstallationTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Records `folders` as the user's "Path" list (creating the key).
    void set_path_list(const std::string& folders);
    void set_installed_version(uint32_t version);
    std::optional<uint32_t> installed_version() const;
    // Writes the old settings file "lumarind.ini" of the Windows folder.
    void write_old_settings(const std::string& text);

    // Puts the engine library and the program into their folders (stamped 1.5.0.0) and records
    // both folders in the "Path" list.
    void install_old_release();
    // Every file of the install table in the source folder: program files stamped `version`, data
    // files with `size` bytes of `fill`.
    void write_new_release(const plat::FileVersion& version, size_t size = 64, uint8_t fill = 'N');

    static std::vector<uint8_t> contents(const fs::path& path);
    static void write_file(const fs::path& path, const std::vector<uint8_t>& bytes);
    // Names of the files in a folder.
    static std::vector<std::string> names_in(const fs::path& folder);

    fs::path root_, engine_, program_, source_;

  private:
    std::optional<std::string> saved_root_;
};

}  // namespace upgrade_test
