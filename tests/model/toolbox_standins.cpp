// Scripted stand-ins for the toolbox's clock and random numbers. Remove this file once the
// toolbox defines Get_Current_Seconds, Elapsed_Sim_Minutes and Ranged_Random.
#include "tests/model/toolbox_standins.h"

#include <deque>

#include "model/toolbox_calls.h"

namespace {
u32 g_seconds = 0;
std::deque<i16> g_random;
}  // namespace

namespace model_test {
void set_current_seconds(u32 seconds) {
    g_seconds = seconds;
}
void queue_random(i16 value) {
    g_random.push_back(value);
}
void clear_random() {
    g_random.clear();
}
}  // namespace model_test

u32 Get_Current_Seconds() {
    return g_seconds;
}

// Whole minutes at speed 1.0, which is all the model's tests need.
u32 Elapsed_Sim_Minutes(u32 start, u32 end) {
    return end < start ? 0 : (end - start) / 60;
}

i16 Ranged_Random(i16 lo, i16) {
    if (g_random.empty()) return lo;
    const i16 value = g_random.front();
    g_random.pop_front();
    return value;
}
