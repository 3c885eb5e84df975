// Opening, creating and closing the generator's files; the stamp resource; random ranges.
#include "fishgen/generator_files.h"

#include "toolbox/bytes.h"
#include "toolbox/memory.h"
#include "toolbox/random.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

using toolbox::Add_Res_To_File;
using toolbox::Close_Res_File;
using toolbox::Draw_Random;
using toolbox::Get_Cur_Res_File;
using toolbox::Get_Res_Error;
using toolbox::Mem_Handle;
using toolbox::New_Handle;
using toolbox::Release_Res;
using toolbox::Use_Res_File;

namespace fishgen {

// Opens, creates and closes resource files through a File_Spec_Rec, stamps the fish file and maps
// random draws onto ranges. A file number of -1 means that nothing is open: closing returns the
// record to that state, so a second close has no file to close.
void Init_File_Spec_Rec(File_Spec_Rec& rec) {
    rec.file = -1;
    rec.location = shim::File_Spec{};
}

i16 Open_File_Spec_Rec(File_Spec_Rec& rec) {
    rec.file = shim::Open_Res_File_Spec(rec.location);
    return rec.file == -1 ? kCannotOpenFile : 0;
}

i16 Create_File_Spec_Rec(File_Spec_Rec& rec) {
    shim::Delete_File_Spec(rec.location);
    shim::Create_Res_File_Spec(rec.location);
    // The creation's outcome is read from the resource error, so no other resource call may come
    // between the two.
    if (Get_Res_Error() != 0) return kCannotCreateFile;
    return Open_File_Spec_Rec(rec);
}

void Close_File_Spec_Rec(File_Spec_Rec& rec) {
    if (rec.file != -1) Close_Res_File(rec.file);
    Init_File_Spec_Rec(rec);
}

i16 Copy_Res_By_Id_LMCh(i16 src, i16 dst) {
    const i16 remembered = Get_Cur_Res_File();
    Use_Res_File(src);
    Mem_Handle stamp = New_Handle(2);
    if (stamp == nullptr) return kNoMemoryForStamp;
    bytes::store_i16_le(*stamp, kStampValue);
    const u8 no_name[1] = {0};
    const i16 code = Add_Res_To_File(stamp, kStampType, kStampId, no_name, dst);
    if (code == 0) Release_Res(stamp);
    Use_Res_File(remembered);
    return code;
}

i16 Random_Range(i16 lo, i16 hi) {
    const i32 r = Draw_Random();
    // For 1 to 100 and r = 16384, 99 x 16384 / 32767 is 49, which gives 50. Even the widest i16
    // range, 65535 x 32767, fits the i32 product.
    return static_cast<i16>(lo + (i32{hi} - lo) * r / 32767);
}

}  // namespace fishgen
