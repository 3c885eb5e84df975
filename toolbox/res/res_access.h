// The engine's access to resources: id rules, message codes, copies between files and removals.
#pragma once

#include "toolbox/memory.h"
#include "toolbox/types.h"

namespace toolbox {

// Message codes of this layer.
constexpr i16 kMsgResMissing = 3;
constexpr i16 kMsgIdTooLow = 24;
constexpr i16 kMinEngineResId = 128;

// Whether a load's result says the resource is not there (missing, or an id below the engine's),
// as opposed to one that is there but could not be loaded.
constexpr bool Res_Not_There(i16 code) {
    return code == kMsgResMissing || code == kMsgIdTooLow;
}

// Loading: the handle stays owned by the manager until released. Results: 0, 24 (id below 128,
// handle untouched), 3 (missing) or the mapped manager error (18 when memory ran out, 53 when the
// stored resource could not be read: it is there, and must not be replaced by a default).
i16 Load_Res_By_Id(Mem_Handle* handle, Res_Type type, i16 id);
i16 Load_Cur_File_Res_By_Id(Mem_Handle* handle, Res_Type type, i16 id);
i16 Load_Res_By_Index(Mem_Handle* handle, Res_Type type, i16 index);
i16 Load_Cur_File_Res_By_Index(Mem_Handle* handle, Res_Type type, i16 index);
i16 Load_Res_By_Name(Mem_Handle* handle, Res_Type type, const u8* name);
// By id when id != 0, else by name when given, else by index.
i16 Load_Res(i16 id, const u8* name, i16 index, Res_Type type, Mem_Handle* handle);
Mem_Handle Get_Picture_Res(i16 id);
// 1 when (type, id) loads, else 0: a resource that is listed but cannot be read gives 0 too.
u8 Res_Exists(i16 id, Res_Type type);
u8 Res_Exists_In_Cur_File(i16 id, Res_Type type);
// For a caller that adds or writes a resource only when it is missing: 0 when (type, id) loads
// (its data stays loaded), 3 when it is not there, 24 for an id below 128, or the load's code
// (18, 53) when it is listed but cannot be read: that one is there and must not be replaced.
i16 Res_Presence(i16 id, Res_Type type);
i16 Res_Presence_In_Cur_File(i16 id, Res_Type type);
i16 Get_Res_Id(i16* id, Mem_Handle handle);
// `name` receives a PString (256 bytes).
i16 Get_Res_Name(u8* name, Mem_Handle handle);

i16 Add_Res_To_Cur_File(Mem_Handle handle, Res_Type type, i16 id, const u8* name);
// Adds to `file` and writes at once: 0, or the add's or the write's code. On failure the handle
// is disposed unless a map still holds it (after a failed write it stays in the map, marked
// changed); the caller must not use it afterwards. A transaction of the file that is dropped
// frees it, whether the write succeeded or not.
i16 Add_Res_To_File(Mem_Handle handle, Res_Type type, i16 id, const u8* name, i16 file);
i16 New_Res_Id(Res_Type type);
i16 Mark_Res_Changed(Mem_Handle handle);
i16 Mark_And_Write_Res(Mem_Handle handle);
// Marks and writes 'LMCh' 128 of `file`: 0, the load's code, or the mapped marking/write error.
i16 Touch_LMCh_Res(i16 file);

// A new handle holding a copy of a resource's data (a picture with its own DIB); null when
// memory runs out.
Mem_Handle Duplicate_Res_Data(Res_Type type, Mem_Handle source);
// Frees a resource's data that no map holds (a picture with its DIB).
void Free_Res_Data(Res_Type type, Mem_Handle handle);
// Copies carry the source's name and duplicate its data; the source's handle stays with its map.
i16 Copy_Res_By_Id(i16 id, Res_Type type, i16 src, i16 dst);
i16 Copy_Res_By_Id_As(i16 id, i16 new_id, Res_Type type, i16 src, i16 dst);
i16 Copy_Res_Range_By_Id(i16 first, i16 last, Res_Type type, i16 src, i16 dst);
i16 Replace_Res_From_File(Res_Type src_type, i16 src_id, i16 src, Res_Type dst_type, i16 dst_id,
                          i16 dst);

// Removals. The first two return a raw Os_Error_Code.
OsErr Remove_And_Free_Res(i16 file, Mem_Handle handle, Res_Type type);
OsErr Remove_Res_Handle(i16 file, Mem_Handle handle);
i16 Remove_Res_By_Id(i16 id, Res_Type type, i16 file);
i16 Remove_Res_By_Id_No_Update(i16 id, Res_Type type, i16 file);
i16 Remove_Res_Range_By_Id(i16 first, i16 last, Res_Type type, i16 file);
// `count` 0 means 32; stops at the first id that cannot be loaded or removed.
void Remove_Res_Block_By_Id(i16 first, i16 count, Res_Type type, i16 file);
void Remove_Res_Block_By_Id_No_Update(i16 first, i16 count, Res_Type type, i16 file);

}  // namespace toolbox
