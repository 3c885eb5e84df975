// The rewards of tables A and B and the choice between them.
#include "simulation/special/rewards.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "model/aquarium_file_source.h"
#include "model/item_removal.h"
#include "model/lookups.h"
#include "model/special_objects.h"
#include "model/world.h"
#include "model/world_services.h"
#include "simulation/numerics.h"
#include "simulation/special/letters.h"
#include "simulation/special/tank_objects.h"
#include "toolbox/memory.h"
#include "toolbox/random.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "toolbox/result_codes.h"

namespace sim {

using model::Accessory_Record;
using model::Open_Aquarium_File;
using model::Plant_Record;
using model::Plant_Type_Record;
using model::Redraw_Tank_Area;
using model::Remove_Accessory;
using model::Remove_Accessory_Resources_By_Index;
using model::Remove_Special_Res;
using model::same_name;
using model::Special_Object_Table;
using model::special_table;
using model::SpecialTable;
using model::World;
using model::world;
using toolbox::Four_CC;
using toolbox::Get_Handle_Size;
using toolbox::Get_Res_Error;
using toolbox::Get_Res_String;
using toolbox::kCodeStopped;
using toolbox::kDskFulErr;
using toolbox::Load_Res_By_Id;
using toolbox::Mem_Handle;
using toolbox::Point16;
using toolbox::Ranged_Random;
using toolbox::Release_Res;
using toolbox::Res_Type;
using toolbox::Res_Write_Failure;
using toolbox::ResTransaction;

namespace {

constexpr Res_Type kHeaderType = Four_CC("AccH");
constexpr Res_Type kTemplateType = Four_CC("AcH*");
constexpr size_t kComparedByte = 291;
constexpr i16 kRewardTemplate = 130;
constexpr i16 kSecondNameList = 133;
constexpr i16 kRareReward = 50;
constexpr i16 kRareShift = 178;

// The PString name and the compared byte of a header: false when it is missing or short.
struct HeaderKey {
    std::array<u8, 256> name{};
    u8 tag = 0;
};

bool header_key(Res_Type type, i16 id, HeaderKey& key) {
    Mem_Handle h = nullptr;
    if (Load_Res_By_Id(&h, type, id) != 0) return false;
    const u32 size = Get_Handle_Size(h);
    bool ok = *h != nullptr && size > kComparedByte;
    if (ok) {
        const u8* data = *h;
        const size_t length = std::min<size_t>(data[0], size - 1);
        key.name[0] = static_cast<u8>(length);
        std::memcpy(key.name.data() + 1, data + 1, length);
        key.tag = data[kComparedByte];
    }
    Release_Res(h);
    Get_Res_Error();
    return ok;
}

bool pstring_equals(const u8* p, const char* text) {
    const size_t n = std::strlen(text);
    return p[0] == n && std::memcmp(p + 1, text, n) == 0;
}

// Adds the reward where the visited object stands and takes the visited object out, both in one
// change of the aquarium file. The open tank lets the visited object go only once that change is
// stored: a failure or a kill part-way leaves the file and the tank holding the visited object
// with its points, and no reward. 0, -34 when the reward was not stored, or 4001 when there is
// no such accessory.
i16 replace_object(i16 accessory, i16 object_id, i16 shift) {
    const Accessory_Record* a = world().accessories.get(accessory);
    if (a == nullptr) return kCodeStopped;
    const Point16 place{a->vertical, static_cast<i16>(a->horizontal - shift)};
    const i16 depth = a->depth;
    const i16 visited_id = a->id;
    const i16 file = Open_Aquarium_File();
    ResTransaction replaced(file);
    if (!Add_Tank_Object(object_id, place, depth)) return kDskFulErr;
    const auto reward = static_cast<i16>(world().accessories.count() - 1);
    // A missing 'P512' is no failure: the removal only changes the map inside the change.
    Remove_Special_Res(model::kPointsType, visited_id);
    if (Remove_Accessory_Resources_By_Index(accessory) == 0 && replaced.commit()) {
        // The file no longer holds the visited object: the tables let it go (finding nothing
        // of it left in the file to take out).
        Remove_Accessory(accessory);
        return 0;
    }
    // Not stored: the reward leaves the tables again, its file changes dropped with the rest.
    const i16 why = Res_Write_Failure();
    ResTransaction undone(file);
    Remove_Accessory(reward);
    return why;
}

}  // namespace

bool Object_Matches_Template(i16 object_id, i16 template_id) {
    HeaderKey object, reference;
    if (!header_key(kHeaderType, object_id, object)) return false;
    if (!header_key(kTemplateType, template_id, reference)) return false;
    return object.tag == reference.tag && same_name(object.name.data(), reference.name.data());
}

bool Accessory_Matches_Template(i16 accessory, i16 template_id) {
    const Accessory_Record* a = world().accessories.get(accessory);
    return a != nullptr && Object_Matches_Template(a->id, template_id);
}

i16 Give_Special_Reward_A(i16 accessory) {
    return replace_object(accessory, 10600, 0);
}

i16 Give_Special_Reward_B(i16 accessory) {
    const i16 r = Match_Special_Accessory(accessory);
    if (replace_object(accessory, static_cast<i16>(10800 + r), r == kRareReward ? kRareShift : 0) !=
        0)
        return kRewardNotGiven;
    return r;
}

i16 Match_Special_Accessory(i16 accessory) {
    if (Ranged_Random(1, 1000) == 1) return kRareReward;
    HeaderKey reference;
    if (!header_key(kTemplateType, kRewardTemplate, reference)) return 0;
    u8 second[257] = {};
    Get_Res_String(second, kSecondNameList, 1);
    const World& w = world();
    bool acc = false;
    for (i16 i = 0; i < w.accessories.count() && !acc; ++i) {
        HeaderKey key;
        if (!header_key(kHeaderType, w.accessories[i].id, key)) continue;
        const bool named = same_name(key.name.data(), reference.name.data()) ||
                           (second[0] > 0 && same_name(key.name.data(), second));
        acc = named && key.tag == reference.tag;
    }
    bool plant = false;
    const Accessory_Record* visited = w.accessories.get(accessory);
    for (i16 i = 0; visited && i < w.plants.count() && !plant; ++i) {
        const Plant_Record& p = w.plants[i];
        const Plant_Type_Record* type = w.plant_types.get(p.type);
        if (type == nullptr || !pstring_equals(type->name.data(), "Silver Reed")) continue;
        const i32 dv = visited->vertical - p.vertical;
        const i32 dh = visited->horizontal - p.horizontal;
        plant = dv >= 310 && dv <= 326 && dh >= 72 && dh <= 92;
    }
    if (acc && plant) {
        const i32 d = sim::trunc_i32(w.filter.dirtiness * 10);
        return d % 2 == 1 ? 40 : 30;
    }
    if (plant) return 20;
    if (acc) return 10;
    return 0;
}

void Test_Special_Object_Command(i16 r) {
    const Special_Object_Table& t = special_table(SpecialTable::kB);
    if (t.count <= 0) return;
    if (replace_object(static_cast<i16>(t.entries[0].accessory), static_cast<i16>(10800 + r),
                       r == kRareReward ? kRareShift : 0) != 0)
        return;
    Redraw_Tank_Area(world().aquarium.tank_rect);
    if (r == 40) Send_Letter_Family_Unless_Pending(10800);
}

}  // namespace sim
