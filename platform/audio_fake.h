// An output device for tests: buffers are kept in memory, nothing is heard, and the test decides
// when a sound ends and which calls fail.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/audio.h"

namespace plat {

// The state behind fake devices; the test keeps it and steers it while a device made from it is
// in use (by a library that owns the device).
class FakeAudio : public std::enable_shared_from_this<FakeAudio> {
  public:
    struct Buffer {
        PcmFormat format;
        std::vector<uint8_t> samples;
        bool playing = false;
        bool looping = false;
        size_t position = 0;  // bytes into the samples
        int plays = 0;        // successful play calls
    };

    // Failures to inject: the call fails (play: the call succeeds but the buffer does not start).
    bool fail_create = false;
    bool fail_play = false;
    bool fail_status = false;
    bool fail_stop = false;
    bool fail_rewind = false;
    bool fail_queries = false;  // frequency and volume

    std::map<AudioBufferId, Buffer> buffers;  // live buffers
    int buffers_created = 0;

    // A device over this state.
    std::unique_ptr<AudioDevice> device();

    // A sound played once reaches its end and stops; a looping one plays on.
    void finish(AudioBufferId id);
    // The live buffer holding exactly these samples, or 0.
    AudioBufferId find(const std::vector<uint8_t>& samples) const;

  private:
    AudioBufferId next_id_ = 1;
    friend class FakeAudioDevice;
};

}  // namespace plat
