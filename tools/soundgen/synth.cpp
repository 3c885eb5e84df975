// The synthesis primitives: second-order filters, envelopes and oscillators.
#include "tools/soundgen/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {

namespace {

// Mixes synthesized layers into a Track and turns the sum into 16-bit samples. Each add_ function
// turns its times into frames with frame_of, computes its layer in floating point and sums it in
// through Track::add, so layers may overlap and exceed full scale on the way. Layers given the
// same Random advance one state, so reordering the calls, or the draws inside them, changes the
// sound a seed gives. finish comes last, since it fades the track in place and sets the level of
// the whole mix.
constexpr double kTwoPi = 2 * std::numbers::pi;

// Decibels of amplitude, so 20 dB is a factor of ten: 0 gives 1, -6 about 0.5, -20 gives 0.1.
double from_db(double db) {
    return std::pow(10.0, db / 20.0);
}

// A second-order section after the well-known audio-filter cookbook formulas.
class Biquad {
  public:
    enum class Kind { LowPass, HighPass, BandPass };
    // The frequency is capped at 0.45 of the rate (9922.5 Hz at 22050), below half the rate, where
    // sin(w) reaches zero and the filter would lose its damping.
    Biquad(Kind kind, double rate, double freq, double q = 0.7071) {
        const double w = kTwoPi * std::min(freq, rate * 0.45) / rate;
        const double alpha = std::sin(w) / (2 * q), c = std::cos(w);
        double b0 = 0, b1 = 0, b2 = 0;
        switch (kind) {
            case Kind::LowPass:
                b0 = b2 = (1 - c) / 2;
                b1 = 1 - c;
                break;
            case Kind::HighPass:
                b0 = b2 = (1 + c) / 2;
                b1 = -(1 + c);
                break;
            case Kind::BandPass:
                b0 = alpha;
                b2 = -alpha;
                break;
        }
        const double a0 = 1 + alpha;
        b0_ = b0 / a0;
        b1_ = b1 / a0;
        b2_ = b2 / a0;
        a1_ = -2 * c / a0;
        a2_ = (1 - alpha) / a0;
    }
    // The history is shifted oldest first, or x1_ and y1_ would be overwritten before they are
    // passed on. It carries over between calls, so each signal needs its own Biquad.
    double run(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

  private:
    double b0_, b1_, b2_, a1_, a2_;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

int64_t frame_of(const Track& t, double seconds) {
    return std::llround(seconds * t.rate);
}

}  // namespace

// A xorshift step, whose zero state would never change; the constructor's + 1 keeps seed 0 off it.
// The top 53 bits of the product over 2^53 give a double that stays below 1.
double Random::uniform() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<double>((state_ * 0x2545F4914F6CDD1Dull) >> 11) / 9007199254740992.0;
}

Track::Track(uint32_t r, int channel_count, double seconds, bool looping)
    : rate(r),
      loop(looping),
      channels(channel_count, std::vector<double>(static_cast<size_t>(seconds * r), 0.0)) {}

void Track::add(int c, int64_t at, double value) {
    const auto n = static_cast<int64_t>(frames());
    // % keeps the sign in C++, hence the second step: frame -3 of 100 gives -3, then 97. The loop
    // must have at least one frame.
    if (loop) at = ((at % n) + n) % n;
    if (at >= 0 && at < n) channels[c][static_cast<size_t>(at)] += value;
}

void add_noise(Track& t, Random& random, const NoiseParams& s) {
    const int64_t start = frame_of(t, s.at);
    const int64_t length = s.length > 0 ? frame_of(t, s.length) : static_cast<int64_t>(t.frames());
    double period = s.swell_period;
    // A whole number of swells lets the gain meet itself at the seam: a 10 s loop with a period of
    // 3 s gets 3 swells of 3.33 s. The minimum of 1 covers a period over twice the loop, which
    // would round to 0.
    if (t.loop && period > 0) {
        const double whole = static_cast<double>(t.frames()) / t.rate;
        period = whole / std::max(1.0, std::round(whole / period));
    }
    for (size_t c = 0; c < t.channels.size(); ++c) {
        Biquad hp(Biquad::Kind::HighPass, t.rate, s.highpass);
        Biquad lp(Biquad::Kind::LowPass, t.rate, s.lowpass);
        Biquad lp2(Biquad::Kind::LowPass, t.rate, s.lowpass);
        std::vector<double> noise(static_cast<size_t>(length));
        for (double& x : noise) x = random.range(-1, 1);
        // A loop filters its noise twice round: the second pass starts from the state the end of
        // the first left, so the filtered noise runs on across the seam.
        const int passes = t.loop && s.length == 0 ? 2 : 1;
        const double phase = c * 1.7;
        for (int pass = 0; pass < passes; ++pass) {
            for (int64_t i = 0; i < length; ++i) {
                const double y = lp2.run(lp.run(hp.run(noise[static_cast<size_t>(i)])));
                // The first of two passes only warms the filters up; adding it too would double
                // the layer.
                if (pass + 1 < passes) continue;
                const double secs = static_cast<double>(i) / t.rate;
                double gain = from_db(s.level_db);
                if (s.attack > 0) gain *= std::min(1.0, secs / s.attack);
                if (s.release > 0)
                    gain *= std::clamp((static_cast<double>(length - i) / t.rate) / s.release, 0.0,
                                       1.0);
                // The gain moves between 1 - swell_depth and 1; a depth of 0.4 gives 0.6 to 1.
                if (period > 0)
                    gain *= 1 - s.swell_depth *
                                    (0.5 + 0.5 * std::sin(kTwoPi * (s.at + secs) / period + phase));
                t.add(static_cast<int>(c), start + i, 3.0 * y * gain);
            }
        }
    }
}

void add_bubbles(Track& t, Random& random, const BubbleParams& s) {
    const double span = s.span > 0 ? s.span : static_cast<double>(t.frames()) / t.rate;
    for (int b = 0; b < s.count; ++b) {
        const double when = s.at + random.uniform() * span;
        // Spread evenly over the logarithm of pitch: between 400 and 1600 a draw of 0.5 gives 800,
        // not 1000. Both limits must be above zero.
        const double f0 = s.freq_lo * std::pow(s.freq_hi / s.freq_lo, random.uniform());
        // Smaller bubbles ring higher and die sooner.
        const double life = std::clamp(18.0 / f0, 0.012, 0.08);
        const double amp = from_db(s.level_db - random.uniform() * s.spread_db);
        // Mono makes no draw here, so from the second bubble on a seed gives other bubbles in mono
        // than in stereo.
        const double pan = t.channels.size() > 1 ? random.uniform() : 0.5;
        const int64_t start = frame_of(t, when);
        // Four lives take the envelope down to e^-4, about 0.018. A 600 Hz bubble lives 18 / 600 =
        // 0.03 s and so runs for 0.12 s.
        const int64_t n = frame_of(t, life * 4);
        double phase = 0;
        for (int64_t i = 0; i < n; ++i) {
            const double secs = static_cast<double>(i) / t.rate;
            // The phase is summed step by step because the frequency changes; with a rise of 0.6
            // it reaches 1.6 * f0 after one life.
            phase += kTwoPi * f0 * (1 + s.rise * secs / life) / t.rate;
            const double env = std::min(1.0, secs / 0.002) * std::exp(-secs / life);
            const double v = amp * env * std::sin(phase);
            if (t.channels.size() == 1) {
                t.add(0, start + i, v);
            } else {
                // The square roots keep the power constant: their squares add up to 1, and pan 0.5
                // gives each side about 0.707.
                t.add(0, start + i, v * std::sqrt(1 - pan));
                t.add(1, start + i, v * std::sqrt(pan));
            }
        }
    }
}

void add_knock(Track& t, Random& random, const KnockParams& s) {
    const int64_t start = frame_of(t, s.at);
    for (const auto& mode : s.modes) {
        if (mode.size() < 3) continue;
        const double freq = mode[0], decay = mode[1], amp = from_db(mode[2]);
        // Six decay times leave e^-6, about 0.0025 of the amplitude, so the cut at the end is
        // small.
        const int64_t n = frame_of(t, decay * 6);
        for (int64_t i = 0; i < n; ++i) {
            const double secs = static_cast<double>(i) / t.rate;
            const double env = std::min(1.0, secs / 0.0008) * std::exp(-secs / decay);
            const double v = amp * env * std::sin(kTwoPi * freq * secs);
            for (size_t c = 0; c < t.channels.size(); ++c) t.add(static_cast<int>(c), start + i, v);
        }
    }
    Biquad lp(Biquad::Kind::LowPass, t.rate, s.click_lowpass);
    const int64_t n = frame_of(t, 0.004);
    for (int64_t i = 0; i < n; ++i) {
        const double env = std::exp(-static_cast<double>(i) / (n / 4.0));
        const double v = from_db(s.click_db) * env * lp.run(random.range(-1, 1));
        for (size_t c = 0; c < t.channels.size(); ++c) t.add(static_cast<int>(c), start + i, v);
    }
}

void add_chime(Track& t, const ChimeParams& s) {
    for (const auto& note : s.notes) {
        if (note.size() < 3) continue;
        const int64_t start = frame_of(t, note[0]);
        const double freq = note[1], amp = from_db(note[2]);
        const int64_t n = frame_of(t, s.decay * 7);
        for (const auto& partial : s.partials) {
            if (partial.size() < 2) continue;
            const double f = freq * partial[0];
            // A partial above half the rate would fold back as a wrong pitch; at 22050 a 5000 Hz
            // note loses its partials 2 (10000 Hz) and 3.
            if (f >= t.rate * 0.45) continue;
            const double decay = s.decay / std::sqrt(partial[0]);
            for (int64_t i = 0; i < n; ++i) {
                const double secs = static_cast<double>(i) / t.rate;
                const double env = std::min(1.0, secs / 0.004) * std::exp(-secs / decay);
                const double v = amp * partial[1] * env * std::sin(kTwoPi * f * secs);
                for (size_t c = 0; c < t.channels.size(); ++c)
                    t.add(static_cast<int>(c), start + i, v);
            }
        }
    }
}

void add_grains(Track& t, Random& random, const GrainParams& s) {
    for (int g = 0; g < s.count; ++g) {
        // Grains crowd towards the start of the span, as when stones settle.
        const double when = s.at + s.span * std::pow(random.uniform(), 1.6);
        const double centre = s.band_lo * std::pow(s.band_hi / s.band_lo, random.uniform());
        const double length = random.range(s.grain_lo, s.grain_hi);
        const double amp = from_db(s.level_db - random.uniform() * s.spread_db);
        Biquad band(Biquad::Kind::BandPass, t.rate, centre, 4.0);
        const int64_t start = frame_of(t, when);
        const int64_t n = frame_of(t, length);
        const double pan = t.channels.size() > 1 ? random.uniform() : 0.5;
        for (int64_t i = 0; i < n; ++i) {
            const double x = static_cast<double>(i) / std::max<int64_t>(n, 1);
            // The sine brings the grain to zero at both ends, and the exponential moves its peak
            // forward to about a quarter of its length.
            const double env = std::sin(std::numbers::pi * x) * std::exp(-3 * x);
            const double v = 4.0 * amp * env * band.run(random.range(-1, 1));
            if (t.channels.size() == 1) {
                t.add(0, start + i, v);
            } else {
                t.add(0, start + i, v * std::sqrt(1 - pan));
                t.add(1, start + i, v * std::sqrt(pan));
            }
        }
    }
}

std::vector<int16_t> finish(Track& t, double peak_db) {
    const size_t n = t.frames();
    // A loop is not faded, as that would put a gap at its seam.
    if (!t.loop) {
        const size_t fade_in = std::min(n, static_cast<size_t>(0.002 * t.rate));
        const size_t fade_out = std::min(n, static_cast<size_t>(0.030 * t.rate));
        for (auto& ch : t.channels) {
            for (size_t i = 0; i < fade_in; ++i) ch[i] *= static_cast<double>(i) / fade_in;
            for (size_t i = 0; i < fade_out; ++i)
                ch[n - 1 - i] *= static_cast<double>(i) / fade_out;
        }
    }
    double peak = 0;
    for (const auto& ch : t.channels)
        for (double v : ch) peak = std::max(peak, std::abs(v));
    // One scale for all channels keeps their balance. At peak_db -1 the loudest sample becomes
    // about 29204; a silent track gets 0 instead of a division by zero.
    const double scale = peak > 0 ? from_db(peak_db) * 32767.0 / peak : 0.0;
    std::vector<int16_t> out(n * t.channels.size());
    // Frame 3 of channel 1 in stereo lands at index 7. The clamp matters when peak_db is above 0.
    for (size_t i = 0; i < n; ++i)
        for (size_t c = 0; c < t.channels.size(); ++c)
            out[i * t.channels.size() + c] = static_cast<int16_t>(
                std::clamp(std::lround(t.channels[c][i] * scale), -32767l, 32767l));
    return out;
}

}  // namespace soundgen
