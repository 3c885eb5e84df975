// Contact objects and the nests of species 11000.
#include "simulation/special/special_links.h"

#include <algorithm>

#include "model/fish_access.h"
#include "model/fish_setters.h"
#include "model/notices.h"
#include "model/scene_list.h"
#include "model/special_objects.h"
#include "model/world.h"
#include "simulation/fish_damage.h"
#include "simulation/numerics.h"
#include "simulation/special/resting_fish.h"
#include "simulation/special/letters.h"
#include "simulation/special/rewards.h"
#include "toolbox/host_services.h"
#include "toolbox/random.h"
#include "toolbox/res/res_access.h"

using toolbox::Four_CC;
using toolbox::Get_Language;
using toolbox::kMsgResMissing;
using toolbox::Ranged_Random;
using toolbox::Rect16;
using toolbox::Res_Exists;
using toolbox::Res_Presence;

namespace sim {

using model::Accessory_Record;
using model::Add_Special_Res;
using model::Find_Accessory_Sprite;
using model::Find_Fish_Sprite_Handle;
using model::Fish_Condition;
using model::Fish_Record;
using model::kNestMarkType;
using model::kNoIndex;
using model::kPointsType;
using model::kSceneAccessory;
using model::Load_Special_Word;
using model::Post_Fish_Changed;
using model::Scene_Object;
using model::Set_Fish_Condition;
using model::Set_Fish_Special_State;
using model::Species_Record;
using model::World;
using model::world;
using model::Write_Special_Res;

namespace {

// Register_Tank_Object in tank_objects.cpp stores this same value, from its own constant, in
// special_kind of object 10840; the two constants must stay equal.
constexpr i16 kContactKind = 1;
constexpr i16 kContactTemplate = 131;
constexpr u16 kCauseContact = 21;
constexpr i16 kFrontDepth = 100;

bool dated_gift_pending = false;

// An index without a species record gives 0, which is below 10000 and equals none of the codes
// tested here, so such a fish counts as ordinary.
u16 species_code(const Fish_Record& f) {
    const Species_Record* s = world().species.get(f.species);
    return s ? s->id : 0;
}

// The comparisons are strict: rectangles that only share an edge, such as right 50 against left
// 50, do not meet.
bool rects_meet(const Rect16& a, const Rect16& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

void Step_Special_Object_Contact(Scene_Object& object) {
    World& w = world();
    if (object.type != kSceneAccessory) return;
    const Accessory_Record* a = w.accessories.get(object.index);
    if (a == nullptr || a->special_kind != kContactKind) return;
    // Cleared before the search, so the animation stops on the first step that finds no fish
    // touching.
    object.active = 0;
    i16 touching = kNoIndex;
    // The search ends at the first hit: of several touching fish only the one with the lowest
    // index is affected in a step.
    for (i16 i = 0; i < w.fish.count() && touching < 0; ++i) {
        const Fish_Record& f = w.fish[i];
        if (species_code(f) < 10000 || f.death_time != 0) continue;
        const Scene_Object* sprite = Find_Fish_Sprite_Handle(i);
        if (sprite != nullptr && rects_meet(sprite->rect, object.rect)) touching = i;
    }
    if (touching < 0) return;
    object.active = 1;
    const double speed = w.aquarium.speed;
    // With the speed at zero the object still animates, but the fish's health is left alone.
    if (speed <= 0.0) return;
    // The health swing grows with the speed but is at least 3: speed 40 gives 40 / 5 = 8, so a
    // change of -8 to 8, while speed 10 gives 2, raised to 3.
    const i16 j = static_cast<i16>(std::max<i32>(sim::trunc_i32(speed) / 5, 3));
    Fish_Record& f = w.fish[touching];
    Fish_Condition c = f.condition;
    c.health = static_cast<i16>(std::clamp<i32>(c.health + Ranged_Random(-j, j), 0, 100));
    Set_Fish_Condition(touching, c);
    f.changed = 1;
    // This reads the fish's record through the reference, not the copy c. Health equal to the
    // death limit already kills.
    if (f.condition.health > f.condition.death_limit) {
        Post_Fish_Changed(touching, "210");
    } else {
        Kill_Fish(touching, kCauseContact);
    }
}

// Does its work once per fish: when a mark is already there, a later clutch changes neither the
// rest state nor the depth.
void Mark_Nest_Fish(i16 fish) {
    Fish_Record* f = world().fish.get(fish);
    if (f == nullptr) return;
    // Keyed by the fish's object id, like the fish's other resources: the mark travels with an
    // exported fish and goes with a removed one.
    const auto id = static_cast<i16>(f->id);
    // Only a fish without a mark gets a new one: a mark that is stored but cannot be read now is
    // kept.
    if (Res_Presence(id, kNestMarkType) != kMsgResMissing) return;
    Add_Special_Res(kNestMarkType, id, 0, 2);
    Set_Fish_Special_State(fish, kSpecialStateSeeking);
    // A fish at depth 40 moves to 140, while one at 100 or more keeps its depth. A fish without a
    // sprite gets the mark and the state only.
    if (Scene_Object* sprite = Find_Fish_Sprite_Handle(fish); sprite && sprite->depth < kFrontDepth)
        sprite->depth = static_cast<i16>(sprite->depth + kFrontDepth);
}

// Lowers the count in place and never raises it. Without the reference header no young survive,
// whatever lies under the clutch.
void Check_Special_Accessory(i16& count, const Rect16& egg_rect) {
    World& w = world();
    if (Res_Exists(kContactTemplate, Four_CC("AcH*")) == 0) {
        count = 0;
        return;
    }
    // The last digit of dirt in tenths picks one of three outcomes: dirtiness 2.5 gives 25, and 25
    // % 3 = 1.
    const i32 d = sim::trunc_i32(w.filter.dirtiness * 10) % 3;
    for (i16 i = 0; i < w.accessories.count(); ++i) {
        const i16 at = Find_Accessory_Sprite(i);
        // The cheap overlap test comes first, because the template match loads two headers for
        // each accessory it is asked about.
        if (at < 0 || !rects_meet(w.scene[at].rect, egg_rect)) continue;
        if (!Accessory_Matches_Template(i, kContactTemplate)) continue;
        // Over a contact object 2 leaves a random number from 4 up to the count, 1 leaves at most
        // 3 and 0 at most 1. Six young with d = 2 become 4 to 6; a count of 3 stays 3.
        if (d == 2 && count >= 4) count = Ranged_Random(4, count);
        else if (d == 1 && count >= 3) count = 3;
        else if (d == 0 && count >= 1) count = 1;
        // Only the first matching object under the clutch is credited, even if the clutch overlaps
        // several.
        Count_Special_Visit(i);
        return;
    }
    // With no contact object under the clutch the limits are lower: at most 2, 1 or 0 young.
    if (d == 2 && count >= 2) count = 2;
    else if (d == 1 && count >= 1) count = 1;
    else if (d == 0) count = 0;
}

void Count_Special_Visit(i16 accessory) {
    const Accessory_Record* a = world().accessories.get(accessory);
    if (a == nullptr) return;
    u32 clutches = 0;
    const i16 read = Load_Special_Word(kPointsType, a->id, clutches);
    if (read == 0) {
        Write_Special_Res(kPointsType, a->id, clutches + 1);
    } else if (read == kMsgResMissing) {
        // A missing record starts at 1 rather than 0, since this clutch is the first one counted.
        Add_Special_Res(kPointsType, a->id, 1, 4);
    }
    // A count that is stored but cannot be read is left as it is: this clutch goes uncounted.
}

bool Dated_Gift_Flag() {
    return dated_gift_pending;
}

void Set_Dated_Gift_Flag(bool pending) {
    dated_gift_pending = pending;
}

// Each parent is tested by its own species, so a male that is gone or of another species does not
// keep the female from being marked. For a clutch of species 11200 the male plays no part.
void Special_Clutch_Laid(i16 female, i16 male) {
    const World& w = world();
    const Fish_Record* her = w.fish.get(female);
    if (her == nullptr) return;
    const u16 code = species_code(*her);
    if (code == 11000) {
        Mark_Nest_Fish(female);
        if (const Fish_Record* him = w.fish.get(male); him && species_code(*him) == 11000)
            Mark_Nest_Fish(male);
    } else if (code == 11200) {
        Send_Letter_11200();
    }
}

bool Name_Gift_Fish(Fish_Record& baby) {
    const Species_Record* s = world().species.get(baby.species);
    if (Get_Language() != 1 || s == nullptr || s->id != 10300) return false;
    static constexpr char kGiftName[] = "Inorganic Fish";
    // The name is a length byte followed by its characters, here 14 and no closing zero, hence
    // sizeof less one. Clearing the array first leaves nothing of an older name behind the new
    // one.
    baby.name.fill(0);
    baby.name[0] = sizeof(kGiftName) - 1;
    std::copy(kGiftName, kGiftName + sizeof(kGiftName) - 1, baby.name.begin() + 1);
    return true;
}

}  // namespace sim
