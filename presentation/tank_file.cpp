// Records of the presentation written into the open aquarium file.
#include "presentation/tank_file.h"
#include "toolbox/result_codes.h"

#include <cstring>

#include "model/aquarium_file_source.h"
#include "model/basic_types.h"
#include "toolbox/memory.h"
#include "toolbox/os_error.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

using toolbox::Add_Res_To_File;
using toolbox::kCodeOutOfMemory;
using toolbox::kResFNotFound;
using toolbox::Map_Os_Error;
using toolbox::Mem_Handle;
using toolbox::New_Handle;
using toolbox::Release_Res;
using toolbox::Res_Type;

using model::Open_Aquarium_File;

namespace presentation {

// The bytes are copied into a handle of their own, so the caller keeps `data` and may free it
// afterwards.
i16 Add_Record_To_Tank_File(const u8* data, u32 size, Res_Type type, i16 id, const u8* name) {
    if (Open_Aquarium_File() < 0) return Map_Os_Error(kResFNotFound);
    Mem_Handle handle = New_Handle(static_cast<i32>(size));
    if (handle == nullptr) return kCodeOutOfMemory;
    // An empty record is allowed, and `data` is not read then.
    if (size > 0) std::memcpy(*handle, data, size);
    const i16 e = Add_Res_To_File(handle, type, id, name, Open_Aquarium_File());
    // Released here on success alone: after a failure the adding has already freed the handle, and
    // a second release would touch freed memory.
    if (e == 0) Release_Res(handle);
    return e;
}

}  // namespace presentation
