// The care and display exports: feeding, cleaning the filter, the name labels, the next feeding
// time and the byte copy.
#include <algorithm>
#include <cstring>

#include "host/engine.h"
#include "host/engine_lock.h"
#include "host/feeding_time.h"
#include "host/registration.h"
#include "model/world.h"
#include "presentation/tank_world.h"
#include "simulation/equipment.h"
#include "simulation/food_pieces.h"
#include "tank/aquarium_file.h"
#include "tank/aquarium_state.h"
#include "toolbox/engine_values.h"
#include "toolbox/errors.h"
#include "toolbox/notify.h"

using toolbox::Clock_Seconds;
using toolbox::Get_Now_Seconds;
using toolbox::Get_Tank_Window;
using toolbox::Notify_Host;
using toolbox::Report_Error;

using sim::Apply_Filter_Cleaning;
using sim::Drop_Food;

using model::world;

using tank::Aquarium_File;
using tank::Close_Aquarium_File;
using tank::Set_Run_Mode;

using presentation::Tank_Window_Port;

using lumarind_api::kFeedingTimeOutputSize;
using lumarind_api::kShowNamesOff;
using lumarind_api::kShowNamesOn;

namespace host {
namespace {

constexpr i32 kNoticeFoodAdded = 2401;
constexpr i32 kNoticeFilterCleaned = 2404;
constexpr i16 kAlertNothingToName = 1046;
constexpr i16 kNothingToNameCode = 43;
constexpr double kCleaningStep = 5.0;

void repaint_tank_window() {
    if (Tank_Window_Port() != nullptr) plat::invalidate(Get_Tank_Window(), std::nullopt, false);
}

}  // namespace
}  // namespace host

using namespace host;

int32_t AddFood(int32_t) {
    const WriteLockGuard lock;
    if (!lock.held()) return 0;
    if (Drop_Food() != 0) return 0;
    // The program shows the feeding window while the lock is still held.
    Notify_Host(kNoticeFoodAdded);
    return 1;
}

int32_t CleanFilter(int32_t) {
    const WriteLockGuard lock;
    if (!lock.held()) return 0;
    // Without an open aquarium there is no filter to clean.
    if (Aquarium_File() <= 0) return 0;
    const double dirtiness = world().filter.dirtiness;
    Apply_Filter_Cleaning(dirtiness < kCleaningStep ? 0.0 : dirtiness - kCleaningStep);
    Notify_Host(kNoticeFilterCleaned);
    return 1;
}

int32_t ShowNames(int32_t, int32_t command) {
    if (command != kShowNamesOn && command != kShowNamesOff) return 0;
    const WriteLockGuard lock;
    if (!lock.held()) return 0;
    if (command == kShowNamesOff) {
        display_flags().names_shown = 0;
        repaint_tank_window();
        return 1;
    }
    if (world().fish.count() < 1 && world().eggs.count() < 1) {
        Report_Error(kAlertNothingToName, kNothingToNameCode, 0);
        return 0;
    }
    display_flags().names_shown = 1;
    // The labels stand while the tank stands still: every process is brought up to now first.
    if (Aquarium_File() > 0 && Set_Run_Mode(1, 1, 1) != 0) {
        // A write-back that failed closed the tank: the names cannot be shown, so this fails.
        Close_Aquarium_File();
        if (Engine* engine = current_engine()) engine->clear_tank_failure();
        display_flags().names_shown = 0;
        repaint_tank_window();
        return 0;
    }
    repaint_tank_window();
    return 1;
}

int32_t Calculate_Next_Feeding_Time(const char* input, char* output) {
    if (input == nullptr || output == nullptr) return 0;
    Clock_Seconds now = 0;
    Get_Now_Seconds(&now);
    const auto text = Next_Feeding_Time_Text(input, now);
    if (!text) return 0;
    const size_t length = std::min(text->size(), kFeedingTimeOutputSize - 1);
    std::memcpy(output, text->data(), length);
    output[length] = '\0';
    return 1;
}

int32_t VBMemCopy(void* destination, const void* source, int32_t count) {
    auto* to = static_cast<unsigned char*>(destination);
    const auto* from = static_cast<const unsigned char*>(source);
    // One byte at a time, first byte first: overlapping ranges behave as the callers expect.
    for (int32_t i = 0; i < count; ++i) to[i] = from[i];
    return count;
}
