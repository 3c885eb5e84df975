// Hunting chances, swallowing, the eaten slots and predation while catching up.
#include "simulation/staged/predation.h"

#include <algorithm>
#include <memory>
#include <set>

#include "model/fish_access.h"
#include "model/fish_links.h"
#include "model/fish_setters.h"
#include "model/scene_list.h"
#include "model/world.h"
#include "simulation/breeding/breeding_services.h"
#include "simulation/catching_up.h"
#include "simulation/staged/stage_table.h"
#include "toolbox/aquarium_events.h"
#include "toolbox/random.h"

using toolbox::Ranged_Random;
using toolbox::Report_Simulation_Event;
using toolbox::Set_Event_Fish_Age;
using toolbox::Set_Event_Fish_Egg;

namespace sim {

using model::Egg_Record;
using model::Find_Egg_Sprite;
using model::Find_Fish_Sprite_Handle;
using model::Fish_Record;
using model::Get_Fish_Link_State;
using model::kNoIndex;
using model::Remove_Sprite_Redraw;
using model::Scene_Object;
using model::Set_Fish_Stomach_Fill;
using model::Species_Record;
using model::Undo_Fish_Links;
using model::World;
using model::world;
using model::WorldPart;
using model::WorldPartSlot;

namespace {

// Lets grown fish eat smaller ones, in the live animation and while missed time is made up. A
// chance roll sets the hunting flag, a height test picks the prey, and swallowing fills the
// stomach at once but merely lists the prey in shared slots. The listed fish leave the tank in a
// separate step, which is also where the event is reported. The catch-up runs the same steps by
// chance and empties the fish slots after each meal. The slots hold table indexes, so they must be
// renumbered whenever an earlier fish or clutch leaves its table.
constexpr i16 kEventFishEaten = -39;
constexpr i16 kEventClutchIntoMouth = -38;
constexpr u16 kUneatenSpecies = 400;
constexpr u16 kSpecialClass = 10000;

struct EatenSlots {
    // Every entry is spelled out because one left out would start at 0, which is a usable fish
    // index. Raising kEatenFishSlots needs another kNoIndex here.
    std::array<i16, kEatenFishSlots> fish{kNoIndex, kNoIndex, kNoIndex};
    i16 clutch = kNoIndex;
    u32 predation_time = 0;
};

EatenSlots& slots() {
    static EatenSlots s;
    return s;
}

class EatenSlotsPart : public WorldPart {
  public:
    void reset() override { slots() = EatenSlots{}; }
};

// Stomach fill in percent of the capacity; a capacity not yet known counts as full.
double fill_percent(const Fish_Record& f) {
    if (f.condition.stomach_capacity <= 0) return 100.0;
    return f.condition.eaten * 100.0 / f.condition.stomach_capacity;
}

i16 sprite_height(i16 fish) {
    const Scene_Object* o = Find_Fish_Sprite_Handle(fish);
    return o ? static_cast<i16>(o->rect.bottom - o->rect.top) : 0;
}

// The gain is the prey's height as a share of the hunter's, applied to the capacity: prey 40 high,
// hunter 100 high and capacity 500 give 200, or 180 at stage 6. The product is taken in 64 bits
// and the sum is capped at 32767, so it fits the i16 it is cast to. A hunter without a sprite
// gains nothing.
void fill_stomach_with_prey(i16 hunter, i16 prey) {
    Fish_Record& f = world().fish[hunter];
    const i32 height = sprite_height(hunter);
    if (height <= 0) return;
    i32 gain = static_cast<i32>(i64{sprite_height(prey)} * f.condition.stomach_capacity / height);
    if (f.growth_stage == 6) gain = static_cast<i32>(gain * 0.9);
    Set_Fish_Stomach_Fill(hunter, static_cast<i16>(std::min<i32>(f.condition.eaten + gain, 32767)));
    if (f.condition.eaten >= f.condition.stomach_capacity) f.hunting = 0;
}

// The links are undone while the fish is still in the table, because the next call deletes it.
void remove_fish(i16 fish) {
    if (const i16 link = Get_Fish_Link_State(fish); link != 0) Undo_Fish_Links(fish, link);
    breeding_services().delete_fish(fish);
}

// The first fish from a random start, walking round the table, that the hunter can eat.
i16 find_prey(i16 hunter) {
    const i16 count = world().fish.count();
    const i16 start = Ranged_Random(0, static_cast<i16>(count - 1));
    for (i16 k = 0; k < count; ++k) {
        const i16 candidate = static_cast<i16>((start + k) % count);
        // The sprite is checked first because a fish without one measures 0 high and would pass
        // the height test in Can_Eat_Fish.
        if (Find_Fish_Sprite_Handle(candidate) != nullptr && Can_Eat_Fish(hunter, candidate)) {
            return candidate;
        }
    }
    return kNoIndex;
}

}  // namespace

void Install_Eaten_Slots() {
    world().install_part(WorldPartSlot::kEatenSlots, std::make_unique<EatenSlotsPart>());
}

void Roll_Hunting_Flag(i16 fish) {
    Fish_Record* f = world().fish.get(fish);
    if (f == nullptr) return;
    // At 40 % fill and courage 50 the chance is 60 * 50 / 100 = 30 %. An unknown capacity counts
    // as 100 % and gives no chance at all, and an overfull stomach gives a negative one, which no
    // draw can meet.
    const double fill = fill_percent(*f);
    const i32 chance =
        fill < 30.0 ? 100 : static_cast<i32>((100.0 - fill) * f->condition.courage / 100.0);
    if (Ranged_Random(1, 100) <= chance) f->hunting = 1;
}

bool Can_Eat_Fish(i16 hunter, i16 candidate) {
    const World& w = world();
    const Fish_Record* prey = w.fish.get(candidate);
    if (prey == nullptr || candidate == hunter || w.fish.get(hunter) == nullptr) return false;
    const Species_Record* species = w.species.get(prey->species);
    if (species == nullptr || species->id == kStagedSpecies || species->id == kUneatenSpecies ||
        species->id >= kSpecialClass) {
        return false;
    }
    if (prey->death_time != 0 || prey->hunter_fish != kNoIndex) return false;
    // Cross-multiplied to stay in whole numbers. For a hunter 150 high the limit is 80: a fish of
    // 79 gives 1185 < 1200 and can be eaten, one of 80 gives 1200 and cannot. A hunter without a
    // sprite has height 0 and eats nothing.
    return i32{sprite_height(candidate)} * 15 < i32{sprite_height(hunter)} * 8;
}

void Swallow_Prey(i16 hunter, i16 prey) {
    World& w = world();
    Fish_Record* f = w.fish.get(hunter);
    if (f == nullptr || f->prey_fish == kNoIndex) return;
    auto& eaten = slots().fish;
    const auto free_slot = std::find(eaten.begin(), eaten.end(), kNoIndex);
    const bool listed = std::find(eaten.begin(), eaten.end(), prey) != eaten.end();
    if (free_slot != eaten.end() && !listed) *free_slot = prey;
    // Needs the prey's sprite for its height, so it has to run before Remove_Eaten_Fish.
    fill_stomach_with_prey(hunter, prey);
    f->prey_fish = kNoIndex;
    // Phase 2 with the count at 0 is the state from which the swim frames play the swallowing.
    if (!catching_up()) {
        f->hunt_phase = 2;
        f->hunt_count = 0;
    }
}

void Reset_Hunt(i16 fish) {
    World& w = world();
    Fish_Record* f = w.fish.get(fish);
    if (f == nullptr) return;
    if (Fish_Record* prey = w.fish.get(f->prey_fish)) prey->hunter_fish = kNoIndex;
    f->prey_fish = kNoIndex;
    f->hunt_phase = 0;
    f->hunt_count = 0;
}

void Remove_Eaten_Fish() {
    auto& eaten = slots().fish;
    // Taken by reference, so when Renumber_Eaten_Fish lowers a later slot during a removal, the
    // loop reads the new index. The current slot is emptied first and its index kept in a local.
    for (i16& slot : eaten) {
        const i16 fish = slot;
        if (fish == kNoIndex) continue;
        slot = kNoIndex;
        if (world().fish.get(fish) == nullptr) continue;
        // Set before the removal, while the fish's record can still be read; the event itself
        // follows once the fish is gone.
        Set_Event_Fish_Age(fish);
        remove_fish(fish);
        Report_Simulation_Event(fish, kEventFishEaten, 0);
    }
}

void Remove_Eaten_Egg() {
    const i16 egg = slots().clutch;
    if (egg == kNoIndex) return;
    slots().clutch = kNoIndex;
    const Egg_Record* e = world().eggs.get(egg);
    if (e == nullptr) return;
    // The egg record stays in its table and just the sprite goes. The carrier named in the event
    // must be set by now, which Take_Clutch_Into_Mouth does before it fills the slot.
    Remove_Sprite_Redraw(Find_Egg_Sprite(egg));
    Set_Event_Fish_Egg(e->egg_carrier, egg);
    Report_Simulation_Event(egg, kEventClutchIntoMouth, 0);
}

void Set_Eaten_Clutch(i16 egg) {
    slots().clutch = egg;
}

std::array<i16, kEatenFishSlots> Eaten_Fish_Slots() {
    return slots().fish;
}

i16 Eaten_Clutch_Slot() {
    return slots().clutch;
}

void Renumber_Eaten_Fish(i16 removed) {
    for (i16& slot : slots().fish) {
        if (slot == removed) {
            slot = kNoIndex;
        } else if (slot > removed) {
            --slot;
        }
    }
}

void Renumber_Eaten_Clutch(i16 removed) {
    i16& slot = slots().clutch;
    if (slot == removed) {
        slot = kNoIndex;
    } else if (slot > removed) {
        --slot;
    }
}

void Set_Predation_Time(u32 time) {
    slots().predation_time = time;
}

void Catch_Up_Predation(u32 now) {
    World& w = world();
    if (w.fish.count() < 2) return;
    // Without a hunter nothing can be eaten: the passes are skipped, and draw no numbers.
    bool hunter = false;
    for (i16 i = 0; i < w.fish.count() && !hunter; ++i) hunter = w.fish[i].hunting == 1;
    if (!hunter) {
        // The time moves on even without a hunter, so a fish that starts hunting later is not
        // credited with these hours.
        slots().predation_time = now;
        return;
    }
    // Signed: a clock set back gives no minutes, never a wrapped count.
    i64 minutes = static_cast<i64>((static_cast<i64>(now) - slots().predation_time) *
                                   w.aquarium.speed / 60.0);
    do {
        // With 12 or more minutes left the pass is certain, with 6 it has an even chance, and with
        // 0 or fewer it cannot happen. 130 minutes give two certain passes (130 and 70) and a
        // third at 10 in 12.
        if (Ranged_Random(1, 12) <= minutes) {
            i16 count = w.fish.count();
            i16 start = Ranged_Random(0, static_cast<i16>(count - 1));
            std::set<u16> fed;  // hunters that ate in this pass, by record id
            for (i16 k = 0; k < count && w.fish.count() >= 2; ++k) {
                const i16 hunter = static_cast<i16>((start + k) % count);
                Fish_Record& f = w.fish[hunter];
                if (f.hunting != 1 || fed.count(f.id) != 0) continue;
                if (f.condition.stomach_capacity <= 0) continue;
                const i32 fill = f.condition.eaten * 100 / f.condition.stomach_capacity;
                // Below 60 % fill the hunter goes on to look for prey, from 85 % it does not, and
                // between them the draw decides.
                if (fill >= Ranged_Random(60, 85)) continue;
                const i16 prey = find_prey(hunter);
                if (prey == kNoIndex) continue;
                fed.insert(f.id);
                f.prey_fish = prey;
                Swallow_Prey(hunter, prey);
                Remove_Eaten_Fish();
                // A removal shifts the indexes, so the walk begins again over the shorter table; k
                // becomes 0 after the loop's increment. The record ids in `fed` survive the shift
                // and keep a hunter to one meal per pass.
                if (w.fish.count() != count) {
                    count = w.fish.count();
                    start = std::min<i16>(start, static_cast<i16>(count - 1));
                    k = -1;
                }
            }
        }
        minutes -= 60;
    } while (minutes > 0);
    slots().predation_time = now;
}

}  // namespace sim
