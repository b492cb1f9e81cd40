/*
 * Builds sounds in a mono float buffer and turns them into 16-bit clips. add() does the synthesis:
 * per sample, an oscillator makes the wave, an optional filter colours it, envelope and gain scale
 * it, and the result is summed onto what is already there. The other methods mix, echo, filter or
 * level the whole buffer in place, in the order they are called. The buffer's length is fixed at
 * construction, so sound past the end is cut, or folded back to the start where wrapping is
 * requested. Float levels may exceed 1 along the way; only the PCM step clips, so normalize()
 * belongs after the effects.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Log.h"

namespace eng {
namespace {

constexpr float kFloor = 0.001f;  // -60 dB: where exponential segments are taken to have arrived

// Topology-preserving state-variable filter: stable at any cutoff and under fast sweeps.
struct Svf {
    // ic1 and ic2 are the filter's memory between samples. set() changes only the coefficients, so
    // the cutoff can move in mid-tone without a jump in the signal.
    float a1 = 0, a2 = 0, a3 = 0, k = 1.41f, ic1 = 0, ic2 = 0;

    void set(float cutoff, float q, float rate) {
        // tan() runs off to infinity at half the sample rate, so the cutoff stops short of it:
        // 21609 Hz at a rate of 44100.
        const float fc = std::clamp(cutoff, 10.f, 0.49f * rate);
        const float g = std::tan(std::numbers::pi_v<float> * fc / rate);
        // k is damping, the inverse of resonance; the floor on q limits it to 20.
        k = 1.f / std::max(q, 0.05f);
        a1 = 1.f / (1.f + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    float process(float x, Filter::Type type) {
        // v1 is the band-pass part and v2 the low-pass part. High-pass is what remains, so the
        // three outputs add up to the input.
        const float v3 = x - ic2;
        const float v1 = a1 * ic1 + a2 * v3;
        const float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        switch (type) {
            case Filter::Type::LowPass:
                return v2;
            case Filter::Type::HighPass:
                return x - k * v1 - v2;
            case Filter::Type::BandPass:
                return k * v1;  // unity gain at the centre
            case Filter::Type::None:
                break;
        }
        return x;
    }
};

// Removes the step of a naive saw or square at a wrap, which would otherwise alias into a harsh buzz.
float polyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.f;
    }
    if (t > 1.f - dt) {
        t = (t - 1.f) / dt;
        return t * t + t + t + 1.f;
    }
    return 0.f;
}

float wrap01(float t) {
    return t - std::floor(t);
}

// sin(2π t) for t in [0, 1) from a table: the library sine dominated start-up, and the table's error
// (below -120 dB) is far under what 16-bit output can show.
float sinCycle(float t) {
    constexpr int kSize = 4096;
    // The extra entry lets the last cell interpolate towards i + 1. A function-local static is
    // initialised once even if several threads render at the same time.
    static const std::vector<float> table = [] {
        std::vector<float> v(kSize + 1);
        for (int i = 0; i <= kSize; ++i)
            v[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * i / kSize));
        return v;
    }();
    const float x = t * kSize;
    // Rounding can make t exactly 1; the cap then reads the final entry with f = 1 instead of
    // running past the table.
    const int i = std::min(static_cast<int>(x), kSize - 1);
    const float f = x - static_cast<float>(i);
    return table[i] + (table[i + 1] - table[i]) * f;
}

class Oscillator {
  public:
    Oscillator(Wave wave, float duty, uint32_t seed) : wave_(wave), duty_(std::clamp(duty, 0.01f, 0.99f)) {
        // The xorshift below would stay at zero for ever from a zero state.
        noise_ = seed ? seed : 1u;
    }
    // One sample at frequency f (Hz) for a step of dt = f / rate.
    float next(float dt) {
        // Half a cycle per sample is the highest frequency the rate can carry.
        dt = std::clamp(dt, 0.f, 0.5f);
        float out = 0;
        switch (wave_) {
            case Wave::Sine:
                out = sinCycle(phase_);
                break;
            case Wave::Triangle:
                // Starts at zero, like the sine, so a tone without attack does not click.
                out = phase_ < 0.25f ? 4 * phase_ : (phase_ < 0.75f ? 2 - 4 * phase_ : 4 * phase_ - 4);
                break;
            case Wave::Saw: {
                // The half-cycle shift makes the saw start at zero: t = 0.5 gives 2 * 0.5 - 1 = 0.
                const float t = wrap01(phase_ + 0.5f);
                out = 2 * t - 1 - polyBlep(t, dt);
                break;
            }
            case Wave::Square:
                // Both edges need smoothing: the rise at phase 0 and the fall at duty_. The second
                // term measures phase from the fall, so at phase 0.25 with duty 0.25 it is 0.
                out = (phase_ < duty_ ? 1.f : -1.f) + polyBlep(phase_, dt) -
                      polyBlep(wrap01(phase_ + 1 - duty_), dt);
                break;
            case Wave::Noise:
                // The sequence depends only on the seed, so a tone renders the same each time;
                // frequency has no effect on noise.
                noise_ ^= noise_ << 13;
                noise_ ^= noise_ >> 17;
                noise_ ^= noise_ << 5;
                out = static_cast<float>(noise_) * (2.f / 4294967295.f) - 1.f;
                break;
        }
        phase_ += dt;
        if (phase_ >= 1.f) phase_ -= std::floor(phase_);
        return out;
    }

  private:
    Wave wave_;
    float duty_;
    float phase_ = 0;
    uint32_t noise_;
};

// Per-sample ADSR level with the gate closing at sample `gate`.
class EnvelopeState {
  public:
    EnvelopeState(const Envelope& e, size_t gate, int rate) : gate_(gate) {
        const float r = static_cast<float>(rate);
        attack_ = static_cast<size_t>(std::max(0.f, e.attack) * r);
        sustain_ = std::clamp(e.sustain, 0.f, 1.f);
        decayStep_ = stepFor(e.decay * r);
        releaseStep_ = stepFor(e.release * r);
    }
    float next() {
        float level;
        if (n_ < gate_) {
            if (n_ < attack_) {
                // Counting from n_ + 1 makes the last attack sample exactly 1: four samples give
                // 0.25, 0.5, 0.75, 1. A zero attack never gets here, so there is no division by
                // zero.
                level = static_cast<float>(n_ + 1) / static_cast<float>(attack_);
            } else {
                level = sustain_ + (1 - sustain_) * arrive(decay_);
                decay_ *= decayStep_;
            }
            // Release starts from the last level reached, so a gate that closes during the attack
            // does not cause a jump.
            held_ = level;
        } else {
            level = held_ * arrive(release_);
            release_ *= releaseStep_;
        }
        ++n_;
        return level;
    }

  private:
    // A multiplier that takes 1 down to kFloor in `samples` steps.
    static float stepFor(float samples) { return samples < 1 ? 0.f : std::exp(std::log(kFloor) / samples); }
    // Maps the exponential 1 → kFloor onto 1 → 0, so a segment ends exactly at its target.
    static float arrive(float x) { return std::max(0.f, (x - kFloor) / (1 - kFloor)); }

    size_t gate_, attack_ = 0, n_ = 0;
    float sustain_ = 0, decayStep_ = 0, releaseStep_ = 0;
    float decay_ = 1, release_ = 1, held_ = 0;
};

size_t samplesFor(float seconds, int rate) {
    // Written as a negation so that NaN also gives 0.
    if (!(seconds > 0)) return 0;
    return static_cast<size_t>(std::lround(static_cast<double>(seconds) * rate));
}

// A per-sample multiplier that sweeps `from` to `to` in `samples` steps.
float sweepStep(float from, float to, size_t samples) {
    // A geometric sweep needs two positive ends; otherwise the value is held. From 440 to 880 in
    // 100 steps the factor is about 1.00696.
    if (!(from > 0) || !(to > 0) || samples == 0) return 1.f;
    return std::pow(to / from, 1.f / static_cast<float>(samples));
}

}  // namespace

Synth::Synth(float seconds, int sampleRate)
    : rate_(sampleRate > 0 ? sampleRate : kDefaultRate), data_(samplesFor(seconds, rate_), 0.f) {}

Synth Synth::render(const Tone& tone, int sampleRate) {
    Synth s(tone.length(), sampleRate);
    s.add(tone, 0);
    return s;
}

void Synth::add(const Tone& tone, float at) {
    const size_t start = samplesFor(at, rate_);
    if (start >= data_.size()) return;
    const size_t gate = samplesFor(tone.gate, rate_);
    // A tone lasts for its gate plus release, cut at the buffer's end. In a 1 s buffer at 44100
    // Hz, a tone at 0.8 s with gate 0.3 and release 0.2 wants 22050 samples but gets 8820.
    const size_t count = std::min(data_.size() - start, gate + samplesFor(tone.envelope.release, rate_));
    const float rate = static_cast<float>(rate_);

    Oscillator osc(tone.wave, tone.duty, tone.seed);
    EnvelopeState env(tone.envelope, gate, rate_);

    float freq = std::max(0.f, tone.frequency);
    const size_t sweepSamples = tone.sweepTime > 0 ? samplesFor(tone.sweepTime, rate_) : gate;
    const float freqStep = tone.frequencyEnd > 0 ? sweepStep(freq, tone.frequencyEnd, sweepSamples) : 1.f;

    const bool filtered = tone.filter.type != Filter::Type::None;
    Svf svf;
    float cutoff = tone.filter.cutoff;
    // The filter sweep spans every sample written, release included, while the pitch sweep ends
    // after sweepTime or, without one, at the gate.
    const float cutoffStep =
        tone.filter.cutoffEnd > 0 ? sweepStep(cutoff, tone.filter.cutoffEnd, count) : 1.f;
    constexpr size_t kCoefficientBlock = 32;  // a sweep is smooth at this grain, and tan() is not cheap
    // Semitones to octaves for exp2: a depth of 1 bends the pitch by at most a factor of 2^(1/12),
    // about 1.059.
    const float vibratoDepth = tone.vibratoDepth / 12.f;
    const float vibratoStep = tone.vibratoRate / rate;
    float vibratoPhase = 0;

    for (size_t i = 0; i < count; ++i) {
        // Vibrato bends a copy, so it never accumulates in the swept frequency.
        float f = freq;
        if (vibratoDepth != 0) {
            f *= std::exp2(vibratoDepth * sinCycle(vibratoPhase));
            vibratoPhase = wrap01(vibratoPhase + vibratoStep);
        }
        float x = osc.next(f / rate);
        if (filtered) {
            // cutoff moves on every sample, but the coefficients follow only at the start of each
            // block.
            if (i % kCoefficientBlock == 0) svf.set(cutoff, tone.filter.resonance, rate);
            x = svf.process(x, tone.filter.type);
            cutoff *= cutoffStep;
        }
        data_[start + i] += x * env.next() * tone.gain;
        if (i < sweepSamples) freq *= freqStep;
    }
}

void Synth::mix(const Synth& other, float at, float gain, bool wrap) {
    if (other.rate_ != rate_) {
        QC_LOG_ERROR("Synth: cannot mix a {} Hz buffer into a {} Hz one", other.rate_, rate_);
        return;
    }
    if (data_.empty()) return;
    size_t pos = samplesFor(at, rate_);
    // Wrapping keeps a loop's tail: four samples mixed at position 8 of a 10-sample buffer land on
    // 8, 9, 0 and 1.
    if (wrap) pos %= data_.size();
    for (float x : other.data_) {
        if (pos >= data_.size()) {
            if (!wrap) break;
            pos = 0;
        }
        data_[pos++] += x * gain;
    }
}

void Synth::echo(float delay, float feedback, int repeats, bool wrap) {
    const size_t step = samplesFor(delay, rate_);
    if (step == 0 || repeats <= 0 || data_.empty()) return;
    // Repeats are taken from this copy, so they do not echo each other; with feedback 0.5 they
    // come at 0.5, 0.25 and 0.125.
    const std::vector<float> dry = data_;
    float g = 1;
    for (int k = 1; k <= repeats; ++k) {
        g *= feedback;
        const size_t offset = step * static_cast<size_t>(k);
        for (size_t i = 0; i < dry.size(); ++i) {
            size_t j = i + offset;
            if (j >= data_.size()) {
                if (!wrap) break;
                j %= data_.size();
            }
            data_[j] += dry[i] * g;
        }
    }
}

void Synth::filter(Filter::Type type, float cutoff, float resonance) {
    Svf svf;
    svf.set(cutoff, resonance, static_cast<float>(rate_));
    for (float& x : data_) x = svf.process(x, type);
}

void Synth::lowPass(float cutoff, float resonance) {
    filter(Filter::Type::LowPass, cutoff, resonance);
}
void Synth::highPass(float cutoff, float resonance) {
    filter(Filter::Type::HighPass, cutoff, resonance);
}

void Synth::saturate(float drive) {
    if (!(drive > 0)) return;
    // Scales the curve so that an input of 1 stays 1. With drive 2, 0.5 rises to about 0.79, and
    // inputs above 1 can still end slightly above 1.
    const float norm = 1.f / std::tanh(drive);
    for (float& x : data_) x = std::tanh(x * drive) * norm;
}

void Synth::scale(float gain) {
    for (float& x : data_) x *= gain;
}

void Synth::fadeIn(float seconds) {
    const size_t n = std::min(samplesFor(seconds, rate_), data_.size());
    // Over four samples the factors are 0, 0.25, 0.5 and 0.75, so the first untouched sample
    // continues the ramp at 1.
    for (size_t i = 0; i < n; ++i) data_[i] *= static_cast<float>(i) / static_cast<float>(n);
}

void Synth::fadeOut(float seconds) {
    const size_t n = std::min(samplesFor(seconds, rate_), data_.size());
    // The same ramp counted from the end, which leaves the very last sample at zero.
    for (size_t i = 0; i < n; ++i)
        data_[data_.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

float Synth::peak() const {
    float p = 0;
    // A NaN sample fails the comparison and is passed over; an infinite one becomes the peak, and
    // normalize() then leaves the buffer alone.
    for (float x : data_) p = std::max(p, std::fabs(x));
    return p;
}

float Synth::rms() const {
    if (data_.empty()) return 0;
    double sum = 0;
    for (float x : data_) sum += static_cast<double>(x) * x;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(data_.size())));
}

void Synth::normalize(float peakDb) {
    const float p = peak();
    if (!(p > 0) || !std::isfinite(p)) return;
    // The decibel target becomes a linear level first: -6 dB is about 0.5, so a peak of 0.25 is
    // doubled.
    scale(std::pow(10.f, peakDb / 20.f) / p);
}

bool Synth::finite() const {
    return std::all_of(data_.begin(), data_.end(), [](float x) { return std::isfinite(x); });
}

namespace {
int16_t toPcm(float x) {
    if (!std::isfinite(x)) return 0;
    // Scaling by 32767 on both sides keeps the range symmetric: -1 gives -32767, and -32768 is not
    // used.
    return static_cast<int16_t>(std::lround(std::clamp(x, -1.f, 1.f) * 32767.f));
}
}  // namespace

std::vector<int16_t> Synth::pcm() const {
    std::vector<int16_t> out(data_.size());
    std::transform(data_.begin(), data_.end(), out.begin(), toPcm);
    return out;
}

std::vector<int16_t> Synth::stereoPcm(const Synth& left, const Synth& right) {
    const size_t frames = std::max(left.size(), right.size());
    // Zero-filled, so the shorter side ends in silence.
    std::vector<int16_t> out(frames * 2, 0);
    for (size_t i = 0; i < frames; ++i) {
        if (i < left.size()) out[2 * i] = toPcm(left.data_[i]);
        if (i < right.size()) out[2 * i + 1] = toPcm(right.data_[i]);
    }
    return out;
}

size_t Synth::framesFor(float seconds, int sampleRate) {
    // Uses the constructor's rounding and fallback rate, so a length computed in advance matches
    // the rendered buffer.
    return samplesFor(seconds, sampleRate > 0 ? sampleRate : kDefaultRate);
}

AudioClipPtr Synth::toClip(std::string name) const {
    return AudioClip::fromPcm(std::move(name), pcm(), rate_, 1);
}

AudioClipPtr Synth::toStereoClip(std::string name, const Synth& left, const Synth& right) {
    // Interleaved halves share one rate, so one of two differing halves would play at the wrong
    // speed.
    if (left.rate_ != right.rate_) {
        QC_LOG_ERROR("Synth: stereo clip '{}' from {} Hz and {} Hz halves", name, left.rate_, right.rate_);
        return nullptr;
    }
    return AudioClip::fromPcm(std::move(name), stereoPcm(left, right), left.rate_, 2);
}

}  // namespace eng
