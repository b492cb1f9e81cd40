/*
 * Checks clips built straight from PCM data and clips whose samples are produced later by a
 * callback. The first group covers frame and length arithmetic and refused formats. The deferred
 * group checks that length is known before the callback runs, that two threads share one run of
 * it, and that its result is fitted to the announced size.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/audio/NullAudioBackend.h"
#include "tests/support/LogCapture.h"

namespace {

TEST(AudioClip, FromPcmKeepsTheFormatAndMeasuresLength) {
    // The samples are interleaved, so 44100 of them in 2 channels make 22050 frames, which last 1
    // second at 22050 Hz.
    auto clip = eng::AudioClip::fromPcm("beep", std::vector<int16_t>(44100, 7), 22050, 2);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "beep");
    EXPECT_EQ(clip->frames(), 22050u);
    EXPECT_FLOAT_EQ(clip->length(), 1.f);
}

TEST(AudioClip, RejectsAFormatItCannotPlayAndDropsAPartialFrame) {
    // Every row has one bad value beside a valid one, so a rejection can be traced to that value.
    const struct { int rate, channels; } bad[] = {{0, 1}, {-44100, 1}, {44100, 0}, {44100, 3}};
    for (const auto& b : bad)
        EXPECT_FALSE(eng::AudioClip::fromPcm("bad", std::vector<int16_t>(10), b.rate, b.channels))
            << b.rate << " Hz, " << b.channels << " channels";

    // Five stereo samples are two whole frames and a half one; the fifth sample is dropped,
    // leaving 4.
    auto odd = eng::AudioClip::fromPcm("odd", std::vector<int16_t>(5, 1), 8000, 2);
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->samples().size(), 4u);
    EXPECT_EQ(odd->frames(), 2u);
}

TEST(AudioClip, ADeferredClipHasItsLengthAtOnceAndIsMadeOnceWhenItsSamplesAreRead) {
    std::atomic<int> made{0};
    auto clip = eng::AudioClip::deferred("later", 8000, 8000, 1, [&] {
        ++made;
        return std::vector<int16_t>(8000, 3);
    });
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length(), 1.f);
    EXPECT_FALSE(clip->ready());
    // The null back-end plays it by its length alone: nothing is made.
    eng::NullAudioBackend null;
    EXPECT_NE(null.play(clip, 1.f, false), eng::kNoVoice);
    EXPECT_EQ(made, 0);
    // Two threads wanting it at once: one makes it, both see the same samples.
    std::thread other([&] { EXPECT_EQ(clip->samples().size(), 8000u); });
    EXPECT_EQ(clip->samples().size(), 8000u);
    other.join();
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(clip->ready());
    EXPECT_EQ(clip->samples()[0], 3);
}

TEST(AudioClip, ADeferredClipThatMakesTheWrongLengthIsCutOrPaddedToTheAnnouncedOne) {
    // The announced size is 25 frames of 2 channels, or 50 samples: 100 are cut, 10 get 40 zeros,
    // and 0 become pure silence.
    const struct { size_t made; } cases[] = {{100}, {10}, {0}};
    for (const auto& c : cases) {
        LogCapture log;
        auto clip =
            eng::AudioClip::deferred("odd", 25, 8000, 2, [&] { return std::vector<int16_t>(c.made, 9); });
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->samples().size(), 50u) << c.made;
        EXPECT_EQ(clip->frames(), 25u);
        EXPECT_EQ(clip->samples().back(), c.made >= 50 ? 9 : 0) << c.made;
        EXPECT_TRUE(log.contains("announced")) << c.made;
    }
    EXPECT_FALSE(eng::AudioClip::deferred("none", 10, 8000, 1, nullptr));
    EXPECT_FALSE(eng::AudioClip::deferred("bad", 10, 0, 1, [] { return std::vector<int16_t>(10); }));
}

}  // namespace
