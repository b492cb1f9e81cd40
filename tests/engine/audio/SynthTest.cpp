/*
 * Checks the software synthesizer by measuring the samples it produces rather than comparing them
 * with stored sound. Tones are rendered whole or added to a buffer, then judged by zero crossings
 * for pitch, by peak for envelopes and by RMS for filters. Mixing and echo use a rate of 100 Hz,
 * so that times turn into small sample indices that can be checked exactly. The end of the chain,
 * conversion to 16-bit clips, is compared value by value.
 */
#include "engine/audio/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using eng::Envelope;
using eng::Filter;
using eng::Synth;
using eng::Tone;
using eng::Wave;

// With no attack, decay or release and full sustain, the tone stays at full level for its whole
// gate, so measurements show the oscillator or filter alone.
constexpr Envelope kHeld{.attack = 0, .decay = 0, .sustain = 1, .release = 0};

// Upward zero crossings per second over [from, to) seconds: the pitch of a plain periodic wave.
float pitchBetween(const Synth& s, float from, float to) {
    const auto& x = s.samples();
    const size_t a = static_cast<size_t>(from * s.sampleRate()), b = static_cast<size_t>(to * s.sampleRate());
    int crossings = 0;
    // A sample of exactly 0 after a negative one counts once, as the next pair no longer starts
    // below zero. For 441 Hz between 0.1 and 0.9 s there are about 353 crossings, and 353 / 0.8 =
    // 441.25; one more or less moves the result by 1.25 Hz.
    for (size_t i = a + 1; i < b; ++i)
        if (x[i - 1] < 0 && x[i] >= 0) ++crossings;
    return static_cast<float>(crossings) / (to - from);
}

// The end time must not lie beyond the sound, because the samples are indexed without a bounds
// check.
float peakBetween(const Synth& s, float from, float to) {
    const auto& x = s.samples();
    float p = 0;
    for (size_t i = static_cast<size_t>(from * s.sampleRate()); i < static_cast<size_t>(to * s.sampleRate());
         ++i)
        p = std::max(p, std::fabs(x[i]));
    return p;
}

TEST(Synth, EveryOscillatorPlaysItsPitch) {
    for (Wave wave : {Wave::Sine, Wave::Square, Wave::Saw, Wave::Triangle}) {
        Synth s = Synth::render(Tone{.wave = wave, .frequency = 441, .gate = 1, .envelope = kHeld});
        EXPECT_NEAR(pitchBetween(s, 0.1f, 0.9f), 441, 3) << "wave " << static_cast<int>(wave);
        EXPECT_NEAR(s.peak(), 1, 0.15) << "wave " << static_cast<int>(wave);
    }
    // Noise has no pitch to compare with, so only a high crossing rate is asked for.
    Synth noise = Synth::render(Tone{.wave = Wave::Noise, .gate = 1, .envelope = kHeld});
    EXPECT_GT(pitchBetween(noise, 0, 1), 5000) << "white noise crosses zero all the time";
}

TEST(Synth, APitchSweepGoesFromItsStartToItsEnd) {
    Synth s = Synth::render(
        Tone{.frequency = 200, .frequencyEnd = 800, .sweepTime = 0.5f, .gate = 1, .envelope = kHeld});
    // Such a short window holds about ten crossings, each worth 20 Hz, and the pitch is already
    // climbing, hence the wide margin.
    EXPECT_NEAR(pitchBetween(s, 0, 0.05f), 210, 25);
    EXPECT_NEAR(pitchBetween(s, 0.6f, 1), 800, 10) << "the pitch holds once the sweep is done";
}

TEST(Synth, TheEnvelopeRisesDecaysToSustainAndReleasesToSilence) {
    Synth s(1.f);
    // The attack peaks at 0.1 s, the decay reaches 0.5 at 0.2 s, the gate closes at 0.5 s and the
    // release ends at 0.7 s. The windows below sample these stages.
    s.add(Tone{.frequency = 1000,
               .gate = 0.5f,
               .envelope = {.attack = 0.1f, .decay = 0.1f, .sustain = 0.5f, .release = 0.2f}});
    EXPECT_LT(peakBetween(s, 0, 0.01f), 0.12f);
    EXPECT_NEAR(peakBetween(s, 0.09f, 0.11f), 1, 0.03);
    EXPECT_NEAR(peakBetween(s, 0.25f, 0.5f), 0.5f, 0.03);
    EXPECT_LT(peakBetween(s, 0.68f, 0.7f), 0.01f);
    EXPECT_EQ(peakBetween(s, 0.7f, 1), 0.f) << "nothing after the release";
}

TEST(Synth, FiltersPassTheirBandAndCutTheRest) {
    // Tones lie well inside the band or far from the cutoff; 125 and 8000 Hz are three octaves
    // either side of 1000. The band-pass rows replace the default q with 2 for a narrower band.
    const struct {
        Filter::Type type;
        float cutoff, tone;
        bool passes;
        float q = 0.707f;
    } cases[] = {
        {Filter::Type::LowPass, 500, 100, true},       {Filter::Type::LowPass, 500, 5000, false},
        {Filter::Type::HighPass, 2000, 8000, true},    {Filter::Type::HighPass, 2000, 200, false},
        {Filter::Type::BandPass, 1000, 1000, true, 2}, {Filter::Type::BandPass, 1000, 8000, false, 2},
        {Filter::Type::BandPass, 1000, 125, false, 2},
    };
    for (const auto& c : cases) {
        Synth dry = Synth::render(Tone{.frequency = c.tone, .gate = 0.5f, .envelope = kHeld});
        // Apart from the filter this tone equals the dry one, so the RMS ratio is the filter's
        // gain at that frequency.
        Synth wet = Synth::render(Tone{.frequency = c.tone,
                                       .gate = 0.5f,
                                       .envelope = kHeld,
                                       .filter = {.type = c.type, .cutoff = c.cutoff, .resonance = c.q}});
        const float ratio = wet.rms() / dry.rms();
        if (c.passes)
            EXPECT_GT(ratio, 0.85f) << static_cast<int>(c.type) << " at " << c.tone << " Hz";
        else
            EXPECT_LT(ratio, 0.1f) << static_cast<int>(c.type) << " at " << c.tone << " Hz";
    }
    // Here the filter runs over the finished buffer instead of inside a single tone.
    Synth whole = Synth::render(Tone{.frequency = 6000, .gate = 0.5f, .envelope = kHeld});
    const float before = whole.rms();
    whole.lowPass(500);
    EXPECT_LT(whole.rms(), before * 0.05f);
}

TEST(Synth, MixingWrapsAroundTheEndOfALoop) {
    // At 100 Hz the part is 50 samples. Placed at 0.75 s it covers 75 to 124, and in a 100-sample
    // loop the last 25 wrap to 0 to 24.
    Synth part(0.5f, 100);
    std::fill(part.samples().begin(), part.samples().end(), 1.f);

    Synth loop(1.f, 100);
    loop.mix(part, 0.75f, 0.5f, true);
    for (size_t i = 0; i < loop.size(); ++i) {
        const bool covered = i < 25 || i >= 75;
        EXPECT_FLOAT_EQ(loop.samples()[i], covered ? 0.5f : 0.f) << i;
    }
    Synth cut(1.f, 100);
    // Without wrapping the overhang is dropped: sample 99 is filled but sample 0 stays silent.
    cut.mix(part, 0.75f, 1, false);
    EXPECT_EQ(cut.samples()[0], 0.f);
    EXPECT_EQ(cut.samples()[99], 1.f);
}

TEST(Synth, EchoRepeatsTheSoundFadingByTheFeedback) {
    Synth s(1.f, 100);
    s.samples()[0] = 1;
    // A 0.1 s delay is 10 samples here. Two repeats at half strength give 0.5 at 10 and 0.25 at
    // 20, and nothing at 30 because the repeats are used up.
    s.echo(0.1f, 0.5f, 2);
    EXPECT_FLOAT_EQ(s.samples()[10], 0.5f);
    EXPECT_FLOAT_EQ(s.samples()[20], 0.25f);
    EXPECT_FLOAT_EQ(s.samples()[30], 0.f);
}

TEST(Synth, NormalizeSetsThePeakAndLeavesSilenceAlone) {
    Synth s = Synth::render(Tone{.frequency = 300, .gate = 0.2f, .gain = 0.1f});
    s.normalize(-3);
    EXPECT_NEAR(20 * std::log10(s.peak()), -3, 0.01);
    // Silence has a peak of 0, and scaling by the target over that peak would divide by zero, so
    // it must come out unchanged.
    Synth quiet(0.1f);
    quiet.normalize(-3);
    EXPECT_TRUE(quiet.finite());
    EXPECT_EQ(quiet.peak(), 0.f);
}

TEST(Synth, OutOfRangeSettingsGiveFiniteSound) {
    const Tone cases[] = {
        Tone{.frequency = 0, .gate = 0.1f},
        Tone{.frequency = 30000, .gate = 0.1f},
        Tone{.wave = Wave::Saw, .frequency = -5, .frequencyEnd = 1e9f, .gate = 0.1f},
        Tone{.wave = Wave::Noise, .gate = 0.1f, .filter = {.type = Filter::Type::LowPass, .cutoff = 0}},
        Tone{.wave = Wave::Square,
             .gate = 0.1f,
             .filter = {.type = Filter::Type::BandPass, .cutoff = 1e7f, .cutoffEnd = 1e-3f, .resonance = 0}},
        Tone{.gate = -1, .envelope = {.attack = -1, .decay = -1, .sustain = 7, .release = -1}},
        Tone{.wave = Wave::Triangle, .gate = 0.1f, .duty = 5, .vibratoRate = 1e6f, .vibratoDepth = 48},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        Synth s(0.2f);
        s.add(cases[i]);
        // Saturating and normalizing run on the same buffer, so they too must cope with whatever
        // the odd tone left there.
        s.saturate(3);
        s.normalize(-3);
        EXPECT_TRUE(s.finite()) << "case " << i;
        EXPECT_LE(s.peak(), 1.f) << "case " << i;
    }
}

TEST(Synth, ClipsRoundAndClampToSixteenBits) {
    Synth s(0, 8000);
    s.samples() = {0.f, 0.5f, -1.f, 2.f, std::nanf("")};
    auto clip = s.toClip("c");
    ASSERT_TRUE(clip);
    // Full scale is 32767 both ways, so -1 gives -32767. 0.5 * 32767 = 16383.5 rounds up to 16384,
    // 2 is clamped, and NaN turns into 0.
    EXPECT_EQ(clip->samples(), (std::vector<int16_t>{0, 16384, -32767, 32767, 0}));
    EXPECT_EQ(clip->sampleRate(), 8000);

    Synth left(0, 8000), right(0, 8000);
    // The right side is one sample shorter. The clip takes the longer length, interleaves left
    // before right, and fills the gap with 0.
    left.samples() = {1.f, 0.5f};
    right.samples() = {-1.f};
    auto stereo = Synth::toStereoClip("st", left, right);
    ASSERT_TRUE(stereo);
    EXPECT_EQ(stereo->channels(), 2);
    EXPECT_EQ(stereo->samples(), (std::vector<int16_t>{32767, -32767, 16384, 0}));
}

}  // namespace
