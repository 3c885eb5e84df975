// Posting, arming and delivering letters.
#include "simulation/special/letters.h"

#include <algorithm>
#include <array>

#include "model/process_list.h"
#include "model/special_objects.h"
#include "model/world.h"
#include "model/world_services.h"
#include "simulation/catching_up.h"
#include "simulation/special/tank_objects.h"
#include "toolbox/aquarium_events.h"
#include "toolbox/clock.h"
#include "toolbox/random.h"
#include "toolbox/res/res_access.h"

namespace sim {

using model::AccessoryTable;
using model::Add_Process;
using model::Add_Special_Res;
using model::kMailType;
using model::kNoIndex;
using model::kProcessLetter;
using model::Process_Entry;
using model::Read_Special_Word;
using model::Redraw_Tank_Area;
using model::Remove_Process_At;
using model::Remove_Special_Res;
using model::world;
using toolbox::Four_CC;
using toolbox::Get_Current_Seconds;
using toolbox::kMsgResMissing;
using toolbox::Point16;
using toolbox::Ranged_Random;
using toolbox::Rect16;
using toolbox::Report_Simulation_Event;
using toolbox::Res_Presence;
using toolbox::Res_Type;

namespace {

constexpr Res_Type kObjectRecordType = Four_CC("FO_I");
constexpr i16 kEventLetter = -40;
constexpr i16 kHealingKind = 2;
constexpr i16 kFamily11200 = 11200;

struct LetterFamily {
    i16 family;
    i16 count;
    std::array<u32, 3> delay_minutes;  // after posting
    i16 first_object;                  // letter object k of n = 0
};

constexpr std::array<LetterFamily, 4> kFamilies{{
    {10600, 3, {4320, 14400, 31680}, 0},
    {10800, 3, {14400, 18720, 43200}, 3},
    {11000, 3, {1440, 7200, 86400}, 6},
    {kFamily11200, 1, {1440, 0, 0}, 9},
}};

const LetterFamily* family_of(i16 family) {
    for (const LetterFamily& f : kFamilies) {
        if (f.family == family) return &f;
    }
    return nullptr;
}

// A letter whose record is stored but cannot be read counts as pending: it is neither posted
// again over its stamp nor passed by the next letter of its family.
bool pending(i16 id) {
    return Res_Presence(id, kMailType) != kMsgResMissing;
}

i16 letter_object(i16 k) {
    return static_cast<i16>(1000 + 100 * k);
}

// Whether letter object k is defined in the open files (a record that cannot be read is).
bool letter_object_defined(i16 k) {
    return Res_Presence(letter_object(k), kObjectRecordType) != kMsgResMissing;
}

}  // namespace

void Send_Letter(i16 id) {
    if (pending(id)) return;
    Add_Special_Res(kMailType, id, Get_Current_Seconds(), 4);
}

void Send_Letter_Family_Unless_Pending(i16 family) {
    if (pending(static_cast<i16>(family + 2))) return;
    for (i16 n = 0; n < 3; ++n) Send_Letter(static_cast<i16>(family + n));
}

void Send_Letter_11200() {
    Send_Letter(kFamily11200);
}

i16 Arm_All_Timed_Letters() {
    for (const LetterFamily& f : kFamilies) {
        for (i16 n = 0; n < f.count; ++n) {
            if (i16 e = Arm_Timed_Letter(f.family, n); e != 0) return e;
        }
    }
    return 0;
}

i16 Arm_Timed_Letter(i16 family, i16 n) {
    u32 stamp = 0;
    if (!Read_Special_Word(kMailType, static_cast<i16>(family + n), stamp)) return 0;
    return Add_Timed_Letter_Process(family, n, stamp);
}

i16 Add_Timed_Letter_Process(i16 family, i16 n, u32 stamp) {
    Process_Entry entry;
    entry.kind = kProcessLetter;
    entry.sub_kind = n;
    entry.index = family;
    entry.last_run = stamp;
    i16 at = kNoIndex;
    return Add_Process(entry, at);
}

void Timed_Letter_Step(u32 minutes, i16 entry_index, Process_Entry& entry) {
    const LetterFamily* f = family_of(entry.index);
    const i16 n = entry.sub_kind;
    if (f == nullptr || n < 0 || n >= f->count) return;
    const i16 family = f->family;
    if (minutes <= f->delay_minutes[static_cast<size_t>(n)]) return;
    if (n > 0 && pending(static_cast<i16>(family + n - 1))) return;
    const i16 k = static_cast<i16>(f->first_object + n);
    AccessoryTable& table = world().accessories;
    // A tank holding all the accessories it can, or an object defined in no open file, takes the
    // letter without its object. An object that could not be stored (memory, the disk) leaves the
    // letter pending, its process and its record kept, to be tried again at a later step.
    const bool tank_full = table.full();
    const bool placed = Add_Letter_Object(k);
    if (!placed && !tank_full && letter_object_defined(k)) return;
    if (!catching_up()) Redraw_Tank_Area(world().aquarium.tank_rect);
    Remove_Process_At(entry_index);
    Remove_Special_Res(kMailType, static_cast<i16>(family + n));
    Report_Simulation_Event(0, kEventLetter, k);
    // The letter of species 11200 comes with the object that heals their sickness.
    if (family == kFamily11200 && placed)
        table[static_cast<i16>(table.count() - 1)].special_kind = kHealingKind;
}

bool Add_Letter_Object(i16 k) {
    const Rect16& t = world().aquarium.tank_rect;
    const i16 left = static_cast<i16>(t.left + 5);
    const i16 h = Ranged_Random(left, std::max<i16>(left, static_cast<i16>(t.right - 120)));
    return Add_Tank_Object(letter_object(k), Point16{0, h}, 0);
}

}  // namespace sim
