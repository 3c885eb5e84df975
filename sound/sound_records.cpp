// Sound records in the library's pool, each owning one buffer of the output device.
#include "sound/sound_records.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "sound/sound_pool.h"
#include "sound/wave_source.h"
#include "toolbox/bytes.h"

namespace sound {

namespace {

// The wave format of a 'fmt ' chunk, read from a zeroed record of the published 18-byte layout
// into which at most 18 bytes of the chunk were copied (a 14-byte chunk leaves the rest 0).
struct Wave_Format {
    u16 format_tag = 0;
    u16 channels = 0;
    u32 samples_per_sec = 0;
    u16 block_align = 0;
    u16 bits_per_sample = 0;
};

Wave_Format read_wave_format(const u8* chunk, u32 size) {
    u8 record[18] = {};
    // At most 18 bytes are copied, so a longer chunk cannot overrun the record. With a 14-byte
    // chunk, bytes 14 and 15 stay 0 and bits_per_sample reads as 0.
    std::memcpy(record, chunk, std::min<u32>(size, sizeof record));
    return {bytes::load_u16_le(record), bytes::load_u16_le(record + 2),
            bytes::load_u32_le(record + 4), bytes::load_u16_le(record + 12),
            bytes::load_u16_le(record + 14)};
}

// The samples' layout when the format is plain PCM with a consistent frame size.
std::optional<plat::PcmFormat> pcm_format(const Wave_Format& f) {
    constexpr u16 kWaveFormatPcm = 1;
    if (f.format_tag != kWaveFormatPcm) return std::nullopt;
    // The product is taken before the division: 2 channels of 16 bits give 32 / 8 = 4, which
    // block_align must equal. A 14-byte chunk has 0 bits, so the right side is 0 and any nonzero
    // block_align is refused.
    if (f.block_align != f.channels * f.bits_per_sample / 8) return std::nullopt;
    return plat::PcmFormat{f.channels, f.samples_per_sec, f.bits_per_sample};
}

// A gain as hundredths of a decibel, the way volumes are held: 0 at full volume.
i32 volume_of(float gain) {
    // The logarithm has no finite value at 0, so silence gets the fixed floor of -10000, which is
    // -100 dB.
    if (gain <= 0.0f) return -10000;
    // A gain of 1.0 gives 0; 0.5 gives 2000 * -0.30103, rounded to -602.
    return static_cast<i32>(std::lround(2000.0 * std::log10(gain)));
}

// Precondition: a device is open. Nothing here checks the pointer, so callers must run between a
// successful open and the reset in shut down.
plat::AudioDevice& device() {
    return *sound_state().device;
}

}  // namespace

Sound_Record* Find_Sound(u32 id) {
    // Both sides are cut to 16 unsigned bits because sound_id is signed: id 40000 is held as
    // -25536 and matches only after the cast.
    for (Sound_Record* r = sound_state().first; r != nullptr; r = r->next)
        if (static_cast<u16>(r->sound_id) == static_cast<u16>(id)) return r;
    return nullptr;
}

i32 Append_Sound(Sound_Record* record) {
    record->loop_flag = 0;
    record->playing_flag = 0;
    record->release_when_finished = 0;
    record->next = nullptr;
    // Walks the links rather than the records, so an empty list needs no special case: the loop
    // then ends at once on `first` itself.
    Sound_Record** tail = &sound_state().first;
    while (*tail != nullptr) tail = &(*tail)->next;
    *tail = record;
    return 1;
}

i32 Unload_Sound(Sound_Record* record) {
    auto& s = sound_state();
    Sound_Record** link = &s.first;
    while (*link != nullptr && *link != record) link = &(*link)->next;
    // Checked before anything is released, so a record outside the list keeps its buffer and its
    // memory.
    if (*link == nullptr) return 0;
    *link = record->next;
    if (record->sound_buffer != 0) Release_Sound_Buffer(record);
    if (record->release_when_finished != 0) --s.release_requests;
    Free_Ptr_Unchecked(record);
    return 1;
}

i32 Unload_All_Sounds() {
    auto& s = sound_state();
    while (s.first != nullptr) {
        Sound_Record* record = s.first;
        // The head moves on before the record is freed, because `next` lives in the block that is
        // given back. The result of the stop is ignored so that a refusal cannot keep a record in
        // the list.
        s.first = record->next;
        Stop_Sound_Record(record);
        Release_Sound_Buffer(record);
        Free_Ptr_Unchecked(record);
    }
    s.release_requests = 0;
    return 1;
}

i32 Stop_All_Sounds() {
    for (Sound_Record* r = sound_state().first; r != nullptr; r = r->next) Stop_Sound_Record(r);
    return 1;
}

i32 Sweep_Finished_Sounds() {
    // With no request outstanding the list is not walked and the device is not queried.
    if (sound_state().release_requests == 0) return 1;
    Sound_Record* record = sound_state().first;
    while (record != nullptr) {
        // Read now, since Unload_Sound may free the record before the loop advances.
        Sound_Record* following = record->next;
        bool playing = false;
        // A sound whose status cannot be read stays loaded; only a definite "not playing" unloads
        // it.
        if (record->release_when_finished != 0 && Get_Sound_Status(record, playing) == 1 &&
            !playing)
            Unload_Sound(record);
        record = following;
    }
    return 1;
}

Sound_Record* Create_Sound_Record(u16 id) {
    auto& s = sound_state();
    void* block = New_Ptr_Unchecked(sizeof(Sound_Record));
    if (block == nullptr) return nullptr;
    auto* record = new (block) Sound_Record;
    u8* image = nullptr;
    if (s.source_kind == kSourceSoundFile) image = Load_Wave_From_Rez(id, *record);
    if (s.source_kind == kSourceWaveLibrary) image = Load_Wave_From_Dll(id, *record);
    // Stays empty when there is no source, no image, no usable PCM format or no buffer from the
    // device; all these cases meet in the one failure exit below.
    std::optional<plat::AudioBufferId> buffer;
    if (image != nullptr) {
        if (auto format = pcm_format(read_wave_format(record->wave_format, record->format_size)))
            buffer = device().create_buffer(*format, {record->sample_data, record->data_size});
        // The format and sample pointers lead into this image, so it is freed only after the
        // buffer has been created, and the pointers are cleared next so that the record keeps none
        // into freed memory.
        Free_Ptr_Unchecked(image);
    }
    record->wave_format = nullptr;
    record->sample_data = nullptr;
    if (!buffer) {
        Free_Ptr_Unchecked(record);
        return nullptr;
    }
    record->sound_buffer = *buffer;
    record->frequency = static_cast<i32>(device().frequency(*buffer).value_or(0));
    record->pan = 0;  // the device has no pan control: the query fails
    const auto gain = device().volume(*buffer);
    // An unreadable volume is recorded as 0, the same value as full volume.
    record->volume = gain ? volume_of(*gain) : 0;
    record->loop_flag = 0;
    record->playing_flag = 0;
    // The record is not yet linked and its sound_id is still 0; the caller sets the id and appends
    // it.
    return record;
}

i32 Play_Sound_Record(Sound_Record* record) {
    const plat::AudioBufferId buffer = record->sound_buffer;
    const bool loop = record->loop_flag != 0;
    // The results of this rewind and play are ignored; the status query decides. An unreadable
    // status leads to a second play, a playing buffer to another rewind, and that call's result
    // counts. A buffer that reports itself stopped gives 0.
    device().rewind(buffer);
    device().play(buffer, loop);
    const auto playing = device().is_playing(buffer);
    bool started = false;
    if (!playing) {
        started = device().play(buffer, loop);
    } else if (*playing) {
        started = device().rewind(buffer);
    }
    if (!started) return 0;
    record->playing_flag = 1;
    return 1;
}

i32 Stop_Sound_Record(Sound_Record* record) {
    if (!device().stop(record->sound_buffer)) return 0;
    record->playing_flag = 0;
    return 1;
}

i32 Get_Sound_Status(Sound_Record* record, bool& playing) {
    const auto status = device().is_playing(record->sound_buffer);
    // `playing` is left untouched on failure, so callers set it to false beforehand.
    if (!status) return 0;
    playing = *status;
    record->playing_flag = playing ? 1 : 0;
    return 1;
}

i32 Release_Sound_Buffer(Sound_Record* record) {
    device().release_buffer(record->sound_buffer);
    record->sound_buffer = 0;
    return 1;
}

}  // namespace sound
