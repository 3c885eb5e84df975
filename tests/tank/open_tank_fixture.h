// One open tank for the tank layer's tests: a temporary folder with a minimal engine data file
// and a new aquarium file made and opened in it, as the engine does when it registers and the
// user makes a new tank.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/disk/tank_records.h"
#include "toolbox/types.h"

class OpenTankTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The aquarium's file record for the resource file `file` of the tank.
    disk::File_Record record_of(i16 file) const;
    // Closes the tank, clears the world and opens the file again (with its catch-up).
    void reopen();
    // Adds a resource to the current resource file, written at its next update.
    static void add(toolbox::Res_Type type, i16 id, const std::string& name,
                    const std::vector<u8>& data);
    // Removes the tank record `type` of id 400 from the aquarium file.
    static void remove_from_tank(toolbox::Res_Type type);

    std::filesystem::path root_;
    std::string tank_;
    i16 engine_ = -1;
};
