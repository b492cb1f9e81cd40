/*
 * Synthesises the game's sound effects in code. A recipe creates a buffer of fixed length, adds
 * tones and noise bursts at their start times, shapes the mix, and passes it through finish, which
 * filters, fades and levels it. A table maps effect names to recipes and their lengths.
 * renderEffect looks a name up and runs the recipe, while effectSeconds answers from the table
 * without rendering. The order inside a recipe matters, because saturation, filters and echo act
 * on what has been added so far.
 */
#include "content/sound/Effects.h"

#include <cmath>
#include <functional>
#include <map>

#include "engine/core/Log.h"

namespace content {
namespace {

using eng::Envelope;
using eng::Filter;
using eng::Synth;
using eng::Tone;
using eng::Wave;
using FT = eng::Filter::Type;

// Common peak of the finished effects, about 0.71 of full scale, which leaves a little room when
// several play together.
constexpr float kPeakDb = -3.f;

// Equal temperament: note 69 is 440 Hz and 12 notes double it, so 81 gives 880 Hz and 57 gives 220
// Hz. Fractions of a note work too.
float midiHz(float note) {
    return 440.f * std::exp2((note - 69.f) / 12.f);
}

// Rumble below 35 Hz only costs headroom on a phone speaker, and the top octave only adds hiss; the fade
// guarantees a silent last sample.
void finish(Synth& s) {
    s.highPass(35.f);
    s.lowPass(11000.f, 0.6f);
    s.fadeOut(0.006f);
    s.normalize(kPeakDb);
}

// A struck bar: the fundamental and a quieter fourth harmonic that dies sooner.
void marimba(Synth& s, float hz, float at, float decay, float gain) {
    s.add(Tone{.frequency = hz, .gate = decay, .envelope = {.attack = 0.001f, .decay = decay}, .gain = gain},
          at);
    // The overtone has a quarter of the decay and 0.22 of the gain, so it colours the strike and
    // leaves the fundamental to ring.
    s.add(Tone{.frequency = hz * 4.f,
               .gate = decay,
               .envelope = {.attack = 0.0005f, .decay = decay * 0.25f},
               .gain = gain * 0.22f},
          at);
}

// A small bell: inharmonic partials give the shine, each fading faster than the last.
void bell(Synth& s, float hz, float at, float decay, float gain) {
    // Columns are frequency ratio, level and life; the last two scale the gain and the decay
    // passed in.
    const float partials[][3] = {{1.f, 1.f, 1.f}, {2.76f, 0.32f, 0.45f}, {5.4f, 0.12f, 0.25f}};
    // Partials from 11000 Hz up are left out, as finish filters that range away anyway. For note
    // 98, about 2349 Hz, the second partial at 6483 Hz is kept and the third at 12685 Hz is
    // dropped.
    for (const auto& [ratio, level, life] : partials)
        if (hz * ratio < 11000.f)
            s.add(Tone{.frequency = hz * ratio,
                       .gate = decay * life,
                       .envelope = {.attack = 0.001f, .decay = decay * life},
                       .gain = gain * level},
                  at);
}

// Four layers, three of them starting together; the air follows 8 ms later so that the release is
// heard first.
Synth bow() {
    Synth s(0.36f);
    // The string: a low twang that drops in pitch as it settles.
    s.add(Tone{.wave = Wave::Triangle,
               .frequency = 240,
               .frequencyEnd = 120,
               .sweepTime = 0.06f,
               .gate = 0.02f,
               .envelope = {.attack = 0.001f, .decay = 0.2f, .release = 0.04f},
               .filter = {.type = FT::LowPass, .cutoff = 2400, .cutoffEnd = 500},
               .gain = 0.8f});
    s.add(Tone{.wave = Wave::Saw,
               .frequency = 118,
               .frequencyEnd = 104,
               .gate = 0.02f,
               .envelope = {.attack = 0.001f, .decay = 0.16f, .release = 0.03f},
               .filter = {.type = FT::LowPass, .cutoff = 1400, .cutoffEnd = 300},
               .gain = 0.3f});
    // The limb's snap.
    s.add(Tone{.frequency = 150,
               .frequencyEnd = 55,
               .gate = 0.01f,
               .envelope = {.attack = 0.0005f, .decay = 0.08f, .release = 0.02f},
               .gain = 0.6f});
    // The arrow leaving: a band of air sweeping down.
    s.add(Tone{.wave = Wave::Noise,
               .gate = 0.06f,
               .envelope = {.attack = 0.02f, .decay = 0.24f, .release = 0.04f},
               .filter = {.type = FT::BandPass, .cutoff = 2600, .cutoffEnd = 600, .resonance = 1.4f},
               .gain = 0.55f,
               .seed = 11},
          0.008f);
    // Saturating the whole mix binds the layers together and adds overtones that a small speaker
    // can reproduce. It comes before finish, so the new overtones are filtered and the final level
    // is still right.
    s.saturate(1.5f);
    finish(s);
    return s;
}

// The impact shared by hit and headshot: a falling low body, a short noise slap and a woody knock.
// The weight stretches just the body's decay, 0.16 s at 1 and 0.192 s at 1.2; the slap and the
// knock stay the same.
void thud(Synth& s, float at, float weight) {
    s.add(Tone{.frequency = 190,
               .frequencyEnd = 48,
               .sweepTime = 0.11f,
               .gate = 0.02f,
               .envelope = {.attack = 0.0008f, .decay = 0.16f * weight, .release = 0.03f},
               .gain = 1.f},
          at);
    s.add(Tone{.wave = Wave::Noise,
               .gate = 0.005f,
               .envelope = {.attack = 0.0004f, .decay = 0.06f, .release = 0.02f},
               .filter = {.type = FT::LowPass, .cutoff = 2600, .cutoffEnd = 350},
               .gain = 0.7f,
               .seed = 23},
          at);
    s.add(Tone{.wave = Wave::Triangle,
               .frequency = 430,
               .frequencyEnd = 250,
               .gate = 0.005f,
               .envelope = {.attack = 0.0005f, .decay = 0.05f, .release = 0.02f},
               .filter = {.type = FT::LowPass, .cutoff = 2000},
               .gain = 0.35f},
          at);
}

// The plain impact with nothing added. Its buffer is short, so the body's decay takes up most of
// it.
Synth hit() {
    Synth s(0.26f);
    thud(s, 0, 1.f);
    s.saturate(1.6f);
    finish(s);
    return s;
}

Synth headshot() {
    Synth s(0.75f);
    thud(s, 0, 1.2f);
    // A deeper boom under the hit, then the reward ding.
    s.add(Tone{.frequency = 95,
               .frequencyEnd = 40,
               .gate = 0.03f,
               .envelope = {.attack = 0.001f, .decay = 0.28f, .release = 0.05f},
               .gain = 0.6f});
    // Done before the bells are added, so the impact is driven hard while the bells keep their
    // pure tone. Saturating afterwards would mix the two into harsh extra tones.
    s.saturate(1.4f);
    // Both bells start 35 ms in, just behind the attack of the hit, so the strike is not masked.
    bell(s, midiHz(91), 0.035f, 0.6f, 0.42f);   // G6
    bell(s, midiHz(98), 0.035f, 0.45f, 0.18f);  // D7, a fifth above
    finish(s);
    return s;
}

Synth coin() {
    Synth s(0.46f);
    // The classic two-step: B5 then E6, square-voiced but rounded off by the filter.
    const float notes[][3] = {{midiHz(83), 0.f, 0.07f}, {midiHz(88), 0.065f, 0.34f}};
    for (const auto& [hz, at, decay] : notes) {
        s.add(Tone{.wave = Wave::Square,
                   .frequency = hz,
                   .gate = decay,
                   .envelope = {.attack = 0.002f, .decay = decay, .sustain = 0.f, .release = 0.02f},
                   .filter = {.type = FT::LowPass, .cutoff = 5200, .cutoffEnd = 2600},
                   .gain = 0.45f,
                   .duty = 0.25f},
              at);
        // A sine at the same pitch under the square wave gives the thin, narrow pulse some body.
        s.add(
            Tone{
                .frequency = hz, .gate = decay, .envelope = {.attack = 0.002f, .decay = decay}, .gain = 0.5f},
            at);
    }
    finish(s);
    return s;
}

// Everything is over within a few hundredths of a second: a fast drop in pitch for the tap, a
// short tone for body and a tiny noise burst for the edge.
Synth click() {
    Synth s(0.07f);
    s.add(Tone{.frequency = 1900,
               .frequencyEnd = 850,
               .sweepTime = 0.018f,
               .gate = 0.004f,
               .envelope = {.attack = 0.0006f, .decay = 0.035f, .release = 0.01f},
               .gain = 0.8f});
    s.add(Tone{.wave = Wave::Triangle,
               .frequency = 620,
               .gate = 0.004f,
               .envelope = {.attack = 0.0006f, .decay = 0.025f, .release = 0.01f},
               .gain = 0.35f});
    s.add(Tone{.wave = Wave::Noise,
               .gate = 0.002f,
               .envelope = {.attack = 0.0003f, .decay = 0.008f, .release = 0.004f},
               .filter = {.type = FT::BandPass, .cutoff = 5000, .resonance = 1.f},
               .gain = 0.2f,
               .seed = 5});
    finish(s);
    return s;
}

Synth win() {
    Synth s(2.1f);
    // C5 E5 G5 rising, then C6 with its chord ringing out.
    const float run[] = {72, 76, 79};
    // The three notes start at 0, 0.11 and 0.22 s, and the chord at 0.33 s is the next step of the
    // same rhythm. Changing the step means moving the chord and the bass as well.
    for (int i = 0; i < 3; ++i) marimba(s, midiHz(run[i]), 0.11f * static_cast<float>(i), 0.35f, 0.6f);
    const float chord[] = {84, 88, 91};
    for (float note : chord) {
        // The held part of the chord: 0.33 s start, 0.9 s gate and 0.7 s release end at 1.93 s,
        // within the 2.1 s buffer. The bell on the same note supplies the attack that this soft
        // tone lacks.
        s.add(Tone{.wave = Wave::Triangle,
                   .frequency = midiHz(note),
                   .gate = 0.9f,
                   .envelope = {.attack = 0.01f, .decay = 0.5f, .sustain = 0.35f, .release = 0.7f},
                   .filter = {.type = FT::LowPass, .cutoff = 4000, .cutoffEnd = 1500},
                   .gain = 0.28f,
                   .vibratoRate = 5.5f,
                   .vibratoDepth = 0.08f},
              0.33f);
        bell(s, midiHz(note), 0.33f, 1.1f, 0.2f);
    }
    // A low C, three octaves below the chord's root, to carry the final chord.
    s.add(Tone{.frequency = midiHz(48),
               .gate = 0.6f,
               .envelope = {.attack = 0.005f, .decay = 0.9f, .release = 0.5f},
               .gain = 0.45f},
          0.33f);
    // Sparkles on the way out: pentatonic, high and soft.
    const float sparkle[] = {96, 100, 103, 100, 105, 108};
    for (int i = 0; i < 6; ++i)
        bell(s, midiHz(sparkle[i]), 0.45f + 0.09f * static_cast<float>(i), 0.3f, 0.08f);
    finish(s);
    return s;
}

Synth lose() {
    Synth s(2.0f);
    // Wah, wah, wah, waaah: G4 F#4 F4, then E4 sagging with a wobble. Each note opens like a mute lifted.
    const float notes[][3] = {{67, 0.f, 0.26f}, {66, 0.32f, 0.26f}, {65, 0.64f, 0.26f}};
    for (const auto& [note, at, gate] : notes) {
        // The rising cutoff, 500 to 1700 Hz, makes the opening of the mute; the last note runs its
        // filter downwards instead.
        s.add(Tone{.wave = Wave::Saw,
                   .frequency = midiHz(note),
                   .gate = gate,
                   .envelope = {.attack = 0.02f, .decay = 0.2f, .sustain = 0.7f, .release = 0.06f},
                   .filter = {.type = FT::LowPass, .cutoff = 500, .cutoffEnd = 1700, .resonance = 1.2f},
                   .gain = 0.5f},
              at);
        // Twelve notes down is half the frequency: a plain octave below that gives the filtered
        // voice some weight.
        s.add(Tone{.wave = Wave::Triangle,
                   .frequency = midiHz(note - 12),
                   .gate = gate,
                   .envelope = {.attack = 0.02f, .decay = 0.2f, .sustain = 0.7f, .release = 0.06f},
                   .gain = 0.35f},
              at);
    }
    // The fourth step, at 3 * 0.32 = 0.96 s. It slides down two semitones over 0.9 s while the
    // filter closes.
    s.add(Tone{.wave = Wave::Saw,
               .frequency = midiHz(64),
               .frequencyEnd = midiHz(62),
               .sweepTime = 0.9f,
               .gate = 0.8f,
               .envelope = {.attack = 0.03f, .decay = 0.4f, .sustain = 0.6f, .release = 0.3f},
               .filter = {.type = FT::LowPass, .cutoff = 1800, .cutoffEnd = 450, .resonance = 1.2f},
               .gain = 0.5f,
               .vibratoRate = 5.f,
               .vibratoDepth = 0.35f},
          0.96f);
    // The octave below has to copy the slide and the vibrato of the tone above; with other values
    // the two would drift out of tune with each other.
    s.add(Tone{.wave = Wave::Triangle,
               .frequency = midiHz(52),
               .frequencyEnd = midiHz(50),
               .sweepTime = 0.9f,
               .gate = 0.8f,
               .envelope = {.attack = 0.03f, .decay = 0.4f, .sustain = 0.6f, .release = 0.3f},
               .gain = 0.35f,
               .vibratoRate = 5.f,
               .vibratoDepth = 0.35f},
          0.96f);
    finish(s);
    return s;
}

Synth saw() {
    Synth s(0.62f);
    // The blade biting: a buzzing drone wobbling fast, over a metallic ring.
    s.add(Tone{.wave = Wave::Saw,
               .frequency = 170,
               .frequencyEnd = 150,
               .gate = 0.35f,
               .envelope = {.attack = 0.004f, .decay = 0.3f, .sustain = 0.4f, .release = 0.12f},
               .filter = {.type = FT::LowPass, .cutoff = 3000, .cutoffEnd = 900},
               .gain = 0.45f,
               .vibratoRate = 38.f,
               .vibratoDepth = 1.2f});
    // An octave above the drone, falling in step with it from 340 to 300 Hz and with the same
    // vibrato rate, so the two fuse into one sound.
    s.add(Tone{.wave = Wave::Square,
               .frequency = 340,
               .frequencyEnd = 300,
               .gate = 0.3f,
               .envelope = {.attack = 0.004f, .decay = 0.2f, .sustain = 0.3f, .release = 0.1f},
               .filter = {.type = FT::LowPass, .cutoff = 2200, .cutoffEnd = 700},
               .gain = 0.2f,
               .vibratoRate = 38.f,
               .vibratoDepth = 1.2f});
    // Frequency and level of the ring. The pitches are not multiples of the drone, so they stand
    // apart from it and sound like metal.
    const float ring[][2] = {{1260, 0.22f}, {1895, 0.16f}, {2740, 0.1f}};
    for (const auto& [hz, level] : ring)
        s.add(Tone{
            .frequency = hz, .gate = 0.45f, .envelope = {.attack = 0.001f, .decay = 0.45f}, .gain = level});
    s.add(Tone{.wave = Wave::Noise,
               .gate = 0.2f,
               .envelope = {.attack = 0.002f, .decay = 0.25f, .release = 0.08f},
               .filter = {.type = FT::BandPass, .cutoff = 4200, .cutoffEnd = 2500, .resonance = 2.5f},
               .gain = 0.35f,
               .seed = 41});
    // A lower cut than the one in finish, to take the edge off the noise and the ring in this
    // effect alone.
    s.lowPass(9000);
    finish(s);
    return s;
}

Synth plank() {
    Synth s(0.36f);
    // Wood: a few damped resonances, a dull thump and a short crack of splinters.
    const float modes[][3] = {
        {190, 0.2f, 0.55f}, {420, 0.12f, 0.4f}, {715, 0.08f, 0.28f}, {1130, 0.05f, 0.18f}};
    for (const auto& [hz, decay, level] : modes)
        s.add(Tone{
            .frequency = hz, .gate = decay, .envelope = {.attack = 0.0008f, .decay = decay}, .gain = level});
    s.add(Tone{.frequency = 120,
               .frequencyEnd = 70,
               .gate = 0.01f,
               .envelope = {.attack = 0.001f, .decay = 0.1f, .release = 0.02f},
               .gain = 0.5f});
    // Two cracks 18 ms apart. The second is higher, 2800 against 1900 Hz, and softer, 0.4 against
    // 0.6, and has its own noise seed so that it is not a copy of the first.
    for (int i = 0; i < 2; ++i)
        s.add(Tone{.wave = Wave::Noise,
                   .gate = 0.003f,
                   .envelope = {.attack = 0.0004f, .decay = 0.03f, .release = 0.01f},
                   .filter = {.type = FT::BandPass,
                              .cutoff = 1900.f + 900.f * static_cast<float>(i),
                              .resonance = 0.9f},
                   .gain = 0.6f - 0.2f * static_cast<float>(i),
                   .seed = 57u + static_cast<uint32_t>(i)},
              0.018f * static_cast<float>(i));
    s.saturate(1.4f);
    finish(s);
    return s;
}

Synth rope() {
    Synth s(0.42f);
    // A snap, then the freed rope twanging and slackening.
    s.add(Tone{.wave = Wave::Noise,
               .gate = 0.003f,
               .envelope = {.attack = 0.0003f, .decay = 0.025f, .release = 0.01f},
               .filter = {.type = FT::HighPass, .cutoff = 2200},
               .gain = 0.6f,
               .seed = 73});
    // Starts 4 ms after the snap. The pitch falls from 330 to 175 Hz over 0.25 s as the tension
    // goes, and the slow vibrato makes the loose end flutter.
    s.add(Tone{.wave = Wave::Triangle,
               .frequency = 330,
               .frequencyEnd = 175,
               .sweepTime = 0.25f,
               .gate = 0.04f,
               .envelope = {.attack = 0.002f, .decay = 0.32f, .release = 0.05f},
               .filter = {.type = FT::LowPass, .cutoff = 2500, .cutoffEnd = 800},
               .gain = 0.8f,
               .vibratoRate = 11.f,
               .vibratoDepth = 0.5f},
          0.004f);
    // Starts an octave above the twang and fades in about half the time, so the brightness goes
    // first.
    s.add(Tone{.frequency = 660,
               .frequencyEnd = 350,
               .sweepTime = 0.15f,
               .gate = 0.02f,
               .envelope = {.attack = 0.002f, .decay = 0.15f, .release = 0.04f},
               .gain = 0.3f},
          0.004f);
    finish(s);
    return s;
}

Synth gift() {
    Synth s(1.3f);
    // A quick pentatonic climb of bells with echoes, over a soft chord swelling in.
    const float climb[] = {84, 86, 88, 91, 93, 96, 100};
    // Seven bells 55 ms apart, the last one at 0.33 s; they overlap, since each rings for 0.45 s.
    for (int i = 0; i < 7; ++i) bell(s, midiHz(climb[i]), 0.055f * static_cast<float>(i), 0.45f, 0.4f);
    // Applied before the pad is added, so just the bells repeat and the chord underneath stays
    // smooth.
    s.echo(0.11f, 0.35f, 3);
    const float pad[] = {72, 76, 79};
    // A slow attack of 0.08 s lets the chord swell in behind the bells without a strike of its
    // own.
    for (float note : pad)
        s.add(Tone{.wave = Wave::Triangle,
                   .frequency = midiHz(note),
                   .gate = 0.45f,
                   .envelope = {.attack = 0.08f, .decay = 0.3f, .sustain = 0.5f, .release = 0.4f},
                   .filter = {.type = FT::LowPass, .cutoff = 2500},
                   .gain = 0.16f,
                   .vibratoRate = 5.f,
                   .vibratoDepth = 0.06f},
              0.06f);
    finish(s);
    return s;
}

}  // namespace

namespace {
// One entry of the table: the function that renders the effect and the length of its result.
struct Recipe {
    Synth (*make)();
    // Has to equal the length given to Synth inside the recipe. The two are written separately, so
    // a change to one needs the same change in the other.
    float seconds;  // the buffer the recipe makes, announced before it is made
};
// Built on first use and kept from then on. The keys are views of string literals, which live as
// long as the program, so they stay valid.
const std::map<std::string_view, Recipe>& recipes() {
    static const std::map<std::string_view, Recipe> table = {
        {"bow", {bow, 0.36f}},   {"hit", {hit, 0.26f}},     {"headshot", {headshot, 0.75f}},
        {"coin", {coin, 0.46f}}, {"click", {click, 0.07f}}, {"win", {win, 2.1f}},
        {"lose", {lose, 2.0f}},  {"saw", {saw, 0.62f}},     {"plank", {plank, 0.36f}},
        {"rope", {rope, 0.42f}}, {"gift", {gift, 1.3f}}};
    return table;
}
}  // namespace

// Runs the recipe afresh on each call, so a caller that plays a sound often should keep the
// result. An unknown name is logged and gives a Synth of zero length.
eng::Synth renderEffect(std::string_view name) {
    auto it = recipes().find(name);
    if (it == recipes().end()) {
        QC_LOG_ERROR("No sound recipe named '{}'", name);
        return Synth(0);
    }
    return it->second.make();
}

// Answers without rendering anything. An unknown name gives 0, matching the zero length from
// renderEffect, but is not logged here.
float effectSeconds(std::string_view name) {
    auto it = recipes().find(name);
    return it == recipes().end() ? 0.f : it->second.seconds;
}

}  // namespace content
