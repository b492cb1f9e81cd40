/*
 * Registers the game's sounds and measures the resulting clips: length, channel count, peak and
 * average level, and how quietly they start and end. Effects are checked both as loaded clips and
 * as the raw output of their recipes, whose sizes must agree with the announced lengths. The music
 * is also checked at the seam where its loop joins.
 */
#include "content/sound/Sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "content/sound/Effects.h"
#include "content/sound/Music.h"
#include "engine/core/Resources.h"

namespace {

using eng::AudioClipPtr;

// The floor of 1e-9 keeps log10 away from zero, so complete silence reads as -180 dB instead of
// minus infinity.
float dbfs(double linear) {
    return static_cast<float>(20 * std::log10(std::max(linear, 1e-9)));
}

// Peak relative to full scale: a largest sample of 16384 gives about -6 dB.
float peakDb(const eng::AudioClip& clip) {
    int peak = 0;
    for (int16_t s : clip.samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return dbfs(peak / 32767.0);
}

// Averages over every sample of all channels together. The clip must not be empty, as the division
// would then be 0 / 0.
float rmsDb(const eng::AudioClip& clip) {
    double sum = 0;
    for (int16_t s : clip.samples()) sum += (s / 32767.0) * (s / 32767.0);
    return dbfs(std::sqrt(sum / static_cast<double>(clip.samples().size())));
}

AudioClipPtr load(std::string_view name) {
    return eng::Resources::loadAudioClip(content::soundPath(name));
}

class SoundsTest : public ::testing::Test {
  protected:
    void SetUp() override { content::registerSounds(); }
};

TEST_F(SoundsTest, EveryEffectIsRegisteredWithALengthThatFitsItsUse) {
    const struct {
        const char* name;
        float minSeconds, maxSeconds;
    } effects[] = {
        {"bow", 0.2f, 0.6f},     {"hit", 0.1f, 0.5f},   {"headshot", 0.3f, 1.2f}, {"coin", 0.2f, 0.8f},
        {"click", 0.03f, 0.15f}, {"win", 1.f, 3.5f},    {"lose", 1.f, 3.5f},      {"saw", 0.3f, 1.2f},
        {"plank", 0.15f, 0.6f},  {"rope", 0.15f, 0.7f}, {"gift", 0.6f, 2.f},
    };
    // An effect added to the game without a range in this table fails here instead of going
    // unchecked.
    ASSERT_EQ(std::size(effects), content::soundEffectNames().size());
    for (const auto& e : effects) {
        AudioClipPtr clip = load(e.name);
        ASSERT_TRUE(clip) << e.name;
        EXPECT_EQ(clip->channels(), 1) << e.name;
        EXPECT_GE(clip->length(), e.minSeconds) << e.name;
        EXPECT_LE(clip->length(), e.maxSeconds) << e.name;
    }
}

TEST_F(SoundsTest, EffectsAreLevelledAndStartAndEndInSilence) {
    for (std::string_view name : content::soundEffectNames()) {
        AudioClipPtr clip = load(name);
        ASSERT_TRUE(clip) << name;
        // The peak must lie between about 50 % and 89 % of full scale.
        EXPECT_GE(peakDb(*clip), -6.f) << name;
        EXPECT_LE(peakDb(*clip), -1.f) << name;
        EXPECT_GT(rmsDb(*clip), -30.f) << name << " is barely audible";
        // A jump from or to silence at either end is heard as a click.
        EXPECT_LT(std::abs(clip->samples().front()), 330) << name;
        // 330 of 32767 is about 1 % of full scale.
        EXPECT_LT(std::abs(clip->samples().back()), 330) << name;
    }
}

TEST_F(SoundsTest, RecipesGiveFiniteSamplesAndAnUnknownNameGivesNothing) {
    for (std::string_view name : content::soundEffectNames()) {
        eng::Synth s = content::renderEffect(name);
        EXPECT_TRUE(s.finite()) << name;
        EXPECT_GT(s.size(), 0u) << name;
    }
    EXPECT_EQ(content::renderEffect("kazoo").size(), 0u);
}

// Compares exact frame counts, not rounded seconds, so a recipe that runs even one frame over or
// under its announced length fails.
TEST_F(SoundsTest, EachRecipeMakesTheLengthItAnnouncesSoClipsAreTimedRightBeforeTheyAreMade) {
    for (std::string_view name : content::soundEffectNames())
        EXPECT_EQ(content::renderEffect(name).size(), eng::Synth::framesFor(content::effectSeconds(name)))
            << name;
    EXPECT_EQ(content::effectSeconds("kazoo"), 0.f);
    content::MusicTrack music = content::renderMusic();
    // The announced length has to cover the longer of the two channels.
    EXPECT_EQ(std::max(music.left.size(), music.right.size()), eng::Synth::framesFor(content::kMusicSeconds));
}

TEST_F(SoundsTest, ClipsAreMadeOnceAndSharedByLaterRegistrations) {
    AudioClipPtr before = load("music");
    content::registerSounds();
    // Compares pointers, not contents. Holding the old clip in before keeps it alive, so a new
    // clip can't turn up at the same address.
    EXPECT_EQ(load("music"), before);
}

TEST_F(SoundsTest, MusicIsAStereoLoopThatJoinsWithoutAClick) {
    AudioClipPtr music = load(content::kMusicName);
    ASSERT_TRUE(music);
    EXPECT_EQ(music->channels(), 2);
    EXPECT_GE(music->length(), 20.f);
    EXPECT_LE(music->length(), 40.f);
    EXPECT_GE(peakDb(*music), -6.f);
    EXPECT_LE(peakDb(*music), -1.f);
    EXPECT_GT(rmsDb(*music), -30.f);

    const auto& pcm = music->samples();
    const size_t frames = music->frames();
    // Samples are interleaved, left then right: frame i of channel ch sits at i * 2 + ch.
    for (size_t ch = 0; ch < 2; ++ch) {
        // The step across the seam (last sample to first) must look like any step inside the loop: well
        // below the largest ones, where a click would stand out far above them.
        std::vector<int> steps;
        steps.reserve(frames);
        for (size_t i = 1; i < frames; ++i)
            steps.push_back(std::abs(pcm[i * 2 + ch] - pcm[(i - 1) * 2 + ch]));
        // Only the element at the 99 % position has to be in its sorted place, so a full sort
        // isn't needed; with 100000 steps that is index 99000.
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
        const int p99 = steps[steps.size() * 99 / 100];
        const int seam = std::abs(pcm[ch] - pcm[(frames - 1) * 2 + ch]);
        EXPECT_LE(seam, p99) << "channel " << ch;
        // An absolute limit as well, about 3 % of full scale, because loud music could have a p99
        // high enough to let an audible jump through.
        EXPECT_LT(seam, 1000) << "channel " << ch;
    }
}

}  // namespace
