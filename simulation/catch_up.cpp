// Whole-list passes, the catch-up after opening and the close-time settling.
#include "simulation/catch_up.h"

#include <algorithm>
#include <cmath>

#include "model/fish_access.h"
#include "model/world.h"
#include "simulation/breeding/mating.h"
#include "simulation/eating.h"
#include "simulation/equipment.h"
#include "simulation/food_decay.h"
#include "simulation/groups/group_encounters.h"
#include "simulation/light_plants.h"
#include "simulation/numerics.h"
#include "simulation/process_tick.h"
#include "simulation/sim_host.h"
#include "simulation/special/letters.h"
#include "simulation/special/special_links.h"
#include "simulation/special/visit_steps.h"
#include "simulation/staged/predation.h"
#include "toolbox/clock.h"
#include "toolbox/draw/busy_cursor.h"
#include "toolbox/result_codes.h"

using toolbox::Elapsed_Sim_Minutes;
using toolbox::Get_Current_Seconds;
using toolbox::Get_Language;
using toolbox::kCodeStopped;
using toolbox::Report_Progress;

namespace sim {

using model::Aquarium_Record;
using model::Egg_Record;
using model::Fish_Likes_Food;
using model::Fish_Record;
using model::Food_Piece;
using model::Food_Record;
using model::kNoIndex;
using model::kProcessEgg;
using model::kProcessFish;
using model::kProcessLetter;
using model::kProcessWaste;
using model::Process_Entry;
using model::ProcessList;
using model::Set_Food_Record;
using model::Set_Food_Timer_Times;
using model::Set_Water_Ammonia;
using model::Species_Record;
using model::Stop_Food_Timer;
using model::World;
using model::world;
using toolbox::Spin_Busy_Cursor;

namespace {

constexpr int kStepsPerCursorFrame = 25;

bool is_paused(double speed) {
    // Negative speeds (never stored by the setter) count as paused, like 0.
    return !(speed > 0.0);
}

bool is_gift_egg_entry(const Process_Entry& entry) {
    if (entry.kind != kProcessEgg || Get_Language() != 1 || !Dated_Gift_Flag()) return false;
    const World& w = world();
    const Egg_Record* egg = w.eggs.get(entry.index);
    if (!egg) return false;
    const Species_Record* species = w.species.get(egg->species);
    return species && species->id == 10300;
}

// Whether the entry is still in the list (entries keep their addresses while others move).
bool contains(const ProcessList& processes, const Process_Entry* entry) {
    for (i16 i = 0; i < processes.count(); ++i) {
        if (&processes[i] == entry) return true;
    }
    return false;
}

}  // namespace

i16 Catch_Up_Simulation() {
    World& w = world();
    if (Get_Language() == 1 && w.aquarium.speed == kNoCatchUpSpeed) {
        w.aquarium.speed = 1.0;
        return 0;
    }
    if (is_paused(w.aquarium.speed)) return 0;
    if (Report_Progress(kCatchUpProgressStage) != 0) return -1;

    Aquarium_Record record = w.aquarium;
    w.run.Catch_Up_Clock = record.clock;
    w.run.Catch_Up_Flag = 1;
    const u32 now = Get_Current_Seconds();
    for (i16 group = 0; group < 4; ++group) Set_Group_Time(group, w.run.Catch_Up_Clock);
    Set_Predation_Time(w.run.Catch_Up_Clock);

    i16 result = 0;
    int steps = 0;
    bool reached_now = false;
    while (!reached_now) {
        if (steps == kStepsPerCursorFrame) {
            Spin_Busy_Cursor();
            steps = 0;
        }
        ++steps;
        const double speed = w.aquarium.speed;
        if (is_paused(speed)) break;
        // In 64 bits: a step past the end of the 32-bit clock is simply the last step. The lamp
        // follows at the end of each step, so a light-timer switch inside it lags until then.
        const double next = std::trunc(w.run.Catch_Up_Clock + kCatchUpStepSeconds / speed);
        if (next >= now) {
            w.run.Catch_Up_Clock = now;
            reached_now = true;
        } else {
            w.run.Catch_Up_Clock = static_cast<u32>(next);
        }
        const u32 step_time = w.run.Catch_Up_Clock;
        if ((result = Catch_Up_Social_Groups(step_time)) == kCodeStopped) break;
        if ((result = Run_All_Processes(step_time)) == kCodeStopped) break;
        Catch_Up_Predation(step_time);
        if (w.light.timer_on) Light_Timer_Tick(step_time);
        if ((result = Catch_Up_Auto_Feeder(step_time)) == kCodeStopped) break;
    }

    w.run.Catch_Up_Flag = 0;
    w.Process_Cursor = 0;
    record.clock = w.run.Catch_Up_Clock;
    w.aquarium = record;
    return result;
}

i16 Run_All_Processes(u32 time) {
    World& w = world();
    w.aquarium.clock = time;
    const double speed = w.aquarium.speed;
    if (is_paused(speed)) {
        // Paused time is skipped, not simulated.
        Restamp_All_Processes(time);
        return 0;
    }
    i16 i = 0;
    while (i < w.processes.count()) {
        const i16 count = w.processes.count();
        Process_Entry& entry = w.processes[i];
        if (entry.kind == kProcessLetter) {
            Timed_Letter_Step(sim::seconds_between(entry.last_run, time) / 60, i, entry);
            i = w.processes.count() != count ? 0 : i + 1;
            continue;
        }
        if (entry.kind == kProcessFish && entry.sub_kind == kFishSpecialVisit) {
            const i16 r = Special_Fish_Step(sim::seconds_between(entry.last_run, time), entry, i);
            if (r == kStepRan) entry.last_run = w.aquarium.clock;
            i = r == kStepRemoved ? 0 : i + 1;
            continue;
        }
        const u32 minutes = Elapsed_Sim_Minutes(entry.last_run, time, speed);
        if (minutes == 0) {
            ++i;
            continue;
        }
        // The gift egg of the English edition does not age until its day; it is only restamped.
        Process_Entry* const ran = &entry;
        const i16 r = is_gift_egg_entry(entry) ? kStepRan : sim::run_process(minutes, i);
        if (r != kStepFatal && w.processes.count() != count) {
            // Entries moved: start again; those already run have 0 minutes left. An entry that
            // ran and is still listed is stamped too, or the restart would simulate its minutes
            // a second time.
            if (r == kStepRan && contains(w.processes, ran)) ran->last_run = time;
            i = 0;
            continue;
        }
        if (r == kStepRan) entry.last_run = time;
        if (r == kStepFatal) return kCodeStopped;
        i = r == kStepRemoved ? 0 : i + 1;
    }
    return 0;
}

void Restamp_All_Processes(u32 time) {
    ProcessList& processes = world().processes;
    for (i16 i = 0; i < processes.count(); ++i) {
        if (processes[i].kind != kProcessLetter) processes[i].last_run = time;
    }
}

i16 Run_Simulation_Once() {
    World& w = world();
    Aquarium_Record record = w.aquarium;
    const u32 now = Get_Current_Seconds();
    record.clock = now;
    w.run.Catch_Up_Clock = now;
    w.run.Catch_Up_Flag = 1;
    i16 r = Run_All_Processes(now);
    if (r == 0) {
        Settle_Food_Pieces();
        Settle_Waste();
        r = Finish_Pending_Spawning();
    }
    w.run.Catch_Up_Flag = 0;
    w.aquarium = record;
    return r;
}

namespace {

// One feeding of every food kind with a portion, as the feeder gives it.
void feed_once() {
    World& w = world();
    for (i16 i = 0; i < w.foods.count(); ++i) {
        Food_Record food = w.foods[i];
        if (food.portion <= 0) continue;
        food.portion = std::min(food.portion, food.stock);
        food.stock = static_cast<i16>(food.stock - food.portion);
        Set_Food_Record(i, food);
        i16 left = food.portion;
        Feed_Fish_From_Portion(i, &left);
        Food_Decay_To_Water(left, food.composition);
    }
}

// Once no food has a portion left (a feeding from an empty stock lowers the portion to 0),
// further feedings change nothing at all.
bool feedings_are_empty() {
    const World& w = world();
    for (i16 i = 0; i < w.foods.count(); ++i) {
        if (w.foods[i].portion > 0) return false;
    }
    return true;
}

}  // namespace

i16 Catch_Up_Auto_Feeder(u32 time) {
    World& w = world();
    const double speed = w.aquarium.speed;
    if (!w.food_timer.on || is_paused(speed)) return 0;
    u64 next = w.food_timer.next_feeding;
    const u32 interval = w.food_timer.interval;
    while (next < time) {
        feed_once();
        if (interval == 0) {
            Stop_Food_Timer();
            return 0;
        }
        const u64 step = std::max<u32>(1, sim::trunc_u32(interval / speed));
        if (feedings_are_empty()) {
            // Jump over the feedings that would give nothing instead of stepping through them.
            next += (time - next + step - 1) / step * step;
        } else {
            next += step;
        }
    }
    Set_Food_Timer_Times(static_cast<u32>(std::min<u64>(next, 0xFFFFFFFFu)), interval);
    return 0;
}

void Feed_Fish_From_Portion(i16 food, i16* amount) {
    World& w = world();
    for (i16 fish = 0; fish < w.fish.count() && *amount >= 1; ++fish) {
        const Fish_Record& f = w.fish[fish];
        const Species_Record* species = w.species.get(f.species);
        if (f.death_time != 0) continue;
        if (species && species->id == 11000 && f.special_state != 0) continue;
        if (f.mouth_clutch != kNoIndex || f.young_count >= 1) continue;
        if (!Fish_Likes_Food(fish, food)) continue;
        *amount = Fish_Eat(fish, *amount);
    }
}

void Settle_Food_Pieces() {
    World& w = world();
    for (i16 i = 0; i < w.food_pieces.count(); ++i) {
        Report_Progress(kCatchUpProgressStage);
        const Food_Piece& piece = w.food_pieces[i];
        i16 left = piece.amount;
        Feed_Fish_From_Portion(piece.food, &left);
        Add_Food_Lying(piece.food, left);
    }
}

void Settle_Waste() {
    World& w = world();
    for (i16 i = 0; i < w.processes.count(); ++i) {
        if (w.processes[i].kind != kProcessWaste) continue;
        Report_Progress(kCatchUpProgressStage);
        const double ammonia = std::trunc(w.water.ammonia);
        Set_Water_Ammonia(std::trunc(ammonia + w.processes[i].value * 0.05));
    }
}

i16 Finish_Pending_Spawning() {
    World& w = world();
    for (i16 i = 0; i < w.processes.count(); ++i) {
        Report_Progress(kCatchUpProgressStage);
        Process_Entry& entry = w.processes[i];
        if (entry.kind != kProcessFish || entry.sub_kind != kFishPregnancy) continue;
        // A pregnancy whose eggs are laid only ends; laying again would make a second clutch.
        if (entry.value == 1000 || (entry.value & kEggsLaid)) {
            End_Pregnancy(entry);
            continue;
        }
        // A laying that fails, whatever the user answered, stays pending: the pair is saved as
        // it is and tries again in the next opening. It never keeps the tank from closing.
        if (Lay_Eggs(entry, i) == 0) End_Pregnancy(entry);
    }
    return 0;
}

}  // namespace sim
