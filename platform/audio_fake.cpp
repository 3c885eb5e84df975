// The fake output device: every call works on the shared FakeAudio state.
#include "platform/audio_fake.h"

namespace plat {

// Holds no state of its own: devices made from one FakeAudio share its buffers and id counter, and
// the buffers stay there for inspection after a device is gone.
class FakeAudioDevice final : public AudioDevice {
  public:
    explicit FakeAudioDevice(std::shared_ptr<FakeAudio> state) : s_(std::move(state)) {}

    std::optional<AudioBufferId> create_buffer(const PcmFormat& format,
                                               std::span<const uint8_t> samples) override {
        // A refused call uses up no id and leaves the created count alone.
        if (s_->fail_create || !is_playable(format, samples.size())) return std::nullopt;
        const AudioBufferId id = s_->next_id_++;
        s_->buffers[id] = {format, {samples.begin(), samples.end()}};
        ++s_->buffers_created;
        return id;
    }

    void release_buffer(AudioBufferId id) override { s_->buffers.erase(id); }

    bool rewind(AudioBufferId id) override {
        FakeAudio::Buffer* b = find(id);
        if (b == nullptr || s_->fail_rewind) return false;
        // The playing flag is left as it is, so a playing buffer goes on from the start.
        b->position = 0;
        return true;
    }

    bool play(AudioBufferId id, bool loop) override {
        FakeAudio::Buffer* b = find(id);
        if (b == nullptr) return false;
        b->looping = loop;
        // The injected failure reports success but leaves the playing flag and the play count
        // unchanged; a test sees it only through them. The loop setting has already been stored.
        if (s_->fail_play) return true;
        if (b->playing) b->position = 0;
        b->playing = true;
        ++b->plays;
        return true;
    }

    bool stop(AudioBufferId id) override {
        FakeAudio::Buffer* b = find(id);
        if (b == nullptr || s_->fail_stop) return false;
        b->playing = false;
        return true;
    }

    std::optional<bool> is_playing(AudioBufferId id) override {
        FakeAudio::Buffer* b = find(id);
        if (b == nullptr || s_->fail_status) return std::nullopt;
        return b->playing;
    }

    std::optional<uint32_t> frequency(AudioBufferId id) override {
        FakeAudio::Buffer* b = find(id);
        if (b == nullptr || s_->fail_queries) return std::nullopt;
        return b->format.sample_rate;
    }

    std::optional<float> volume(AudioBufferId id) override {
        if (find(id) == nullptr || s_->fail_queries) return std::nullopt;
        return 1.0f;
    }

  private:
    // The pointer stays good while other buffers come and go, since map entries do not move; it
    // ends with the release of its own buffer.
    FakeAudio::Buffer* find(AudioBufferId id) {
        auto it = s_->buffers.find(id);
        return it == s_->buffers.end() ? nullptr : &it->second;
    }

    std::shared_ptr<FakeAudio> s_;
};

std::unique_ptr<AudioDevice> FakeAudio::device() {
    // Needs this object to be owned by a shared_ptr already; otherwise shared_from_this throws.
    return std::make_unique<FakeAudioDevice>(shared_from_this());
}

void FakeAudio::finish(AudioBufferId id) {
    auto it = buffers.find(id);
    // An unknown id is ignored, and a looping buffer keeps both its flag and its position.
    if (it == buffers.end() || it->second.looping) return;
    it->second.playing = false;
    it->second.position = it->second.samples.size();
}

AudioBufferId FakeAudio::find(const std::vector<uint8_t>& samples) const {
    // The map runs in id order, so among buffers with equal samples the one created first is
    // found.
    for (const auto& [id, buffer] : buffers)
        if (buffer.samples == samples) return id;
    return 0;
}

}  // namespace plat
