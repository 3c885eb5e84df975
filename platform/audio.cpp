// The output device on OpenAL Soft: one OpenAL buffer and one source per buffer of ours.
#include "platform/audio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <dlfcn.h>

#include <cmath>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

namespace plat {

bool is_playable(const PcmFormat& format, size_t byte_count) {
    if (format.channels != 1 && format.channels != 2) return false;
    if (format.bits_per_sample != 8 && format.bits_per_sample != 16) return false;
    if (format.sample_rate < 4000 || format.sample_rate > 96000) return false;
    const size_t frame_bytes = size_t{format.channels} * format.bits_per_sample / 8;
    return byte_count >= frame_bytes && byte_count % frame_bytes == 0 &&
           byte_count <= size_t{INT32_MAX};
}

namespace {

ALenum al_format(const PcmFormat& format) {
    if (format.channels == 1)
        return format.bits_per_sample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    return format.bits_per_sample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

// Clears OpenAL's error slot before a call whose outcome is then read with ok().
void clear_error() {
    alGetError();
}
bool ok() {
    return alGetError() == AL_NO_ERROR;
}

class OpenAlDevice final : public AudioDevice {
  public:
    OpenAlDevice(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}

    ~OpenAlDevice() override {
        for (auto& [id, voice] : voices_) free_voice(voice);
        if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    std::optional<AudioBufferId> create_buffer(const PcmFormat& format,
                                               std::span<const uint8_t> samples) override {
        if (!is_playable(format, samples.size())) return std::nullopt;
        Voice voice;
        clear_error();
        alGenBuffers(1, &voice.buffer);
        if (!ok()) return std::nullopt;
        alBufferData(voice.buffer, al_format(format), samples.data(),
                     static_cast<ALsizei>(samples.size()),
                     static_cast<ALsizei>(format.sample_rate));
        if (ok()) alGenSources(1, &voice.source);
        if (ok()) alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(voice.buffer));
        if (!ok()) {
            free_voice(voice);
            return std::nullopt;
        }
        const AudioBufferId id = next_id_++;
        voices_.emplace(id, voice);
        return id;
    }

    void release_buffer(AudioBufferId id) override {
        if (auto it = voices_.find(id); it != voices_.end()) {
            free_voice(it->second);
            voices_.erase(it);
        }
    }

    // The sample offset moves a playing source without stopping it (a rewind would).
    bool rewind(AudioBufferId id) override {
        return with_source(id, [](ALuint s) { alSourcei(s, AL_SAMPLE_OFFSET, 0); });
    }

    bool play(AudioBufferId id, bool loop) override {
        return with_source(id, [loop](ALuint s) {
            alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
            alSourcePlay(s);
        });
    }

    bool stop(AudioBufferId id) override {
        return with_source(id, [](ALuint s) { alSourceStop(s); });
    }

    std::optional<bool> is_playing(AudioBufferId id) override {
        ALint state = AL_STOPPED;
        if (!with_source(id, [&state](ALuint s) { alGetSourcei(s, AL_SOURCE_STATE, &state); }))
            return std::nullopt;
        return state == AL_PLAYING;
    }

    std::optional<uint32_t> frequency(AudioBufferId id) override {
        auto it = voices_.find(id);
        if (it == voices_.end()) return std::nullopt;
        ALint rate = 0;
        clear_error();
        alGetBufferi(it->second.buffer, AL_FREQUENCY, &rate);
        if (!ok() || rate <= 0) return std::nullopt;
        return static_cast<uint32_t>(rate);
    }

    std::optional<float> volume(AudioBufferId id) override {
        ALfloat gain = 0;
        if (!with_source(id, [&gain](ALuint s) { alGetSourcef(s, AL_GAIN, &gain); }))
            return std::nullopt;
        return gain;
    }

  private:
    struct Voice {
        ALuint buffer = 0;
        ALuint source = 0;
    };

    template <typename F>
    bool with_source(AudioBufferId id, F&& call) {
        auto it = voices_.find(id);
        if (it == voices_.end()) return false;
        clear_error();
        call(it->second.source);
        return ok();
    }

    static void free_voice(const Voice& voice) {
        if (voice.source != 0) {
            alSourceStop(voice.source);
            alDeleteSources(1, &voice.source);
        }
        if (voice.buffer != 0) alDeleteBuffers(1, &voice.buffer);
        alGetError();
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::unordered_map<AudioBufferId, Voice> voices_;
    AudioBufferId next_id_ = 1;
};

}  // namespace

namespace {

void ignore_alsa_error(const char*, int, const char*, int, const char*, ...) {}

// Without a sound device OpenAL Soft and the ALSA library each write their own errors to the
// terminal; the caller says in its own words that sound is off instead. Someone who wants the
// libraries' reasons sets ALSOFT_LOGLEVEL, and then both speak as they would.
void quiet_library_logs() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (std::getenv("ALSOFT_LOGLEVEL") != nullptr) return;
        // Read by OpenAL Soft at its first call, which is the alcOpenDevice below.
        setenv("ALSOFT_LOGLEVEL", "0", 0);
        // The library OpenAL's ALSA output loads: the same, already loaded copy when it is there.
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (alsa == nullptr) return;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto* set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
            set(&ignore_alsa_error);
        // Kept loaded: the handler lives in the library for as long as OpenAL may use it.
    });
}

}  // namespace

std::unique_ptr<AudioDevice> open_audio_device() {
    quiet_library_logs();
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
        if (context != nullptr) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_unique<OpenAlDevice>(device, context);
}

}  // namespace plat
