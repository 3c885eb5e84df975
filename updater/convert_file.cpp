// The conversion of one file by its kind.
#include "updater/convert_file.h"

#include "toolbox/res/res_file.h"
#include "updater/conversion.h"
#include "updater/fish_conversion.h"
#include "updater/record_relayout.h"

using toolbox::Four_CC;
using toolbox::Is_Res_File_Converted;
using toolbox::Res_Type;
using toolbox::Set_Res_File_Converted;
using toolbox::Use_Res_File;

namespace updater {

// Converts one open file in two stages: first the records of a file from an old container are
// re-laid, then a switch on the type code runs the conversion for that kind. Each kind first asks
// whether its version record is current and ends early with 1 if so. The shared conversion state
// is set here before the steps read it. The steps report 0 for success, while both functions here
// answer 1 for success and 0 for failure.
i32 Convert_File(Res_Type file_type, i16 file, const std::string& path) {
    auto& s = conversion_state();
    s.source_file = kSourceFile;
    s.special_fish_type = 0;
    Use_Res_File(file);
    if (Is_Res_File_Converted(path) != 0) {
        if (Convert_Records(file) == 0) return 0;
        // The mark is cleared after the records are re-laid, so a failure in Convert_Records
        // leaves it set. If either call answers 0, the conversion by kind does not run on the
        // file.
        if (Set_Res_File_Converted(path, 0) == 0) return 0;
    }
    return Convert_By_Kind(file_type, file);
}

i32 Convert_By_Kind(Res_Type file_type, i16 file) {
    auto& s = conversion_state();
    // Lets the item steps write their version records; the 'Luma' case turns this round.
    s.aquarium = false;
    Use_Res_File(file);
    i16 code = 0;
    switch (file_type) {
        case Four_CC("LuDr"):
            if (Needs_Update(Four_CC("DrgI"), Four_CC("DrVe")) == 0) return 1;
            code = Convert_Drug_File(file);
            break;
        case Four_CC("LuAc"):
            if (Needs_Update(Four_CC("AccI"), Four_CC("AcVe")) == 0) return 1;
            code = Convert_Accessory_File(file);
            break;
        case Four_CC("LuFs"):
            s.special_fish_type = 0;
            if (Needs_Update(Four_CC("FsTI"), Four_CC("FiVe")) == 0) return 1;
            code = Convert_Fish_File(file);
            break;
        case Four_CC("LuFd"):
            if (Needs_Update(Four_CC("Fd_I"), Four_CC("FdVe")) == 0) return 1;
            code = Convert_Food_File(file);
            break;
        case Four_CC("LuPl"):
            if (Needs_Update(Four_CC("PlTI"), Four_CC("PlVe")) == 0) return 1;
            code = Convert_Plant_File(file);
            break;
        case Four_CC("LuRd"):
            // This kind has a fixed version id, 128, so no index record is needed to find it. A
            // missing record answers 0 and the conversion runs.
            if (Is_Version_Current(Four_CC("LmVe"), 128) != 0) return 1;
            code = Convert_Main_Resource_File(file);
            break;
        case Four_CC("Luma"):
            s.aquarium = true;
            s.special_fish_type = 0;
            if (Is_Version_Current(Four_CC("LuVe"), 128) != 0) return 1;
            code = Convert_Aquarium_File(file);
            break;
        default:
            return 1;
    }
    // Turns the steps' codes round: 0 becomes 1, and a code such as the 1 of a failed naming step
    // becomes 0.
    return code == 0 ? 1 : 0;
}

}  // namespace updater
