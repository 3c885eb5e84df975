// Guarding, carrying and the renumbering of the staged fish's relation words.
#include "simulation/staged/relations.h"

#include <algorithm>
#include <array>

#include "model/fish_setters.h"
#include "model/scene_list.h"
#include "model/world.h"
#include "simulation/catching_up.h"
#include "simulation/staged/guard_records.h"
#include "simulation/staged/predation.h"

namespace sim {

using model::Egg_Record;
using model::Find_Fish_Sprite_Handle;
using model::Fish_Condition;
using model::Fish_Record;
using model::kNoIndex;
using model::NamedId;
using model::Scene_Object;
using model::Set_Fish_Condition;
using model::World;
using model::world;
using toolbox::Point16;
using toolbox::Rect16;

namespace {

// Keeps the ties between a father, his clutch and his young, which are stored as table indexes on
// both sides. Parents are found by species, own id and name, because indexes do not outlast
// loading or removals. A guarded clutch builds up the father's count until he gathers it, then it
// moves into his mouth and is passed to the eaten-clutch slot, which takes its sprite away. Young
// can be carried as well, and leave at his carry point with his young count lowered. After each
// removal the index words of all fish and eggs must be renumbered once.
constexpr i16 kOwnFather = 999;
using model::kHiddenPose;
constexpr i16 kTurning = 3;

struct MouthTableRow {
    i16 xa, xb, ya, yb, side, depth;
};

// In the coordinates of a stage-6 frame (520 x 150), one row per frame of the 32-frame turn.
constexpr std::array<MouthTableRow, 32> kMouthTable{{
    {472, 520, 40, 80, 1, 3}, {464, 520, 38, 80, 1, 1}, {470, 520, 38, 80, 1, 1},
    {472, 520, 38, 80, 1, 1}, {435, 488, 25, 80, 2, 1}, {415, 465, 30, 80, 2, 1},
    {380, 425, 35, 80, 2, 1}, {330, 374, 35, 80, 2, 1}, {285, 325, 38, 80, 2, 1},
    {247, 292, 40, 80, 2, 3}, {199, 244, 40, 80, 2, 3}, {157, 202, 40, 80, 2, 3},
    {125, 170, 40, 80, 2, 3}, {92, 137, 40, 80, 2, 3},  {62, 107, 40, 80, 2, 3},
    {32, 77, 40, 80, 2, 3},   {0, 47, 40, 80, 2, 3},    {0, 35, 45, 80, 2, 2},
    {40, 60, 45, 80, 2, 2},   {55, 85, 45, 80, 1, 2},   {90, 130, 45, 80, 1, 2},
    {127, 167, 45, 80, 1, 2}, {147, 187, 45, 80, 1, 2}, {160, 200, 45, 80, 1, 2},
    {200, 240, 45, 80, 1, 3}, {234, 284, 45, 80, 1, 3}, {277, 317, 45, 80, 1, 3},
    {317, 357, 45, 80, 1, 3}, {350, 395, 45, 80, 1, 3}, {382, 427, 45, 80, 1, 3},
    {412, 457, 45, 80, 1, 3}, {442, 482, 45, 80, 1, 3},
}};

bool matches(const Fish_Record& f, i16 species, const NamedId& parent) {
    return f.species == species && f.own_id == parent.own_id && f.name == parent.name;
}

// The last fish of the species that the parent entry names.
i16 find_parent(i16 species, const NamedId& parent) {
    const World& w = world();
    i16 found = kNoIndex;
    for (i16 i = 0; i < w.fish.count(); ++i) {
        if (matches(w.fish[i], species, parent)) found = i;
    }
    return found;
}

// When index 3 leaves, 5 becomes 4, 3 becomes kNoIndex and 2 stays. Empty words are negative, so
// they lie below any removed index and are left alone.
void lower(i16& index, i16 removed) {
    if (index == removed) {
        index = kNoIndex;
    } else if (index > removed) {
        --index;
    }
}

// The egg is marked changed just when its state really differs, so repeated calls with the same
// state leave the flag as it was.
void set_guard_state(Egg_Record& egg, i16 state) {
    if (egg.guard_state == state) return;
    egg.guard_state = state;
    egg.changed = 1;
}

void show_sprite(i16 fish) {
    if (Scene_Object* object = Find_Fish_Sprite_Handle(fish)) object->pose = 0;
}

// Carried young are picked by looking up their father again, not by comparing the carrier index.
// Set_Carrier_Fish does not lower a father's count when it frees a young fish, so that is done
// here.
void release_young(i16 father, bool hurt) {
    World& w = world();
    for (i16 i = 0; i < w.fish.count(); ++i) {
        if (w.fish[i].carrier_fish == kNoIndex || Find_Fish_Parents(i).father != father) continue;
        Set_Carrier_Fish(i, kNoIndex);
        Place_Released_Young(i, father);
        Fish_Record& dad = w.fish[father];
        if (dad.young_count > 0) --dad.young_count;
        if (hurt) {
            Fish_Condition condition = w.fish[i].condition;
            // A health of 85 becomes 8; 7 would become 0 and is raised to 1, so the young fish
            // keeps some health.
            condition.health = static_cast<i16>(std::max(1, condition.health / 10));
            Set_Fish_Condition(i, condition);
        }
    }
}

}  // namespace

ParentIndexes Find_Fish_Parents(i16 fish) {
    const Fish_Record* f = world().fish.get(fish);
    if (f == nullptr) return {};
    return {find_parent(f->species, f->mother), find_parent(f->species, f->father)};
}

ParentIndexes Find_Egg_Parents(i16 egg) {
    const Egg_Record* e = world().eggs.get(egg);
    if (e == nullptr) return {};
    return {find_parent(e->species, e->mother), find_parent(e->species, e->father)};
}

MouthRow Mouth_Offset(i16 step, i16 turn_dir, i16 stage) {
    const bool backward = turn_dir == 1;
    // The table is stored for turn_dir 1. The other direction starts half a turn later, and the
    // double modulo keeps the row within 0 to 31 even for a negative step.
    const size_t index = static_cast<size_t>(((backward ? step : step + 16) % 32 + 32) % 32);
    const MouthTableRow& row = kMouthTable[index];
    i32 xa = row.xa, xb = row.xb, side = row.side;
    if (!backward) {
        // Mirroring swaps the two ends as well as the side. Step 0 with turn_dir 0 uses row 16,
        // where 0..47 with side 2 becomes 473..520 with side 1. At stage 4 that scales to 272..300
        // across and 25..51 down.
        xa = 520 - row.xb;
        xb = 520 - row.xa;
        side = 3 - row.side;
    }
    double sx = 1.0, sy = 1.0;
    if (stage == 4) {
        sx = 0.577;
        sy = 0.647;
    } else if (stage == 5) {
        sx = 0.904;
    }
    return {static_cast<i16>(xa * sx),     static_cast<i16>(xb * sx), static_cast<i16>(row.ya * sy),
            static_cast<i16>(row.yb * sy), static_cast<i16>(side),    row.depth};
}

// The mouth lies at 6/52 of the width when the fish faces left, at 46/52 otherwise, and at 6/15 of
// the height. A rect of 520 x 150 gives 60 or 460 across and 60 down.
Point16 Mouth_Point(const Scene_Object& object) {
    const Rect16& r = object.rect;
    const i32 width = r.right - r.left;
    const i32 height = r.bottom - r.top;
    const bool left = object.orientation >= 2 && object.orientation <= 5;
    const i32 h = r.left + width * (left ? 6 : 46) / 52;
    return {static_cast<i16>(r.top + height * 6 / 15), static_cast<i16>(h)};
}

Point16 Fish_Carry_Point(i16 fish) {
    const Scene_Object* object = Find_Fish_Sprite_Handle(fish);
    const Fish_Record* f = world().fish.get(fish);
    if (object == nullptr || f == nullptr) return {};
    // The resting mouth position does not hold during a turn, so a turning fish takes its point
    // from the table row for the current step.
    if (object->move_state != kTurning) return Mouth_Point(*object);
    const MouthRow row =
        Mouth_Offset(static_cast<i16>(object->step), object->turn_dir, f->growth_stage);
    const Rect16& r = object->rect;
    return {static_cast<i16>(r.top + (row.ya + row.yb) / 2),
            static_cast<i16>(r.left + (row.side == 1 ? row.xa : row.xb))};
}

void Assign_Egg_To_Mother(i16 egg, u32 minutes) {
    World& w = world();
    Egg_Record* e = w.eggs.get(egg);
    if (e == nullptr || w.fish.count() == 0) return;
    i16 father = kNoIndex;
    for (i16 i = 0; i < w.fish.count() && father == kNoIndex; ++i) {
        if (matches(w.fish[i], e->species, e->father)) father = i;
    }
    if (father == kNoIndex) {
        set_guard_state(*e, kNoIndex);
        return;
    }
    Fish_Record& f = w.fish[father];
    // A father already gathering a clutch is left alone, and a count of kNoIndex means that he is
    // not guarding, so no minutes are added.
    if (f.gathered_clutch != kNoIndex || f.gather_count == kNoIndex) return;
    // Added in 64 bits and capped at 32767, because a long span of minutes would otherwise wrap
    // into a negative count.
    f.gather_count =
        static_cast<i16>(std::min<u64>(u64{static_cast<u16>(f.gather_count)} + minutes, 32767));
    // Stronger fathers need less time: power 50 needs a count of 10, power 100 a count of 5.
    if (f.gather_count < 15 - f.condition.power / 10) return;
    f.gathered_clutch = egg;
    f.guard_phase = 0;
    set_guard_state(*e, kBeingTaken);
    // During the catch-up the clutch is taken in this same call and its sprite removed, without
    // waiting for the gathering to be played.
    if (catching_up()) {
        Take_Clutch_Into_Mouth(father);
        Remove_Eaten_Egg();
    }
}

void Take_Clutch_Into_Mouth(i16 fish) {
    World& w = world();
    Fish_Record* f = w.fish.get(fish);
    if (f == nullptr) return;
    // Copied first, because the gathering words are cleared next. They are cleared even if the
    // clutch no longer exists, which ends the guarding in that case too.
    const i16 clutch = f->gathered_clutch;
    f->gather_count = kNoIndex;
    f->gathered_clutch = kNoIndex;
    f->guard_phase = kNoIndex;
    Egg_Record* e = w.eggs.get(clutch);
    if (e == nullptr) return;
    f->mouth_clutch = clutch;
    set_guard_state(*e, kInMouth);
    // Set before the slot is filled, since Remove_Eaten_Egg reads the carrier for its event.
    e->egg_carrier = fish;
    Set_Eaten_Clutch(clutch);
}

// On -1 the point and depth are left untouched, so the caller must check the result before using
// them.
i16 Place_Hatchling_At_Father(i16 egg, Point16& point, i16& depth) {
    Egg_Record* e = world().eggs.get(egg);
    if (e == nullptr) return -1;
    const i16 father = Find_Egg_Parents(egg).father;
    const Scene_Object* object = father != kNoIndex ? Find_Fish_Sprite_Handle(father) : nullptr;
    if (object == nullptr) {
        set_guard_state(*e, kNoIndex);
        return -1;
    }
    point = Mouth_Point(*object);
    depth = object->depth;
    return 0;
}

// Each call with a present father adds one to his young count, so it should run once per carried
// young. Freeing does not subtract; the callers do that. The value 999 is looked up as the own
// father before any index check, and a father who is not in the table counts as none.
i16 Set_Carrier_Fish(i16 young, i16 father) {
    World& w = world();
    Fish_Record* f = w.fish.get(young);
    if (f == nullptr) return 0;
    if (father == kOwnFather) father = Find_Fish_Parents(young).father;
    if (w.fish.get(father) == nullptr) father = kNoIndex;
    f->carrier_fish = father;
    if (father == kNoIndex) return Remove_FsI3(f->id);
    Fish_Record& dad = w.fish[father];
    if (dad.young_count < 65535) ++dad.young_count;
    return 0;
}

void Place_Released_Young(i16 young, i16 father) {
    Scene_Object* object = Find_Fish_Sprite_Handle(young);
    if (object == nullptr) return;
    object->pose = 0;
    if (father == kNoIndex || Find_Fish_Sprite_Handle(father) == nullptr) return;
    const Point16 at = Fish_Carry_Point(father);
    // The offsets are taken before the point is overwritten. Moving the rect by them keeps the
    // sprite's size, and the target is set to the same spot so the fish does not head for its old
    // one.
    const i16 dv = static_cast<i16>(at.v - object->point.v);
    const i16 dh = static_cast<i16>(at.h - object->point.h);
    object->point = at;
    object->rect = {
        static_cast<i16>(object->rect.top + dv), static_cast<i16>(object->rect.left + dh),
        static_cast<i16>(object->rect.bottom + dv), static_cast<i16>(object->rect.right + dh)};
    object->target = at;
}

void Young_Leaves_Mouth(i16 young) {
    World& w = world();
    if (w.fish.get(young) == nullptr) return;
    // The father is looked up first, as both the placing and the lowering of his count need his
    // index.
    const i16 father = Find_Fish_Parents(young).father;
    Place_Released_Young(young, father);
    Set_Carrier_Fish(young, kNoIndex);
    if (father != kNoIndex && w.fish[father].young_count > 0) --w.fish[father].young_count;
}

void Release_Young_On_Death(i16 father) {
    release_young(father, true);
}

void Release_All_Young(i16 father) {
    release_young(father, false);
}

void Relink_Egg_Guards() {
    World& w = world();
    for (i16 i = 0; i < w.eggs.count(); ++i) {
        // The guard state is written directly here, not through set_guard_state, so relinking
        // after a load does not mark the clutch as changed.
        Egg_Record& e = w.eggs[i];
        if (e.guard_state == kNoIndex) continue;
        const i16 father = Find_Egg_Parents(i).father;
        if (father == kNoIndex) {
            e.guard_state = kNoIndex;
            Remove_EgI3(e.id);
        } else if (e.guard_state == kInMouth) {
            e.egg_carrier = father;
            w.fish[father].mouth_clutch = i;
        }
    }
}

void Relink_Carried_Young(i16 fish) {
    Set_Carrier_Fish(fish, kOwnFather);
    // Without a father in the tank the young fish is free, and its sprite must be shown or it
    // would stay hidden.
    if (world().fish[fish].carrier_fish == kNoIndex) show_sprite(fish);
}

// Run this once after loading. Afterwards the carrier word holds a real index, and a young fish
// carried by the fish at index 1 would look like an unlinked one and be counted again.
void Relink_Guarding_Fish() {
    World& w = world();
    for (i16 i = 0; i < w.fish.count(); ++i) {
        // While loading, 1 marks a carried young (its father is not known yet).
        if (w.fish[i].carrier_fish == 1) Relink_Carried_Young(i);
    }
}

void Join_Imported_Staged_Fish(i16 fish) {
    World& w = world();
    const Fish_Record& f = w.fish[fish];
    if (f.growth_stage > 3 && w.aquarium.speed > 0) Roll_Hunting_Flag(fish);
    if (f.carrier_fish != kNoIndex) Relink_Carried_Young(fish);
}

// Must run while the egg record is still in the table, because the father is found through its
// parent entry.
void Unlink_Egg_Guard(i16 egg) {
    World& w = world();
    Egg_Record* e = w.eggs.get(egg);
    if (e == nullptr || e->guard_state == kNoIndex) return;
    if (Fish_Record* father = w.fish.get(Find_Egg_Parents(egg).father)) {
        father->mouth_clutch = kNoIndex;
        father->gathered_clutch = kNoIndex;
        father->guard_phase = 0;
        father->gather_count = kNoIndex;
    }
    Remove_EgI3(e->id);
}

// Called after the fish has left, so the loop covers the shortened table. Running it twice for one
// removal would lower the remaining indexes too far.
void Renumber_Fish_Relations(i16 removed) {
    World& w = world();
    for (i16 i = 0; i < w.fish.count(); ++i) {
        Fish_Record& f = w.fish[i];
        lower(f.hunter_fish, removed);
        lower(f.prey_fish, removed);
        lower(f.carrier_fish, removed);
    }
    for (i16 i = 0; i < w.eggs.count(); ++i) lower(w.eggs[i].egg_carrier, removed);
    Renumber_Eaten_Fish(removed);
}

void Renumber_Egg_Relations(i16 removed) {
    World& w = world();
    for (i16 i = 0; i < w.fish.count(); ++i) {
        Fish_Record& f = w.fish[i];
        lower(f.gathered_clutch, removed);
        lower(f.mouth_clutch, removed);
    }
    Renumber_Eaten_Clutch(removed);
}

}  // namespace sim
