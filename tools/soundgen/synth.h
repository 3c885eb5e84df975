// Synthesis of the system's sounds: water, bubbles, knocks, gravel and chimes, into a track of
// one or two channels that is then scaled to 16-bit samples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace soundgen {

// A deterministic random source, so that the same recipe always gives the same sound.
class Random {
  public:
    explicit Random(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    double uniform();  // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

  private:
    uint64_t state_;
};

// Channels of samples (around -1..1 before scaling). A looping track wraps: whatever a layer puts
// past its end continues at its start, so the last frame runs on into the first.
struct Track {
    uint32_t rate = 22050;
    bool loop = false;
    std::vector<std::vector<double>> channels;

    Track(uint32_t rate, int channel_count, double seconds, bool loop);
    size_t frames() const { return channels[0].size(); }
    // Adds `value` at frame `at` of channel `c` (wrapping in a loop, dropped past a one-shot's
    // end).
    void add(int c, int64_t at, double value);
};

// Filtered noise, optionally with an envelope (one-shots) and a slow swell.
struct NoiseParams {
    double at = 0, length = 0;  // seconds; length 0: the whole track
    double highpass = 60, lowpass = 4000;
    double level_db = 0;
    double attack = 0, release = 0;  // seconds of linear fade at both ends of `length`
    double swell_period = 0;         // seconds, 0: none (a loop rounds it to fit a whole number)
    double swell_depth = 0;          // 0..1
};
void add_noise(Track& track, Random& random, const NoiseParams& params);

// Bubbles: short sine chirps rising in pitch as they decay, at random times and pitches.
struct BubbleParams {
    int count = 0;
    double at = 0, span = 0;  // seconds; span 0: the whole track
    double freq_lo = 400, freq_hi = 1600;
    double level_db = 0, spread_db = 6;
    double rise = 0.6;  // relative pitch rise over a bubble's life
};
void add_bubbles(Track& track, Random& random, const BubbleParams& params);

// A knock: decaying resonances (frequency Hz, decay seconds, level dB) and a short click.
struct KnockParams {
    double at = 0;
    std::vector<std::vector<double>> modes;
    double click_db = -12, click_lowpass = 3000;
};
void add_knock(Track& track, Random& random, const KnockParams& params);

// Bell-like notes: each note (start seconds, frequency Hz, level dB) made of partials
// (frequency ratio, amplitude), the higher ones fading sooner.
struct ChimeParams {
    std::vector<std::vector<double>> notes;
    std::vector<std::vector<double>> partials = {{1, 1}, {2, 0.3}, {3, 0.1}};
    double decay = 0.6;  // seconds for the first partial to fall to 1/e
};
void add_chime(Track& track, const ChimeParams& params);

// Gravel: many tiny band-limited noise grains.
struct GrainParams {
    int count = 0;
    double at = 0, span = 0.2;
    double band_lo = 1500, band_hi = 5000;
    double grain_lo = 0.003, grain_hi = 0.012;
    double level_db = 0, spread_db = 9;
};
void add_grains(Track& track, Random& random, const GrainParams& params);

// Scales the track so its loudest sample is at `peak_db` of full scale and makes 16-bit samples,
// frames interleaved. A one-shot fades in over 2 ms and out over its last 30 ms, so it starts and
// ends at silence.
std::vector<int16_t> finish(Track& track, double peak_db);

}  // namespace soundgen
