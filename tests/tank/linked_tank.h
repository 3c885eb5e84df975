// A tank of two linked fish and two clutches, written into the aquarium file and loaded: Ann
// (500) carries clutch 600 by Bob (501); clutch 601 was laid earlier and lies in the tank. Every
// fish and clutch has its header, named "item <id>".
#pragma once

#include <optional>
#include <string>

#include "model/disk/fish_records.h"
#include "model/disk/layout_io.h"
#include "model/files/ledger_files.h"
#include "tests/tank/open_tank_fixture.h"
#include "toolbox/memory.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

namespace linked_tank {

inline const std::string kSpecies = "Guppy";

disk::Fish_Info_Record fish(const std::string& name, u8 sex, u32 own_id, i16 mate_id);
disk::Egg_Info_Record clutch(u32 own_id, u32 laid_time);

// The record of that type and id in the current resource file.
template <class Record>
std::optional<Record> stored(toolbox::Res_Type type, i16 id) {
    toolbox::Mem_Handle h = nullptr;
    if (toolbox::Load_Cur_File_Res_By_Id(&h, type, id) != 0) return std::nullopt;
    auto record = disk::unpack<Record>({*h, toolbox::Get_Handle_Size(h)});
    toolbox::Release_Res(h);
    return record;
}

class LinkedTankTest : public OpenTankTest {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Writes the tank's fish and clutches into the aquarium file (reopen() loads them).
    void fill_tank();
    // Adds the members of the fish type that fill_tank leaves out and an export copies along.
    void add_type_family();
    // The ledgers as the file `name` of the test folder holds them on disk (a copy of it opened
    // apart from the open file).
    files::Ledgers ledgers_on_disk(const std::string& name);
};

}  // namespace linked_tank
