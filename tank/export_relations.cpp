// Unlinking guarded clutches, clutches held in the mouth and carried young before an export.
#include "tank/export_relations.h"

#include "model/world.h"
#include "presentation/egg_pictures.h"
#include "presentation/scene_objects.h"
#include "presentation/tank_window_port.h"
#include "simulation/staged/relations.h"
#include "tank/aquarium_state.h"
#include "toolbox/errors.h"
#include "toolbox/res/res_access.h"

using toolbox::Four_CC;
using toolbox::Remove_Res_By_Id_No_Update;
using toolbox::Report_Error;
using toolbox::Res_Type;

using sim::Fish_Carry_Point;

using model::Egg_Record;
using model::EggTable;
using model::Fish_Record;
using model::FishTable;
using model::kNoIndex;
using model::kSceneEgg;
using model::kSceneFish;
using model::NamedId;
using model::Scene_Object;
using model::SceneList;
using model::world;
using toolbox::Point16;

namespace tank {

using presentation::Build_Egg_Sprite_Picture;
using presentation::New_Egg_Scene_Object;
using presentation::Redraw_Whole_Tank;

namespace {

// The value names the kind of unlinking, not the question: kReleaseFromGuard serves both a guarded
// clutch and a young fish carried by its father, and the Break function that runs decides which is
// meant.
enum Answer : i16 {
    kNoAnswer = -1,
    kReleaseFromGuard = 1,
    kTakeOutOfMouth = 2,
    kStopGathering = 3,
    kReleaseYoung = 4
};
// Carries the consent from a Confirm function to the Break function after it. There is one answer
// for the whole module and the Break functions do not reset it, so each Break must follow the
// Confirm for the same item, with no other Confirm in between.
Answer g_answer = kNoAnswer;

bool ask(i16 question, Answer answer) {
    // Only 0 counts as consent. On any other result g_answer keeps the kNoAnswer that the Confirm
    // function set, so a later Break undoes nothing.
    if (Report_Error(question, 2, 0) != 0) return false;
    g_answer = answer;
    return true;
}

// Young and clutches store their father as a name and own_id, not as a table index, so both parts
// have to match.
bool is_father(const Fish_Record& fish, const NamedId& father) {
    return fish.own_id == father.own_id && fish.name == father.name;
}

// The first fish of `species` that is the given father.
Fish_Record* father_of(i16 species, const NamedId& father) {
    FishTable& table = world().fish;
    for (i16 i = 0; i < table.count(); ++i) {
        Fish_Record* f = table.get(i);
        if (f != nullptr && f->species == species && is_father(*f, father)) return f;
    }
    return nullptr;
}

void remove_relation_record(Res_Type type, u16 id) {
    Remove_Res_By_Id_No_Update(static_cast<i16>(id), type, Aquarium_File());
}

// Confirm_Remove_Fish tests gather_count and gathered_clutch separately, so clearing just one of
// them would bring the question up again.
void stop_gathering(Fish_Record& fish) {
    fish.gather_count = kNoIndex;
    fish.gathered_clutch = kNoIndex;
    fish.guard_phase = kNoIndex;
}

Scene_Object* scene_object_of(i16 type, i16 index, i16& position) {
    SceneList& scene = world().scene;
    // The search starts at 1, so entry 0 is never returned. `position` is written only on a match.
    for (i16 i = 1; i < scene.count(); ++i) {
        if (scene[i].type == type && scene[i].index == index) {
            position = i;
            return &scene[i];
        }
    }
    return nullptr;
}

// Moves an object to `point`, keeping its size.
void move_to(Scene_Object& object, Point16 point) {
    // The size is taken before the edges change, and `point` becomes the centre. With width 31 and
    // point.h 100, left is 100 - 15 = 85 and right is 85 + 31 = 116; adding half the width to the
    // point instead would give 115 and lose a pixel on each move.
    const i16 width = static_cast<i16>(object.rect.right - object.rect.left);
    const i16 height = static_cast<i16>(object.rect.bottom - object.rect.top);
    object.point = point;
    object.rect.left = static_cast<i16>(point.h - width / 2);
    object.rect.top = static_cast<i16>(point.v - height / 2);
    object.rect.right = static_cast<i16>(object.rect.left + width);
    object.rect.bottom = static_cast<i16>(object.rect.top + height);
}

// The clutch a fish holds in its mouth is put back into the tank at its mouth.
void spit_out_clutch(i16 fish, Egg_Record& egg, i16 egg_index) {
    // A clutch in a mouth is loaded without a scene object, so one has to be made before the
    // search below can find it.
    New_Egg_Scene_Object(egg_index);
    i16 position = 0;
    if (Scene_Object* object = scene_object_of(kSceneEgg, egg_index, position)) {
        move_to(*object, Fish_Carry_Point(fish));
        // The record takes over the object's new place, and the changed byte makes the next
        // Save_All_Eggs write it to the file.
        egg.vertical = object->point.v;
        egg.horizontal = object->point.h;
        egg.changed = 1;
        Build_Egg_Sprite_Picture(position);
        Redraw_Whole_Tank();
    }
}

// Every young fish carried by `father` comes out of its mouth.
void release_all_young(i16 father_index, Fish_Record& father) {
    FishTable& table = world().fish;
    for (i16 i = 0; i < table.count(); ++i) {
        Fish_Record* young = table.get(i);
        // A young fish of this father that already swims free has no carrier and is left where it
        // is.
        if (young == nullptr || young->carrier_fish == kNoIndex ||
            !is_father(father, young->father))
            continue;
        young->carrier_fish = kNoIndex;
        remove_relation_record(Four_CC("FsI3"), young->id);
        // The counter stops at 0 even if more young are found than it had recorded.
        if (father.young_count > 0) --father.young_count;
        i16 position = 0;
        // A young fish without a scene object is still unlinked; only the placing at the father's
        // mouth is skipped.
        if (Scene_Object* object = scene_object_of(kSceneFish, i, position)) {
            object->pose = 0;
            move_to(*object, Fish_Carry_Point(father_index));
        }
    }
}

}  // namespace

// True means the export may go on, also when there is no such clutch. Guard states 1 and 2 share a
// question, state 3 has its own, and any other state asks nothing.
bool Confirm_Remove_Egg(i16 egg) {
    g_answer = kNoAnswer;
    const Egg_Record* record = world().eggs.get(egg);
    if (record == nullptr) return true;
    if (record->guard_state == 1 || record->guard_state == 2)
        return ask(kQuestionGuardedClutch, kReleaseFromGuard);
    if (record->guard_state == 3) return ask(kQuestionClutchInMouth, kTakeOutOfMouth);
    return true;
}

// The first test that fits decides the single question. A fish with both a clutch in its mouth and
// a gather_count set is asked 2040, and the remembered answer is kTakeOutOfMouth.
bool Confirm_Remove_Fish(i16 fish) {
    g_answer = kNoAnswer;
    const Fish_Record* f = world().fish.get(fish);
    if (f == nullptr) return true;
    if (f->carrier_fish != kNoIndex) return ask(kQuestionCarriedYoung, kReleaseFromGuard);
    if (f->mouth_clutch != kNoIndex) return ask(kQuestionFishHoldsClutch, kTakeOutOfMouth);
    if (f->gather_count != kNoIndex || f->gathered_clutch != kNoIndex)
        return ask(kQuestionGatheringFish, kStopGathering);
    if (f->young_count >= 1) return ask(kQuestionFishCarriesYoung, kReleaseYoung);
    return true;
}

void Break_Egg_Relations(i16 egg) {
    Egg_Record* record = world().eggs.get(egg);
    if (record == nullptr || g_answer == kNoAnswer) return;
    // The father may be gone from the tank; the clutch's own side is then undone alone.
    Fish_Record* father = father_of(record->species, record->father);
    if (g_answer == kReleaseFromGuard) {
        record->guard_state = kNoIndex;
        if (father != nullptr) stop_gathering(*father);
    } else if (g_answer == kTakeOutOfMouth) {
        record->guard_state = kNoIndex;
        record->egg_carrier = kNoIndex;
        remove_relation_record(Four_CC("EgI3"), record->id);
        if (father != nullptr) father->mouth_clutch = kNoIndex;
    }
}

void Break_Fish_Relations(i16 fish) {
    Fish_Record* f = world().fish.get(fish);
    if (f == nullptr) return;
    switch (g_answer) {
        case kReleaseFromGuard:
            if (Fish_Record* father = father_of(f->species, f->father)) {
                f->carrier_fish = kNoIndex;
                remove_relation_record(Four_CC("FsI3"), f->id);
                if (father->young_count > 0) --father->young_count;
            }
            break;
        case kTakeOutOfMouth:
            // mouth_clutch is used as the index of the clutch throughout this block, so it can be
            // cleared only after it.
            if (Egg_Record* egg = world().eggs.get(f->mouth_clutch)) {
                spit_out_clutch(fish, *egg, f->mouth_clutch);
                egg->guard_state = kNoIndex;
                egg->egg_carrier = kNoIndex;
                remove_relation_record(Four_CC("EgI3"), egg->id);
            }
            f->mouth_clutch = kNoIndex;
            break;
        case kStopGathering: {
            EggTable& eggs = world().eggs;
            // The clutch is found through its father's identity, and the loop ends at the first
            // match. The fish's own fields are reset below whether or not a clutch was found.
            for (i16 i = 0; i < eggs.count(); ++i) {
                Egg_Record* egg = eggs.get(i);
                if (egg != nullptr && is_father(*f, egg->father)) {
                    egg->guard_state = kNoIndex;
                    break;
                }
            }
            stop_gathering(*f);
            break;
        }
        case kReleaseYoung:
            // Both arguments are needed: the index gives the mouth position, the record gives the
            // identity to compare and the counter to lower.
            release_all_young(fish, *f);
            break;
        case kNoAnswer:
            break;
    }
}

}  // namespace tank
