#pragma once
// A small offline synthesiser. Tones (an oscillator with a pitch sweep, vibrato, an ADSR envelope and a
// swept filter) are rendered into a mono float buffer at full scale ±1, then mixed, filtered, echoed and
// normalised, and turned into clips. Noise is seeded, so a sound comes out the same on every start.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace eng {

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// Seconds, except sustain (a level 0..1). Decay and release are exponential, as struck and plucked
// things fade, and land exactly on their target.
struct Envelope {
    float attack = 0.002f;
    float decay = 0.1f;
    float sustain = 0.f;
    float release = 0.05f;
};

struct Filter {
    enum class Type { None, LowPass, HighPass, BandPass };
    Type type = Type::None;
    float cutoff = 1000;       // Hz at the start of the tone
    float cutoffEnd = 0;       // Hz at its end, swept exponentially; 0 keeps the cutoff
    float resonance = 0.707f;  // Q; a band-pass keeps unity gain at its centre and narrows as Q grows
};

struct Tone {
    Wave wave = Wave::Sine;
    float frequency = 440;   // Hz at the start
    float frequencyEnd = 0;  // Hz reached after sweepTime, swept exponentially; 0 keeps the pitch
    float sweepTime = 0;     // seconds; 0 sweeps across the whole gate
    float gate = 0.1f;       // seconds the note is held before its release
    Envelope envelope;
    Filter filter;
    float gain = 1;
    float duty = 0.5f;            // square: the high fraction of each period
    float vibratoRate = 0;        // Hz
    float vibratoDepth = 0;       // semitones
    uint32_t seed = 0x9E3779B9u;  // noise

    float length() const { return gate + envelope.release; }
};

class Synth {
  public:
    static constexpr int kDefaultRate = 44100;

    explicit Synth(float seconds, int sampleRate = kDefaultRate);
    // A buffer exactly as long as the tone, holding it alone (a note to mix in many times).
    static Synth render(const Tone& tone, int sampleRate = kDefaultRate);

    int sampleRate() const { return rate_; }
    size_t size() const { return data_.size(); }
    float length() const { return static_cast<float>(data_.size()) / static_cast<float>(rate_); }
    std::vector<float>& samples() { return data_; }
    const std::vector<float>& samples() const { return data_; }

    // Adds the tone starting at `at` seconds; what falls past the end is cut.
    void add(const Tone& tone, float at = 0);
    // Adds another buffer (same rate) at `at` seconds. With wrap, what falls past the end comes in at the
    // start, so a loop's tails carry over its seam.
    void mix(const Synth& other, float at = 0, float gain = 1, bool wrap = false);
    // Adds `repeats` copies delayed by multiples of `delay`, each `feedback` times the one before.
    void echo(float delay, float feedback, int repeats, bool wrap = false);
    void lowPass(float cutoff, float resonance = 0.707f);
    void highPass(float cutoff, float resonance = 0.707f);
    // Soft clipping (tanh) for punch; drive 1 is gentle.
    void saturate(float drive);
    void scale(float gain);
    void fadeIn(float seconds);
    void fadeOut(float seconds);

    float peak() const;
    float rms() const;
    // Scales so the peak sits at the given level in dBFS (a silent buffer stays silent).
    void normalize(float peakDb);
    bool finite() const;

    AudioClipPtr toClip(std::string name) const;
    // Left and right of equal length (the shorter is padded with silence) as one stereo clip.
    static AudioClipPtr toStereoClip(std::string name, const Synth& left, const Synth& right);
    // The 16-bit samples of toClip and toStereoClip, for a clip that is made later (AudioClip::deferred).
    std::vector<int16_t> pcm() const;
    static std::vector<int16_t> stereoPcm(const Synth& left, const Synth& right);
    // The number of samples (frames) a buffer of `seconds` holds.
    static size_t framesFor(float seconds, int sampleRate = kDefaultRate);

  private:
    void filter(Filter::Type type, float cutoff, float resonance);
    int rate_;
    std::vector<float> data_;
};

}  // namespace eng
