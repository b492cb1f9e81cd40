/*
 * Synthesises a stereo backing loop in memory and returns its two channels. Voices are rendered
 * from tone and noise recipes through a cache that lives for one renderMusic() call, then summed
 * into the channels at times counted in beats and turned into seconds. The tune is written as bar
 * tables that melody() strings together, while bass, plucks and drums are worked out bar by bar
 * from a four-chord cycle. Levels are scaled only after the last sound is in, because the peak
 * isn't known before.
 */
#include "content/sound/Music.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>
#include <vector>

namespace content {
namespace {

using eng::Synth;
using eng::Tone;
using eng::Wave;
using FT = eng::Filter::Type;

// Seconds in one beat: 60 / 120 = 0.5, so a bar of four beats lasts 2 s. A change of tempo moves
// the notes, but pluck and drum envelopes are set in plain seconds and keep their length.
constexpr float kBeat = 60.f / kMusicBpm;
constexpr float kPeakDb = -3.f;

// Equal temperament: note 69 is 440 Hz and 12 semitones double it. Note 72 gives 440 * 2^(3/12),
// about 523.3 Hz.
float midiHz(int note) {
    return 440.f * std::exp2((static_cast<float>(note) - 69.f) / 12.f);
}

// The bar tables in melody() and the bass line in renderMusic() count beat from the start of their
// bar; the bar's offset is added when the notes are placed.
struct Note {
    float beat;   // from the start of the loop
    float beats;  // length
    int midi;
};

enum class Voice { Lead, Bass, Pluck, Kick, Snare, Hat, OpenHat, Crash };

// Notes are rendered once per voice, pitch and length and then mixed in wherever they recur: the whole
// loop costs a few dozen renders and a lot of additions.
class NoteCache {
  public:
    // The reference stays good while more notes are added, since std::map doesn't move its
    // elements, but it ends with the cache.
    const Synth& get(Voice voice, int midi, float beats) {
        // Lengths are keyed in quarter beats: 0.5 becomes 2 and 0.75 becomes 3. Lengths that round
        // alike share the first one's render, so 0.6 would get the sound made for 0.5. Finer note
        // lengths need a larger factor here.
        const auto key =
            std::make_tuple(static_cast<int>(voice), midi, static_cast<int>(std::lround(beats * 4)));
        auto it = cache_.find(key);
        // The lookup comes first because emplace would evaluate make() even for a key already
        // present.
        if (it == cache_.end()) it = cache_.emplace(key, make(voice, midi, beats)).first;
        return it->second;
    }

  private:
    // Lead and Bass use both pitch and length, Pluck uses pitch alone, and the drums use neither.
    // Callers pass 0, 0 for drums so that all hits of one drum share a cache entry.
    static Synth make(Voice voice, int midi, float beats) {
        const float hz = midiHz(midi);
        const float seconds = beats * kBeat;
        switch (voice) {
            case Voice::Lead: {
                // The ring slightly outlasts the written note so neighbours overlap, within
                // limits: half a beat (0.25 s) gives 0.275, raised to 0.3; one beat gives 0.55;
                // two beats give 1.1, the ceiling.
                const float decay = std::clamp(seconds * 1.1f, 0.3f, 1.1f);
                Synth s(decay + 0.05f);
                s.add(Tone{.frequency = hz,
                           .gate = decay,
                           .envelope = {.attack = 0.002f, .decay = decay},
                           .gain = 1});
                // A partial two octaves up that fades in about a fifth of the main decay gives the
                // note its struck start; for a one-beat note it lasts 0.55 * 0.22, about 0.12 s.
                s.add(Tone{.frequency = hz * 4,
                           .gate = decay,
                           .envelope = {.attack = 0.001f, .decay = decay * 0.22f},
                           .gain = 0.2f});
                s.add(Tone{.wave = Wave::Triangle,
                           .frequency = hz * 2,
                           .gate = decay,
                           .envelope = {.attack = 0.002f, .decay = decay * 0.5f},
                           .gain = 0.12f});
                return s;
            }
            case Voice::Bass: {
                // Stopping at 85% of the length leaves a gap before the next bass note. A
                // 0.75-beat note lasts 0.375 s, so its gate is about 0.32 s; the extra 0.08 s of
                // buffer holds the 0.07 s release.
                const float gate = seconds * 0.85f;
                Synth s(gate + 0.08f);
                s.add(Tone{.wave = Wave::Triangle,
                           .frequency = hz,
                           .gate = gate,
                           .envelope = {.attack = 0.004f, .decay = 0.25f, .sustain = 0.55f, .release = 0.07f},
                           .filter = {.type = FT::LowPass, .cutoff = 900, .cutoffEnd = 350},
                           .gain = 0.8f});
                s.add(Tone{.frequency = hz,
                           .gate = gate,
                           .envelope = {.attack = 0.004f, .decay = 0.3f, .sustain = 0.6f, .release = 0.07f},
                           .gain = 0.6f});
                return s;
            }
            case Voice::Pluck:
                return Synth::render(Tone{.wave = Wave::Saw,
                                          .frequency = hz,
                                          .gate = 0.03f,
                                          .envelope = {.attack = 0.002f, .decay = 0.14f, .release = 0.05f},
                                          .filter = {.type = FT::LowPass, .cutoff = 2600, .cutoffEnd = 500},
                                          .gain = 1});
            case Voice::Kick: {
                // The body is a tone falling from 150 to 46 Hz in 0.12 s; the very short noise
                // burst added below supplies the click at the front.
                Synth s(0.3f);
                s.add(Tone{.frequency = 150,
                           .frequencyEnd = 46,
                           .sweepTime = 0.12f,
                           .gate = 0.02f,
                           .envelope = {.attack = 0.001f, .decay = 0.24f, .release = 0.04f},
                           .gain = 1});
                s.add(Tone{.wave = Wave::Noise,
                           .gate = 0.002f,
                           .envelope = {.attack = 0.0005f, .decay = 0.006f, .release = 0.004f},
                           .filter = {.type = FT::LowPass, .cutoff = 3000},
                           .gain = 0.25f,
                           .seed = 101});
                return s;
            }
            case Voice::Snare: {
                Synth s(0.22f);
                s.add(Tone{.wave = Wave::Noise,
                           .gate = 0.005f,
                           .envelope = {.attack = 0.001f, .decay = 0.13f, .release = 0.04f},
                           .filter = {.type = FT::BandPass, .cutoff = 1900, .resonance = 0.8f},
                           .gain = 1,
                           .seed = 202});
                s.add(Tone{.wave = Wave::Triangle,
                           .frequency = 230,
                           .frequencyEnd = 180,
                           .gate = 0.005f,
                           .envelope = {.attack = 0.001f, .decay = 0.06f, .release = 0.02f},
                           .gain = 0.45f});
                return s;
            }
            case Voice::Hat:
            case Voice::OpenHat: {
                // Closed and open hats share one recipe and seed and differ only in decay and
                // release: 0.035 and 0.0175 s against 0.16 and 0.08 s.
                const float decay = voice == Voice::Hat ? 0.035f : 0.16f;
                return Synth::render(
                    Tone{.wave = Wave::Noise,
                         .gate = 0.002f,
                         .envelope = {.attack = 0.0005f, .decay = decay, .release = decay * 0.5f},
                         .filter = {.type = FT::BandPass, .cutoff = 8500, .resonance = 0.8f},
                         .gain = 1,
                         .seed = 303});
            }
            case Voice::Crash:
                return Synth::render(Tone{.wave = Wave::Noise,
                                          .gate = 0.01f,
                                          .envelope = {.attack = 0.002f, .decay = 1.4f, .release = 0.3f},
                                          .filter = {.type = FT::HighPass, .cutoff = 5000, .cutoffEnd = 3000},
                                          .gain = 1,
                                          .seed = 404});
        }
        // Each enumerator returns inside the switch, so a new voice without a case would end up
        // here with a zero-length sound.
        return Synth(0);
    }

    std::map<std::tuple<int, int, int>, Synth> cache_;
};

// C5 = 72. The tune keeps to C D E G A, so it sits well over all four chords.
std::vector<Note> melody() {
    const std::vector<Note> a1 = {{0, 1, 76}, {1, 0.5f, 79}, {1.5f, 0.5f, 81}, {2, 1, 79}, {3, 1, 76}};
    const std::vector<Note> a2 = {{0, 0.5f, 72}, {0.5f, 0.5f, 74}, {1, 1, 76}, {2, 1.5f, 69}};
    const std::vector<Note> a3 = {{0, 1, 81}, {1, 0.5f, 79}, {1.5f, 0.5f, 81}, {2, 1, 84}, {3, 1, 81}};
    const std::vector<Note> a4 = {{0, 1.5f, 79}, {1.5f, 0.5f, 76}, {2, 2, 74}};
    const std::vector<Note> b2 = {
        {0, 0.5f, 72}, {0.5f, 0.5f, 74}, {1, 0.5f, 76}, {1.5f, 0.5f, 79}, {2, 1.5f, 81}};
    const std::vector<Note> b3 = {{0, 1, 84}, {1, 0.5f, 81}, {1.5f, 0.5f, 79},
                                  {2, 1, 81}, {3, 0.5f, 79}, {3.5f, 0.5f, 76}};
    const std::vector<Note> b4 = {{0, 1, 74}, {1, 0.5f, 76}, {1.5f, 0.5f, 74}, {2, 2, 72}};
    const std::vector<Note> c1 = {{0, 0.5f, 79}, {0.5f, 0.5f, 79}, {1, 0.5f, 81},
                                  {1.5f, 1, 84}, {2.5f, 0.5f, 81}, {3, 1, 79}};
    const std::vector<Note> c2 = {{0, 0.5f, 84}, {0.5f, 0.5f, 86}, {1, 1, 88},
                                  {2, 0.5f, 86}, {2.5f, 0.5f, 84}, {3, 1, 81}};
    const std::vector<Note> c3 = {{0, 0.5f, 81}, {0.5f, 0.5f, 84}, {1, 1, 86},
                                  {2, 0.5f, 84}, {2.5f, 0.5f, 81}, {3, 1, 79}};
    const std::vector<Note> c4 = {{0, 0.5f, 79},    {0.5f, 0.5f, 81}, {1, 0.5f, 79},
                                  {1.5f, 0.5f, 76}, {2, 1, 74},       {3, 1, 79}};
    // The last bar leaves room for the turnaround back to the first E.
    const std::vector<Note> d4 = {{0, 1, 79}, {1, 0.5f, 81}, {1.5f, 0.5f, 79}, {2, 1.5f, 74}};
    // One entry per bar, in playing order, so the count must agree with kMusicBars. The groups of
    // four follow the chord cycle: a bar table swapped in at another position is heard over a
    // different chord.
    const std::vector<const std::vector<Note>*> bars = {&a1, &a2, &a3, &a4, &a1, &b2, &b3, &b4,
                                                        &c1, &c2, &c3, &c4, &a1, &a2, &a3, &d4};
    std::vector<Note> out;
    // Moves bar-relative beats to loop beats: a note at beat 1 of the second bar (bar = 1) comes
    // out at beat 5.
    for (size_t bar = 0; bar < bars.size(); ++bar)
        for (const Note& n : *bars[bar])
            out.push_back({n.beat + 4.f * static_cast<float>(bar), n.beats, n.midi});
    return out;
}

// Chord roots per bar: C, Am, F, G.
constexpr int kRoots[4] = {48, 45, 41, 43};
// Notes are ordered so that each of the three voices moves at most three semitones from one chord
// to the next, including from the last back to the first. Rows must stay in step with kRoots, as
// both are indexed by bar % 4.
constexpr int kChords[4][3] = {{60, 64, 67}, {60, 64, 69}, {60, 65, 69}, {59, 62, 67}};

// Equal-power pan, -1 (left) to 1 (right).
void mixPanned(Synth& left, Synth& right, const Synth& sound, float at, float gain, float pan) {
    // Maps pan to an angle from 0 to a quarter turn, where the squares of cosine and sine add up
    // to 1. Pan 0 gives both sides about 0.707; pan 0.6 gives about 0.31 left and 0.95 right.
    // Beyond -1 or 1 one side's gain would turn negative.
    const float angle = (pan + 1.f) * std::numbers::pi_v<float> / 4.f;
    left.mix(sound, at, gain * std::cos(angle), true);
    right.mix(sound, at, gain * std::sin(angle), true);
}

}  // namespace

// The whole lead is first built in a mono buffer, so the echo can reuse it as one sound instead of
// mixing its notes again.
MusicTrack renderMusic() {
    const float loopSeconds = kMusicSeconds;
    MusicTrack t{Synth(loopSeconds), Synth(loopSeconds)};
    NoteCache cache;
    auto at = [](float beat) { return beat * kBeat; };

    // Lead, with a ping-pong echo a dotted eighth behind.
    Synth lead(loopSeconds);
    // The final true asks mix() to wrap at the end of the buffer, so a note ringing past the last
    // beat carries on at the start.
    for (const Note& n : melody()) lead.mix(cache.get(Voice::Lead, n.midi, n.beats), at(n.beat), 1, true);
    mixPanned(t.left, t.right, lead, 0, 0.5f, -0.15f);
    float echoGain = 0.5f;
    for (int k = 1; k <= 3; ++k) {
        // Reduced before use, so the three repeats have gains of 0.16, about 0.051 and 0.016. They
        // come 0.375, 0.75 and 1.125 s late, to the right, left and right. The lead fills the
        // whole loop, so a delayed copy must wrap too.
        echoGain *= 0.32f;
        mixPanned(t.left, t.right, lead, at(0.75f * static_cast<float>(k)), echoGain, k % 2 ? 0.6f : -0.6f);
    }

    for (int bar = 0; bar < kMusicBars; ++bar) {
        const float b0 = 4.f * static_cast<float>(bar);
        const int chord = bar % 4;
        const int root = kRoots[chord];
        // The last bar stands on G (43), so its closing bass notes are 45 and 47, one semitone
        // below the C (48) that opens the loop.
        const bool lastBar = bar == kMusicBars - 1;
        // Bars count from 0, so these are the ninth to twelfth, where melody() plays its c tables.
        const bool bridge = bar >= 8 && bar < 12;

        // Bass: root, octave, fifth, root, octave; the last bar walks up to the first C.
        const Note bass[] = {{0, 0.75f, root},
                             {1.5f, 0.5f, root + 12},
                             {2, 0.75f, root + 7},
                             {3, 0.5f, lastBar ? root + 2 : root},
                             {3.5f, 0.5f, lastBar ? root + 4 : root + 12}};
        for (const Note& n : bass)
            mixPanned(t.left, t.right, cache.get(Voice::Bass, n.midi, n.beats), at(b0 + n.beat), 0.5f, 0);

        // Off-beat plucks of the chord.
        for (int k = 0; k < 4; ++k)
            for (int note : kChords[chord])
                mixPanned(t.left, t.right, cache.get(Voice::Pluck, note, 0.5f),
                          at(b0 + 0.5f + static_cast<float>(k)), 0.085f, 0.35f);

        // Drums.
        for (float beat : {0.f, 2.f})
            mixPanned(t.left, t.right, cache.get(Voice::Kick, 0, 0), at(b0 + beat), 0.8f, 0);
        // An extra, softer kick half a beat after the second main one closes each group of four
        // bars and runs through the whole bridge.
        if (bar % 4 == 3 || bridge)
            mixPanned(t.left, t.right, cache.get(Voice::Kick, 0, 0), at(b0 + 2.5f), 0.55f, 0);
        for (float beat : {1.f, 3.f})
            mixPanned(t.left, t.right, cache.get(Voice::Snare, 0, 0), at(b0 + beat), 0.32f, 0.05f);
        // Eight hats, half a beat apart. Odd k falls between the beats and is louder (0.13 against
        // 0.07); in the bridge the last of them is the open hat.
        for (int k = 0; k < 8; ++k) {
            const bool open = bridge && k == 7;
            const float gain = open ? 0.14f : (k % 2 ? 0.13f : 0.07f);
            mixPanned(t.left, t.right, cache.get(open ? Voice::OpenHat : Voice::Hat, 0, 0),
                      at(b0 + 0.5f * static_cast<float>(k)), gain, 0.25f);
        }
        // A fill leading back to the start: snares at beats 3.25, 3.5 and 3.75 with gains 0.16,
        // 0.22 and 0.28, rising towards but staying under the regular 0.32.
        if (lastBar)
            for (int k = 1; k <= 3; ++k)
                mixPanned(t.left, t.right, cache.get(Voice::Snare, 0, 0),
                          at(b0 + 3.f + 0.25f * static_cast<float>(k)), 0.1f + 0.06f * static_cast<float>(k),
                          -0.1f);
        if (bar == 8) mixPanned(t.left, t.right, cache.get(Voice::Crash, 0, 0), at(b0), 0.12f, -0.2f);
    }

    // Both channels get the same gain, taken from the louder one, because separate gains would
    // shift the stereo balance. A peak of 1.416 gives 0.708 / 1.416 = 0.5. Silence is left alone,
    // which avoids dividing by zero.
    const float peak = std::max(t.left.peak(), t.right.peak());
    if (peak > 0) {
        const float gain = std::pow(10.f, kPeakDb / 20.f) / peak;
        t.left.scale(gain);
        t.right.scale(gain);
    }
    return t;
}

}  // namespace content
