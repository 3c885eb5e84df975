// A sound library that records the commands the engine sends it, for loading in place of
// LMDSOUND.so. Built a second time without its entry point (FAKE_SOUND_WITHOUT_ENTRY).
#include <cstdint>
#include <mutex>
#include <vector>

#include "sound/sound_commands.h"

using sound::kSoundPlay;
using sound::LMDirectSound_Fn;

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::mutex g_mutex;
std::vector<uint32_t> g_calls;  // command, id, argument per call
uint32_t g_refused_id = 0xFFFFFFFF;

}  // namespace

#ifndef FAKE_SOUND_WITHOUT_ENTRY
FAKE_EXPORT LMDirectSound_Fn LMDirectSound;

// Every command succeeds, except a play of the refused id.
int32_t LMDirectSound(uint32_t command, uint32_t sound_id, uint32_t argument) {
    std::lock_guard guard(g_mutex);
    g_calls.insert(g_calls.end(), {command, sound_id, argument});
    return command == kSoundPlay && sound_id == g_refused_id ? 0 : 1;
}
#endif

// Copies up to `capacity` recorded values (three per call) to `out` and forgets them; the number
// of values there were.
FAKE_EXPORT size_t Fake_Sound_Take_Calls(uint32_t* out, size_t capacity) {
    std::lock_guard guard(g_mutex);
    const size_t count = g_calls.size();
    for (size_t i = 0; i < count && i < capacity; ++i) out[i] = g_calls[i];
    g_calls.clear();
    return count;
}

// Plays of `id` are refused from now on.
FAKE_EXPORT void Fake_Sound_Refuse(uint32_t id) {
    std::lock_guard guard(g_mutex);
    g_refused_id = id;
}
