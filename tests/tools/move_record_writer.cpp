// Writes into an aquarium file the records of a move that name another file, as a stranger's
// editor would: they say that the first fish of VICTIM was imported into TANK and is still to be
// taken out of VICTIM; one of this version and one of the older version that kept the path in
// code page 932 (each with a token VICTIM never held), and one of the version without a token.
//   move_record_writer TANK VICTIM
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <utility>

#include "model/disk/fish_records.h"
#include "model/files/res_scope.h"
#include "tests/common/move_record_bytes.h"
#include "toolbox/memory.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

namespace {

using namespace toolbox;

// The first fish of the file at `path`: its id, own id and name.
std::optional<test_support::MovedIndividual> first_fish(const std::string& path) {
    const i16 file = Open_Res_File(std::string_view(path));
    if (file < 0) return std::nullopt;
    std::optional<test_support::MovedIndividual> out;
    files::LoadedRes res;
    i16 id = 0;
    if (Load_Cur_File_Res_By_Index(res.out(), disk::Fish_Info_Record::kType, 1) == 0 &&
        Get_Res_Id(&id, res.get()) == 0) {
        if (const auto info = disk::unpack<disk::Fish_Info_Record>(res.bytes()))
            out = {static_cast<u16>(id), info->own_id, std::string(info->name.view())};
    }
    res.reset(nullptr);
    Close_Res_File(file);
    return out;
}

bool add_records(const std::string& tank, const test_support::MovedIndividual& who,
                 const std::string& victim) {
    const i16 file = Open_Res_File(std::string_view(tank));
    if (file < 0) return false;
    const Res_Type type = Four_CC("MvPd");
    const u8 no_name[1] = {0};
    bool added = true;
    const std::optional<std::array<u8, 16>> token(std::array<u8, 16>{1, 2, 3});
    for (const auto& [direction, token] :
         {std::pair{i16{5}, token}, std::pair{i16{3}, token},
          std::pair{i16{1}, std::optional<std::array<u8, 16>>()}}) {
        const auto bytes = test_support::move_record_bytes(direction, who, victim, token);
        added = added && Add_Res_To_File(files::new_handle_of(bytes), type, New_Res_Id(type),
                                         no_name, file) == 0;
    }
    Close_Res_File(file);
    return added && Get_Res_Error() == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: move_record_writer TANK VICTIM\n";
        return 2;
    }
    const std::string victim = std::filesystem::canonical(argv[2]).string();
    Init_Res_Manager();
    const auto who = first_fish(victim);
    const bool written = who && add_records(argv[1], *who, victim);
    Close_Res_Manager();
    Destroy_Memory_Pool();
    if (!written) std::cerr << "move_record_writer: no record written\n";
    return written ? 0 : 1;
}
