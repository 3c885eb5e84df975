// Taking an item's resources out of one file: the first failure of a series of removals is kept
// and the file changes once, all of the removals or none of them.
#pragma once

#include "model/family_members.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "toolbox/types.h"

namespace model {

// At most this many pictures in a run whose count is unknown.
constexpr i16 kMaxPictureRun = 32;

// Collects the first failure of a series of removals in one file and writes the file once.
class FileRemoval {
  public:
    explicit FileRemoval(i16 file) : file_(file), change_(file) {}

    // Takes out one resource; a resource that is not there is no failure.
    void one(i16 id, toolbox::Res_Type type) {
        if (id < toolbox::kMinEngineResId) return;
        note(toolbox::Remove_Res_By_Id_No_Update(id, type, file_));
    }
    // Consecutive ids from `first` up to the first one that is missing (at most 32).
    void run(i16 first, toolbox::Res_Type type) {
        for (int i = 0; i < kMaxPictureRun && first + i <= 32767; ++i) {
            const i16 code =
                toolbox::Remove_Res_By_Id_No_Update(static_cast<i16>(first + i), type, file_);
            note(code);
            if (code != 0) return;  // the end of the run, or a failure that keeps the file
        }
    }
    // Commits the removals when every one succeeded: 0, or the first failure, after which the
    // file and its map are as they were. When nothing was there to take out the file is left as
    // it is, unwritten.
    i16 finish() {
        if (failure_ == 0 && removed_ && !change_.commit()) {
            const toolbox::OsErr error = toolbox::Get_Res_Error();
            note(error != 0 ? error : toolbox::Res_Write_Failure());
        }
        return failure_;
    }

  private:
    // Only a missing resource or an id below the engine's is no failure: one that is there but
    // cannot be loaded (memory ran out, its data cannot be read) stays in the file, and says so.
    void note(i16 code) {
        if (code == 0) removed_ = true;
        if (code != 0 && !toolbox::Res_Not_There(code) && failure_ == 0) failure_ = code;
    }
    i16 file_;
    // The removals reach the file together: a kill or a failure part-way leaves none of them.
    toolbox::ResTransaction change_;
    i16 failure_ = 0;
    bool removed_ = false;
};

// Takes the family's members out, without writing the file.
void Remove_Family_Members(FileRemoval& r, const Item_Family& family, i16 id);

// Takes the family of the item `id` out of `file` and writes the file once: 0, or the first
// failure to take out a member that is there or to write the file.
i16 Remove_Item_Family(const Item_Family& family, i16 id, i16 file);

}  // namespace model
