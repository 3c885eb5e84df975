// The engine's resource access layer over the resource-file manager.
#include "toolbox/res/res_access.h"

#include <cstring>

#include "platform/file.h"

#include "toolbox/os_error.h"
#include "toolbox/res/picture.h"
#include "toolbox/res/res_file.h"

namespace toolbox {

namespace {

// Turns resource manager calls, whose errors are fetched separately with Get_Res_Error, into
// return codes. Lookups finish in one helper that sets the caller's handle only on success. Work
// on a particular file makes it current for a scope, and copies are duplicated before they are
// added, so the source file keeps its own handle. Codes are mapped by Map_Os_Error, except that a
// failed removal passes the raw error on. Each error has to be read before the next manager call
// can replace it.
i16 loaded(Mem_Handle found, Mem_Handle* out) {
    const i16 code = Map_Os_Error(Get_Res_Error());
    if (code != 0) return code;
    // The manager can find nothing without setting an error; callers still get a nonzero code
    // then.
    if (found == nullptr) return kMsgResMissing;
    *out = found;
    return 0;
}

}  // namespace

// A picture handle holds only a Picture_Rec, and its DIB is a separate block, so disposing of the
// handle alone would leak the pixels.
void Free_Res_Data(Res_Type type, Mem_Handle handle) {
    if (Is_Picture_Res_Type(type)) {
        Dispose_Picture(handle);
    } else {
        Dispose_Handle(handle);
    }
}

// Plain data is one flat block and is copied byte for byte. A picture needs a deep copy: with a
// shared DIB, freeing one picture would leave the other pointing at freed memory.
Mem_Handle Duplicate_Res_Data(Res_Type type, Mem_Handle source) {
    if (!Is_Picture_Res_Type(type)) {
        const u32 size = Get_Handle_Size(source);
        Mem_Handle copy = New_Handle(static_cast<i32>(size));
        if (copy != nullptr && size > 0) std::memcpy(*copy, *source, size);
        return copy;
    }
    Mem_Handle copy = New_Handle(sizeof(Picture_Rec));
    if (copy == nullptr) return nullptr;
    const auto& from = *reinterpret_cast<const Picture_Rec*>(*source);
    auto& to = *reinterpret_cast<Picture_Rec*>(*copy);
    to.frame = from.frame;
    if (from.dib != nullptr) {
        const u32 size = Dib_Block_Size(from.dib);
        to.dib = static_cast<u8*>(New_Ptr(size));
        if (to.dib == nullptr) {
            // The half-made copy is given back here, so a null result leaves nothing for the
            // caller to free.
            Dispose_Handle(copy);
            return nullptr;
        }
        std::memcpy(to.dib, from.dib, size);
        // The pixel pointer keeps its offset within the new block: bits 1064 bytes into the source
        // DIB (40 + 1024) end up 1064 bytes into the copy.
        to.bits = to.dib + (from.bits - from.dib);
    }
    return copy;
}

namespace {

// The lookup is made only for the error it leaves; the file number itself is not used.
bool held_by_a_map(Mem_Handle handle) {
    Get_Res_Home_File(handle);
    return Get_Res_Error() == 0;
}

// Adds a copy of `source` (with `source`'s name) to `dst` as (type, id).
i16 add_copy(Mem_Handle source, Res_Type type, i16 id, i16 dst) {
    u8 name[256] = {};
    const i16 info = Get_Res_Name(name, source);
    if (info != 0) return info;
    Mem_Handle copy = Duplicate_Res_Data(type, source);
    if (copy == nullptr) return Map_Os_Error(kMemFullErr);
    // Ownership of the copy passes on here: when the add fails, Add_Res_To_File frees a copy that
    // no map holds, so it must not be freed again below.
    const i16 code = Add_Res_To_File(copy, type, id, name, dst);
    // Written: the copy is let go, as nothing holds it (a failed one stays with the map).
    if (code == 0) Release_Res(copy);
    return code;
}

// Removal of one id in `file` as the removing helpers do it: 0, a load code (>0), or a raw
// Os_Error_Code (<0) when the removal itself failed.
i16 remove_one(i16 id, Res_Type type, i16 file, bool free_as_resource, bool* loaded_here) {
    Mem_Handle h = nullptr;
    const i16 load = Load_Res_By_Id(&h, type, id);
    *loaded_here = false;
    if (load != 0) return load;
    // The load can find the id in another open file. That resource is left alone and the result is
    // 0, with loaded_here still false.
    if (Get_Res_Home_File(h) != file) {
        Release_Res(h);
        return 0;
    }
    *loaded_here = true;
    // Both ways free the data after a successful removal. When removal fails, the first also
    // releases the handle, while the second leaves it as it is.
    return free_as_resource ? Remove_And_Free_Res(file, h, type) : Remove_Res_Handle(file, h);
}

}  // namespace

i16 Load_Res_By_Id(Mem_Handle* handle, Res_Type type, i16 id) {
    if (id < kMinEngineResId) return kMsgIdTooLow;
    Mem_Handle h = Get_Res(type, static_cast<u16>(id));
    return loaded(h, handle);
}

i16 Load_Cur_File_Res_By_Id(Mem_Handle* handle, Res_Type type, i16 id) {
    if (id < kMinEngineResId) return kMsgIdTooLow;
    Mem_Handle h = Get_Cur_File_Res(type, static_cast<u16>(id));
    return loaded(h, handle);
}

i16 Load_Res_By_Index(Mem_Handle* handle, Res_Type type, i16 index) {
    Mem_Handle h = Get_Res_By_Index(type, index);
    return loaded(h, handle);
}

i16 Load_Cur_File_Res_By_Index(Mem_Handle* handle, Res_Type type, i16 index) {
    Mem_Handle h = Get_Cur_File_Res_By_Index(type, index);
    return loaded(h, handle);
}

i16 Load_Res_By_Name(Mem_Handle* handle, Res_Type type, const u8* name) {
    Mem_Handle h = Get_Named_Res(type, name);
    return loaded(h, handle);
}

// The first selector given wins: a nonzero id, then a non-null name, then the index. Id 0
// therefore means "not given".
i16 Load_Res(i16 id, const u8* name, i16 index, Res_Type type, Mem_Handle* handle) {
    if (id != 0) return Load_Res_By_Id(handle, type, id);
    if (name != nullptr) return Load_Res_By_Name(handle, type, name);
    return Load_Res_By_Index(handle, type, index);
}

// Neither the lowest-id check nor the error mapping of Load_Res_By_Id applies here; the caller
// gets the manager's handle as it comes.
Mem_Handle Get_Picture_Res(i16 id) {
    return Get_Res(Four_CC("PICT"), static_cast<u16>(id));
}

// Any load failure counts as absent, an id below kMinEngineResId included.
u8 Res_Exists(i16 id, Res_Type type) {
    return Res_Presence(id, type) == 0 ? 1 : 0;
}

u8 Res_Exists_In_Cur_File(i16 id, Res_Type type) {
    return Res_Presence_In_Cur_File(id, type) == 0 ? 1 : 0;
}

i16 Res_Presence(i16 id, Res_Type type) {
    Mem_Handle h = nullptr;
    return Load_Res_By_Id(&h, type, id);
}

i16 Res_Presence_In_Cur_File(i16 id, Res_Type type) {
    Mem_Handle h = nullptr;
    return Load_Cur_File_Res_By_Id(&h, type, id);
}

i16 Get_Res_Id(i16* id, Mem_Handle handle) {
    u16 raw = 0;
    Res_Type type = 0;
    Get_Res_Info(handle, &raw, &type, nullptr);
    const i16 code = Map_Os_Error(Get_Res_Error());
    // On failure the caller's id keeps its old value.
    if (code == 0) *id = static_cast<i16>(raw);
    return code;
}

i16 Get_Res_Name(u8* name, Mem_Handle handle) {
    u16 id = 0;
    Res_Type type = 0;
    Get_Res_Info(handle, &id, &type, name);
    return Map_Os_Error(Get_Res_Error());
}

i16 Add_Res_To_Cur_File(Mem_Handle handle, Res_Type type, i16 id, const u8* name) {
    Add_Res(handle, type, static_cast<u16>(id), name);
    return Map_Os_Error(Get_Res_Error());
}

i16 Add_Res_To_File(Mem_Handle handle, Res_Type type, i16 id, const u8* name, i16 file) {
    CurrentResFile current(file);
    // A handle may still belong to another map, so it is detached before the add. A fresh copy
    // belongs to none, so the error of this step is read and dropped.
    Detach_Res(handle);
    Get_Res_Error();
    i16 code = Add_Res_To_Cur_File(handle, type, id, name);
    if (code == 0) {
        Write_Res(handle);
        code = Map_Os_Error(Get_Res_Error());
    } else if (handle != nullptr && !held_by_a_map(handle)) {
        // Only a handle that no map holds is freed; freeing a held one would leave that map with a
        // dangling entry.
        Free_Res_Data(type, handle);
    }
    return code;
}

// Load_Res_By_Id refuses ids below kMinEngineResId, so a resource added under one could not be
// loaded by id again.
i16 New_Res_Id(Res_Type type) {
    i16 id;
    do {
        id = Get_Unique_Res_Id(type);
    } while (id < kMinEngineResId);
    return id;
}

i16 Mark_Res_Changed(Mem_Handle handle) {
    Set_Res_Changed(handle);
    return Map_Os_Error(Get_Res_Error());
}

i16 Mark_And_Write_Res(Mem_Handle handle) {
    Set_Res_Changed(handle);
    const i16 code = Map_Os_Error(Get_Res_Error());
    // Returning before the write keeps its error from hiding the failed mark.
    if (code != 0) return code;
    Write_Res(handle);
    return Map_Os_Error(Get_Res_Error());
}

i16 Touch_LMCh_Res(i16 file) {
    // A file the write-back may not replace (one of several names: hard links) cannot be
    // written either.
    plat::clear_last_file_failure();
    // The failure record is cleared first so that the code reported here belongs to this check and
    // not to an earlier file operation.
    if (!plat::replace_target(Get_Res_File_Path(file))) return Map_Os_Error(Res_Write_Failure());
    CurrentResFile current(file);
    Mem_Handle h = nullptr;
    const i16 load = Load_Res_By_Id(&h, Four_CC("LMCh"), 128);
    if (load != 0) return load;
    // The data is not altered; marking it changed is what gets the same bytes written again.
    i16 code = Mark_And_Write_Res(h);
    Release_Res(h);
    Get_Res_Error();
    return code;
}

i16 Copy_Res_By_Id(i16 id, Res_Type type, i16 src, i16 dst) {
    return Copy_Res_By_Id_As(id, id, type, src, dst);
}

i16 Copy_Res_By_Id_As(i16 id, i16 new_id, Res_Type type, i16 src, i16 dst) {
    CurrentResFile current(src);
    Mem_Handle h = nullptr;
    const i16 load = Load_Res_By_Id(&h, type, id);
    if (load != 0) return load;
    i16 code = 0;
    // A resource that was found in a file other than src is not copied, and the result stays 0.
    if (Get_Res_Home_File(h) == src) code = add_copy(h, type, new_id, dst);
    Release_Res(h);
    Get_Res_Error();
    return code;
}

i16 Copy_Res_Range_By_Id(i16 first, i16 last, Res_Type type, i16 src, i16 dst) {
    // The counter is an int because an i16 could never pass a last id of 32767.
    for (int id = first; id <= last; ++id) {
        Mem_Handle h = nullptr;
        i16 load;
        {
            CurrentResFile current(src);
            load = Load_Cur_File_Res_By_Id(&h, type, static_cast<i16>(id));
        }
        // Gaps in the range are skipped; any other failure ends the run, and copies already made
        // stay in dst.
        if (load == kMsgResMissing) continue;
        if (load != 0) return load;
        const i16 code = add_copy(h, type, static_cast<i16>(id), dst);
        Release_Res(h);
        Get_Res_Error();
        if (code != 0) return code;
    }
    return 0;
}

i16 Replace_Res_From_File(Res_Type src_type, i16 src_id, i16 src, Res_Type dst_type, i16 dst_id,
                          i16 dst) {
    Mem_Handle h = nullptr;
    i16 load;
    {
        CurrentResFile current(src);
        load = Load_Cur_File_Res_By_Id(&h, src_type, src_id);
    }
    // The source is loaded before anything is removed, so a missing source leaves the destination
    // as it was.
    if (load != 0) return load;
    Remove_Res_By_Id_No_Update(dst_id, dst_type, dst);
    u8 name[256] = {};
    Get_Res_Name(name, h);
    // A picture's handle holds a Picture_Rec and other handles hold raw bytes, so data cannot pass
    // between the two kinds; a mixed pair gets no copy and returns the out-of-memory code.
    Mem_Handle copy = Is_Picture_Res_Type(src_type) == Is_Picture_Res_Type(dst_type)
                          ? Duplicate_Res_Data(src_type, h)
                          : nullptr;
    // The name and the copy are both taken from h, so it is released only after them.
    Release_Res(h);
    Get_Res_Error();
    if (copy == nullptr) return Map_Os_Error(kMemFullErr);
    return Add_Res_To_File(copy, dst_type, dst_id, name, dst);
}

OsErr Remove_And_Free_Res(i16, Mem_Handle handle, Res_Type type) {
    Remove_Res(handle);
    const OsErr err = Get_Res_Error();
    if (err != 0) {
        // The removal failed, so the data is released and not freed. The error was saved first, as
        // the release may set its own.
        Release_Res(handle);
        Get_Res_Error();
        return err;
    }
    Free_Res_Data(type, handle);
    return 0;
}

OsErr Remove_Res_Handle(i16, Mem_Handle handle) {
    u16 id = 0;
    Res_Type type = 0;
    // The type is asked for while the handle is still in its map; after the removal it could not
    // be looked up, and it decides how the data is freed.
    Get_Res_Info(handle, &id, &type, nullptr);
    Get_Res_Error();
    Remove_Res(handle);
    const OsErr err = Get_Res_Error();
    if (err != 0) return err;
    Free_Res_Data(type, handle);  // a picture's DIB goes with its handle
    return 0;
}

i16 Remove_Res_By_Id(i16 id, Res_Type type, i16 file) {
    i16 result;
    {
        CurrentResFile current(file);
        bool here = false;
        result = remove_one(id, type, file, true, &here);
    }
    // The update runs after the scope has ended, and the result returned is the removal's alone.
    Update_Res_File(file);
    return result;
}

i16 Remove_Res_By_Id_No_Update(i16 id, Res_Type type, i16 file) {
    CurrentResFile current(file);
    bool here = false;
    return remove_one(id, type, file, false, &here);
}

i16 Remove_Res_Range_By_Id(i16 first, i16 last, Res_Type type, i16 file) {
    i16 result = 0;
    {
        CurrentResFile current(file);
        for (int id = first; id <= last; ++id) {
            bool here = false;
            const i16 code = remove_one(static_cast<i16>(id), type, file, true, &here);
            // Only a failed removal stops the run. With 131 missing from 130..132, ids 130 and 132
            // are still removed and the result is 0.
            if (here && code != 0) {
                result = code;
                break;
            }
        }
    }
    // This runs after a failure too, so that the removals made before it reach the file.
    Update_Res_File(file);
    return result;
}

namespace {

void remove_block(i16 first, i16 count, Res_Type type, i16 file) {
    CurrentResFile current(file);
    // A count of 0 stands for 32: from 128 that is ids 128 to 159. The loop also ends at 32767,
    // the highest i16 id.
    const int n = count == 0 ? 32 : count;
    for (int i = 0; i < n && first + i <= 32767; ++i) {
        bool here = false;
        const i16 code = remove_one(static_cast<i16>(first + i), type, file, true, &here);
        // Unlike the range removal, a gap ends the block; an id found in another file gives 0 and
        // the run goes on.
        if (code != 0) return;  // an id that cannot be loaded, or a failed removal
    }
}

}  // namespace

void Remove_Res_Block_By_Id(i16 first, i16 count, Res_Type type, i16 file) {
    remove_block(first, count, type, file);
    Update_Res_File(file);
}

// The caller does the Update_Res_File, so several blocks can share one update.
void Remove_Res_Block_By_Id_No_Update(i16 first, i16 count, Res_Type type, i16 file) {
    remove_block(first, count, type, file);
}

}  // namespace toolbox
