// Reading the day thresholds of a species' clutch picture stages.
#include "simulation/breeding/egg_stages.h"

#include <algorithm>

#include "model/scene_list.h"
#include "model/world.h"
#include "model/world_services.h"
#include "simulation/breeding/breeding_services.h"
#include "simulation/catching_up.h"
#include "toolbox/draw/offscreen.h"
#include "toolbox/draw/picture_offscreen.h"
#include "toolbox/memory.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"

namespace sim {

using model::Egg_Record;
using model::Find_Egg_Sprite;
using model::OffscreenRef;
using model::Redraw_Tank_Area;
using model::Scene_Object;
using model::Species_Record;
using model::World;
using model::world;
using toolbox::Dispose_Offscreen;
using toolbox::Four_CC;
using toolbox::Get_Handle_Size;
using toolbox::Get_Res_Error;
using toolbox::Load_Picture_Offscreen;
using toolbox::Load_Res_By_Id;
using toolbox::Mem_Handle;
using toolbox::Offscreen_Port;
using toolbox::Rect16;
using toolbox::Release_Res;
using toolbox::Res_Type;

namespace {

constexpr Res_Type kEggStagesType = Four_CC("EgTI");
constexpr Res_Type kEggPictureType = Four_CC("EGPC");
constexpr u16 kSpecies10400 = 10400;

// Reads a signed 16-bit value with the low byte first: bytes 44 and 1 give 44 + 256 = 300. It
// checks no bounds, so the caller must know that offset + 1 lies inside the data.
i16 word_at(const u8* p, u32 offset) {
    return static_cast<i16>(p[offset] | p[offset + 1] << 8);
}

}  // namespace

void Load_Egg_Types(Species_Record& species) {
    Mem_Handle h = nullptr;
    if (Load_Res_By_Id(&h, kEggStagesType, static_cast<i16>(species.id)) != 0) {
        if (species.id == kSpecies10400) {
            species.egg_stage_days = {3, 6};
            species.egg_stages = 2;
        }
        return;
    }
    const u32 size = Get_Handle_Size(h);
    const u8* data = *h;
    std::vector<i16> days;
    if (size >= 2) {
        // A negative stored count is taken as 0. The rest is the smallest of three limits: a
        // resource of 8 bytes that claims 5 thresholds has room for (8 - 2) / 2 = 3, so 3 are
        // read.
        const int stored = std::max<int>(0, word_at(data, 0));
        const int held = static_cast<int>((size - 2) / 2);
        const int n = std::min({stored, held, kMaxEggStages});
        for (int i = 0; i < n; ++i) days.push_back(word_at(data, 2 + 2 * i));
    }
    // The thresholds have been copied into days by now; data points into the handle and must not
    // be read after the release.
    Release_Res(h);
    Get_Res_Error();
    species.egg_stages = static_cast<i16>(days.size());
    species.egg_stage_days = std::move(days);
}

void Load_Egg_Picture(i16 egg) {
    World& w = world();
    Egg_Record* e = w.eggs.get(egg);
    if (e == nullptr) return;
    // The stage and the changed mark move before any of the early returns below, so they advance
    // even if no picture can be made. Egg_Water_Loss relies on this step when it lowers the stage
    // first.
    ++e->picture_stage;
    e->changed = 1;
    const i16 sprite = Find_Egg_Sprite(egg);
    if (sprite < 0) return;
    BreedingServices& s = breeding_services();
    // Without the presentation's clutch sizes no new picture can be made.
    const std::optional<Rect16> spawning = s.egg_picture_rect(true, e->species);
    if (!spawning) return;
    const Species_Record* species = w.species.get(e->species);
    // Pictures are numbered from the species code: species 10400 at stage 1 loads 10401.
    const i16 id = static_cast<i16>((species ? species->id : 0) + e->picture_stage);
    Offscreen_Port* single = nullptr;
    if (Load_Picture_Offscreen(id, kEggPictureType, &single, nullptr) != 0) return;
    // Takes ownership of the loaded picture, so it is disposed of on each return below.
    const OffscreenRef single_egg(single, &Dispose_Offscreen);
    // The clutch stays where it lies: a picture of its rectangle's size (a spawning place's or
    // the floor's) is made anew, and its place and rectangle are kept.
    Scene_Object& object = w.scene[sprite];
    // The size on screen tells which kind of picture the clutch has: a match in both width and
    // height with the spawning-place picture asks for that kind again, anything else for the floor
    // kind.
    const bool same_size =
        object.rect.right - object.rect.left == spawning->right - spawning->left &&
        object.rect.bottom - object.rect.top == spawning->bottom - spawning->top;
    if (s.make_egg_picture(e->count, same_size, single, *e, e->species) != 0) return;
    // Set only once the new picture exists, and before the save, so that a failed save leaves both
    // marks standing.
    e->picture_changed = 1;
    if (s.save_egg_record(*e) != 0) return;
    e->changed = 0;
    e->picture_changed = 0;
    // The scene object switches pictures only after the store has succeeded; its rectangle is left
    // alone, so the redraw covers the same area.
    object.picture = e->picture;
    if (!catching_up()) Redraw_Tank_Area(object.rect);
}

// Returns after the first clutch it finds, so one call moves one clutch by one stage.
void Test_Reload_Egg_Pictures() {
    const World& w = world();
    for (i16 i = 0; i < w.eggs.count(); ++i) {
        const Species_Record* species = w.species.get(w.eggs[i].species);
        if (species != nullptr && w.eggs[i].picture_stage < species->egg_stages) {
            Load_Egg_Picture(i);
            return;
        }
    }
}

}  // namespace sim
