#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

namespace {

TEST(AudioClip, FromPcmKeepsTheFormatAndMeasuresLength) {
    auto clip = eng::AudioClip::fromPcm("beep", std::vector<int16_t>(44100, 7), 22050, 2);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "beep");
    EXPECT_EQ(clip->frames(), 22050u);
    EXPECT_FLOAT_EQ(clip->length(), 1.f);
}

TEST(AudioClip, RejectsAFormatItCannotPlayAndDropsAPartialFrame) {
    const struct { int rate, channels; } bad[] = {{0, 1}, {-44100, 1}, {44100, 0}, {44100, 3}};
    for (const auto& b : bad)
        EXPECT_FALSE(eng::AudioClip::fromPcm("bad", std::vector<int16_t>(10), b.rate, b.channels))
            << b.rate << " Hz, " << b.channels << " channels";

    auto odd = eng::AudioClip::fromPcm("odd", std::vector<int16_t>(5, 1), 8000, 2);
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->samples().size(), 4u);
    EXPECT_EQ(odd->frames(), 2u);
}

}  // namespace
