// Sound output: buffers of PCM samples that play once or looping, on OpenAL Soft.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace plat {

// The layout of a buffer's samples: 8-bit samples are unsigned, 16-bit ones signed little-endian,
// stereo frames hold the left sample first.
struct PcmFormat {
    uint16_t channels = 0;
    uint32_t sample_rate = 0;  // frames per second
    uint16_t bits_per_sample = 0;
};

// Whether a device takes `byte_count` bytes of samples in `format`: mono or stereo, 8 or 16 bits,
// 4,000 to 96,000 frames per second, and a whole number of frames (at least one).
bool is_playable(const PcmFormat& format, size_t byte_count);

// Names one buffer of a device; never 0.
using AudioBufferId = uint32_t;

// An output device and its buffers. Every buffer has its own play position, loop setting and
// volume; buffers mix. A call with an id the device does not hold fails.
class AudioDevice {
  public:
    virtual ~AudioDevice() = default;

    // A new stopped buffer holding a copy of `samples`, its position at the start; nothing when
    // the format is not playable (is_playable) or the device has no room.
    virtual std::optional<AudioBufferId> create_buffer(const PcmFormat& format,
                                                       std::span<const uint8_t> samples) = 0;
    // Stops the buffer and frees it.
    virtual void release_buffer(AudioBufferId id) = 0;
    // Moves the play position to the start; a playing buffer goes on playing from there.
    virtual bool rewind(AudioBufferId id) = 0;
    // Plays from the current position, once or looping; a playing buffer restarts from the start.
    virtual bool play(AudioBufferId id, bool loop) = 0;
    // Stops the buffer; the next play starts at the beginning.
    virtual bool stop(AudioBufferId id) = 0;
    // Whether the buffer is playing now (a buffer played once stops at its end).
    virtual std::optional<bool> is_playing(AudioBufferId id) = 0;
    // The buffer's frames per second.
    virtual std::optional<uint32_t> frequency(AudioBufferId id) = 0;
    // The buffer's volume as a gain, 1 for the samples as they are.
    virtual std::optional<float> volume(AudioBufferId id) = 0;
};

// The default output device of the machine through OpenAL Soft (its configuration and
// $ALSOFT_DRIVERS choose the backend); nothing when the machine has none. OpenAL's and ALSA's
// own error logs stay quiet unless $ALSOFT_LOGLEVEL is set.
std::unique_ptr<AudioDevice> open_audio_device();

}  // namespace plat
