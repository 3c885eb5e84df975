// The frame cache of the growth stages and the choice of a frame.
#include "simulation/staged/stage_frames.h"

#include <memory>
#include <new>
#include <vector>

#include "model/fish_links.h"
#include "model/lifecycle.h"
#include "model/world.h"
#include "model/world_services.h"
#include "platform/file.h"
#include "simulation/fish_looks.h"
#include "simulation/staged/predation.h"
#include "simulation/staged/relations.h"
#include "simulation/staged/stage_table.h"
#include "toolbox/draw/picture_offscreen.h"
#include "toolbox/res/res_file.h"

namespace sim {

using model::EggRelationHooks;
using model::Fish_Record;
using model::Free_Picture_List;
using model::GrowthStageSpeeds;
using model::kMoverFood;
using model::kNoIndex;
using model::kPictureListSize;
using model::OffscreenRef;
using model::Picture_List;
using model::Scene_Object;
using model::Set_Egg_Relation_Hooks;
using model::Set_Growth_Stage_Speeds;
using model::SpeedInfo;
using model::world;
using model::WorldPart;
using model::WorldPartSlot;
using toolbox::Close_Res_File;
using toolbox::Four_CC;
using toolbox::Get_Cur_Res_File;
using toolbox::Is_Res_File_Open;
using toolbox::Load_Picture_List;
using toolbox::Open_Res_File;
using toolbox::Rect16;
using toolbox::Res_Type;
using toolbox::Use_Res_File;

namespace {

// The staged fish's relations follow a clutch that leaves the tank.
class StagedEggRelations : public EggRelationHooks {
  public:
    // The two halves cannot be swapped: the guard is ended while the egg can still be looked up,
    // and the indexes are lowered once it is gone.
    void leaving(i16 egg) override { Unlink_Egg_Guard(egg); }
    void left(i16 egg) override { Renumber_Egg_Relations(egg); }
};
StagedEggRelations g_staged_egg_relations;

// A staged fish swims at its growth stage's factors of its species' block.
class StageSpeeds : public GrowthStageSpeeds {
  public:
    std::optional<SpeedInfo> growth_stage_speed(const Fish_Record& fish) override {
        // Works on a copy, so the stage's factors do not alter the block shared by the whole
        // species.
        SpeedInfo block = world().species[fish.species].speed;
        Get_Stage_Factors(Stage_From_Age(kNoIndex, fish.age), block);
        return block;
    }
};
StageSpeeds g_stage_speeds;

constexpr i16 kNoMemory = 18;
constexpr i16 kFileMissing = -1;
constexpr Res_Type kFrameType = Four_CC("FAPC");

// Lists of the pairs: right-facing first, left-facing second.
constexpr int kPauseList = 0;
// These are base numbers into the fourteen lists of a set; adding a side of 0 or 1 gives the list
// that is drawn.
constexpr int kSwimList = 2;
constexpr int kTurnList = 4;
constexpr int kFloatList = 6;
constexpr int kPoseOneList = 8;
constexpr int kMouthList = 10;
constexpr int kHuntTurnList = 12;

// `count` is the number of users of the stage, not of pictures. `failed` is not cleared by a later
// load or release, but by replacing the whole slot.
struct Slot {
    u16 count = 0;
    bool failed = false;
    std::unique_ptr<Stage_Frame_Set> set;
};

struct StageCache {
    std::array<Slot, kStageSlots> slots;
    std::array<i16, kStageFrameFiles.size()> files;
    std::string folder;
    // Filled with -1 because Close_Aw_Files treats any other value as an open file.
    StageCache() { files.fill(-1); }
};

StageCache& cache() {
    static StageCache c;
    return c;
}

// Gives null for a stage outside the table, so the functions below can take an unchecked stage
// number such as that of a fish without one.
Slot* slot_of(i16 stage) {
    return stage >= 0 && stage < kStageSlots ? &cache().slots[static_cast<size_t>(stage)] : nullptr;
}

// The frame cache follows the world: its disposal frees every set, its reset empties the slots.
class StageFramesPart : public WorldPart {
  public:
    void reset() override {
        // Also clears the user counts and the failed flags. The pictures are expected to have been
        // freed by then, since replacing a slot does not go through Free_Picture_List.
        for (Slot& slot : cache().slots) slot = Slot{};
    }
    void dispose() override {
        for (i16 stage = 0; stage < kStageSlots; ++stage) Free_Stage_Frames(stage);
    }
};

// Makes the file that was current before the load current again.
class RestoreCurrentFile {
  public:
    // Taken on construction and restored on destruction, so every way out of the load, including
    // an early return, puts the caller's file back. It is skipped if that file has been closed
    // meanwhile.
    RestoreCurrentFile() : previous_(Get_Cur_Res_File()) {}
    ~RestoreCurrentFile() {
        if (Is_Res_File_Open(previous_)) Use_Res_File(previous_);
    }
    RestoreCurrentFile(const RestoreCurrentFile&) = delete;
    RestoreCurrentFile& operator=(const RestoreCurrentFile&) = delete;

  private:
    i16 previous_;
};

const Fish_Record* fish_of(const Scene_Object& object) {
    return world().fish.get(object.index);
}

// Entry `entry` of list `list` + side of the set the fish draws, null when it is not there.
OffscreenRef entry_of(const Scene_Object& object, int list, int side, i32 entry) {
    const Fish_Record* f = fish_of(object);
    const Stage_Frame_Set* set = f ? Stage_Frames(f->frame_stage) : nullptr;
    if (set == nullptr || entry < 0) return nullptr;
    const Picture_List& pictures = (*set)[static_cast<size_t>(list + side)];
    // The second test keeps the index within the array even if the count is larger than the list
    // can hold. A list that was not loaded has count 0 and gives null.
    if (entry >= pictures.count || entry >= kPictureListSize) return nullptr;
    return pictures.entries[static_cast<size_t>(entry)].picture;
}

// Whether the set the fish draws has the lists of a grown fish.
bool grown(const Fish_Record& f) {
    return f.frame_stage >= kFirstGrownStage;
}

int faces_left(i16 orientation) {
    return orientation >= 2 && orientation <= 5 ? 1 : 0;
}

// The mouth frames of a grown fish chasing, holding or swallowing: the entry, or -1 when the
// fish's mouth is closed. Advances the hunt counter as the frames go by.
i32 mouth_entry(const Scene_Object& object, Fish_Record& f) {
    if (f.hunt_phase == 2) {
        // Counts 0, 1 and 2 give entries 2, 3 and 4; the next call gives 5 and ends the phase.
        // Each call moves the hunt on by one frame, so asking for a swim frame twice in one step
        // would skip a picture.
        if (f.hunt_count < 3) {
            const i32 entry = f.hunt_count + 2;
            ++f.hunt_count;
            return entry;
        }
        f.hunt_phase = 0;
        f.hunt_count = 0;
        return 5;
    }
    bool open = f.hunt_phase == 1 || f.guard_phase == 2;
    if (!open && (object.mover & kMoverFood) && object.held_piece != nullptr) {
        const i16 v = object.held_piece->position.v;
        // The mouth opens for food from 30 above to 30 below the sprite: for a rect from 100 to
        // 160, a piece between 70 and 190.
        open = v >= object.rect.top - 30 && v <= object.rect.bottom + 30;
    }
    if (!open) return -1;
    // The first open frame is entry 0, and entry 1 is held from then on. The counter stops at
    // 32767 so it cannot wrap below 1 and show entry 0 again.
    const i32 entry = f.hunt_count < 1 ? 0 : 1;
    if (f.hunt_count < 32767) ++f.hunt_count;
    return entry;
}

}  // namespace

void Set_Stage_File_Folder(std::string folder) {
    cache().folder = std::move(folder);
}

// Either all files end up open or none: the first failure closes those opened before it. A file
// that failed keeps -1 and is passed over by the closing.
i16 Open_Aw_Files() {
    StageCache& c = cache();
    for (size_t i = 0; i < kStageFrameFiles.size(); ++i) {
        const std::string path = plat::resolve_in_folder(c.folder, kStageFrameFiles[i])
                                     .value_or(c.folder + kStageFrameFiles[i]);
        c.files[i] = Open_Res_File(path);
        if (c.files[i] == -1) {
            Close_Aw_Files();
            return kFileMissing;
        }
    }
    return 0;
}

void Close_Aw_Files() {
    auto& files = cache().files;
    // Closed in the reverse of the order they were opened, and each entry is set back to -1 so
    // that a second call does nothing.
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        if (*it != -1) Close_Res_File(*it);
        *it = -1;
    }
}

// Expects a slot without a set, which Acquire_Stage_Frames sees to by loading at count 0. Loading
// stops at the first list that fails; the set then stays with what it has, and its remaining lists
// are empty.
i16 Load_Stage_Frames(i16 stage) {
    Slot* slot = slot_of(stage);
    if (slot == nullptr) return kFileMissing;
    slot->set.reset(new (std::nothrow) Stage_Frame_Set());
    if (slot->set == nullptr) return kNoMemory;
    // Empty counts make entry_of return null for lists that are never filled, such as when a file
    // is missing.
    for (Picture_List& list : *slot->set) list.count = 0;
    // Declared before the files are opened, so its destructor runs after they are closed again.
    const RestoreCurrentFile restore;
    if (Open_Aw_Files() != 0) return kFileMissing;
    i16 result = 0;
    for (int list = 0; list < kStageLists && result == 0; ++list) {
        const StageListPlan plan = Stage_List_Plan(stage, list);
        if (plan.count == 0) continue;
        result = Load_Picture_List(plan.first_id, plan.count, kFrameType,
                                   &(*slot->set)[static_cast<size_t>(list)]);
    }
    Close_Aw_Files();
    return result;
}

void Free_Stage_Frames(i16 stage) {
    Slot* slot = slot_of(stage);
    if (slot == nullptr || slot->set == nullptr) return;
    // The lists are freed one by one before the set that holds them is dropped.
    for (Picture_List& list : *slot->set) Free_Picture_List(list);
    slot->set.reset();
}

i16 Acquire_Stage_Frames(i16 stage) {
    Slot* slot = slot_of(stage);
    if (slot == nullptr) return 0;
    i16 result = 0;
    if (slot->count == 0) {
        result = Load_Stage_Frames(stage);
        // The user is counted even when the load failed, so every acquire needs its release. Later
        // users get 0 without a new attempt and can learn of the failure from Stage_Frames_Failed.
        if (result != 0) slot->failed = true;
    }
    ++slot->count;
    return result;
}

i16 Release_Stage_Frames(i16 stage) {
    Slot* slot = slot_of(stage);
    // A release without a user is ignored, since the unsigned count would wrap to 65535 and the
    // set would not be freed.
    if (slot == nullptr || slot->count == 0) return 0;
    if (--slot->count == 0) Free_Stage_Frames(stage);
    return 0;
}

bool Stage_Frames_Failed(i16 stage) {
    const Slot* slot = slot_of(stage);
    return slot != nullptr && slot->failed;
}

u16 Stage_Frame_Count(i16 stage) {
    const Slot* slot = slot_of(stage);
    return slot ? slot->count : 0;
}

const Stage_Frame_Set* Stage_Frames(i16 stage) {
    const Slot* slot = slot_of(stage);
    return slot ? slot->set.get() : nullptr;
}

OffscreenRef Staged_Pause_Frame(const Scene_Object& object) {
    const Fish_Record* f = fish_of(object);
    if (f == nullptr || f->frame_stage == kNoStage) return nullptr;
    const int side = faces_left(object.orientation);
    if (!grown(*f)) {
        static constexpr int kRow[8] = {0, 1, 2, 3, 0, 1, 2, 3};
        // A young fish has four rows of 8 frames on each side, chosen by orientation modulo 4.
        // Orientation 5 at step 10 gives the left list, row 1, entry 2 + 8 = 10. The double modulo
        // keeps a negative orientation within the table.
        const int row = kRow[(object.orientation % 8 + 8) % 8];
        return entry_of(object, kPauseList, side, object.step % 8 + 8 * row);
    }
    const i16 entry = Adult_Step_Frame(object.index, 0, static_cast<i16>(object.step));
    // The extra pose lists are filled for stage 6 alone, so other stages fall back to the pause
    // list.
    const int list = f->frame_stage == 6 && object.pose == 1 ? kPoseOneList : kPauseList;
    return entry_of(object, list, side, entry);
}

OffscreenRef Staged_Swim_Frame(const Scene_Object& object) {
    Fish_Record* f = world().fish.get(object.index);
    if (f == nullptr || f->frame_stage == kNoStage) return nullptr;
    const i16 h = object.heading;
    const int side = h == 2 || h == 3 || h == 4 ? 1 : 0;
    if (!grown(*f)) {
        // Three rows of 8 here, matching the 24 swim pictures planned for a young stage.
        const int row = h == 1 || h == 2 ? 1 : h == 4 || h == 5 ? 2 : 0;
        return entry_of(object, kSwimList, side, object.step % 8 + 8 * row);
    }
    // An open mouth goes before the pose below, and the call also advances the hunt counter.
    if (const i32 mouth = mouth_entry(object, *f); mouth >= 0) {
        return entry_of(object, kMouthList, side, mouth);
    }
    if (f->frame_stage == 6 && object.pose == 2) {
        // Entries 0 to 5 of the mouth list belong to hunting, so this pose starts at 6; 16 steps
        // end at 21, the last of the 22 pictures planned for stage 6.
        return entry_of(object, kMouthList, side, object.step % 16 + 6);
    }
    return entry_of(object, kSwimList, side,
                    Adult_Step_Frame(object.index, 1, static_cast<i16>(object.step)));
}

OffscreenRef Staged_Turn_Frame(const Scene_Object& object) {
    const Fish_Record* f = fish_of(object);
    if (f == nullptr || f->frame_stage == kNoStage) return nullptr;
    // A turn_dir of 0 takes the second list of the pair, any other value the first.
    const int side = 1 - (object.turn_dir != 0 ? 1 : 0);
    if (!grown(*f)) return entry_of(object, kTurnList, side, object.step % 8);
    // A hunter with a prey turns with its own set of 32 frames. Young stages have no such lists
    // and have returned already.
    const int list = f->prey_fish != kNoIndex ? kHuntTurnList : kTurnList;
    return entry_of(object, list, side, object.step % 32);
}

OffscreenRef Staged_Float_Frame(const Scene_Object& object) {
    const Fish_Record* f = fish_of(object);
    if (f == nullptr || f->frame_stage == kNoStage) return nullptr;
    return entry_of(object, kFloatList, faces_left(object.orientation),
                    object.step < 3 ? object.step : 3);
}

Rect16 Staged_Sprite_Rect(const Scene_Object& object, const OffscreenRef& picture) {
    const Fish_Record& f = world().fish[object.index];
    const Rect16 frame =
        picture ? picture->port_rect : Get_Stage_Value(Stage_From_Age(object.index, f.age));
    // Sizes are percentages of the frame. A 520 x 150 frame at 50 and 50 becomes 260 x 75 and runs
    // from 37 above the point to 38 below it. The far edges are computed from the near ones, so
    // rounding does not change the size.
    const i32 height = (frame.bottom - frame.top) * i32{f.size_v} / 100;
    const i32 width = (frame.right - frame.left) * i32{f.size_h} / 100;
    const i16 top = static_cast<i16>(object.point.v - height / 2);
    const i16 left = static_cast<i16>(object.point.h - width / 2);
    return {top, left, static_cast<i16>(top + height), static_cast<i16>(left + width)};
}

void Bind_Staged_Fish(std::string engine_folder) {
    Set_Stage_File_Folder(std::move(engine_folder));
    world().install_part(WorldPartSlot::kGrowthStageFrames, std::make_unique<StageFramesPart>());
    Install_Eaten_Slots();
    // The hook objects are file-level statics, so the pointers stay good until Unbind_Staged_Fish
    // clears them.
    Set_Egg_Relation_Hooks(&g_staged_egg_relations);
    Set_Growth_Stage_Speeds(&g_stage_speeds);
}

void Unbind_Staged_Fish() {
    // The pictures are freed first, because emptying the slots in the next line drops the sets
    // without freeing their lists.
    for (i16 stage = 0; stage < kStageSlots; ++stage) Free_Stage_Frames(stage);
    for (Slot& slot : cache().slots) slot = Slot{};
    world().install_part(WorldPartSlot::kGrowthStageFrames, nullptr);
    world().install_part(WorldPartSlot::kEatenSlots, nullptr);
    Set_Egg_Relation_Hooks(nullptr);
    Set_Growth_Stage_Speeds(nullptr);
    Set_Stage_File_Folder("");
}

}  // namespace sim
