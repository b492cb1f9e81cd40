/*
 * Runs audio sources in a real engine against the null back-end, which keeps voices without a
 * sound device, so playback can be judged frame by frame. A test builds a source through the
 * fixture, advances the engine in fixed steps, then compares what the source reports with the
 * voices the back-end still holds. The cases cover timing, restart, looping, live volume,
 * one-shots, pausing and the ways a source can be silenced. A last test drives the null back-end
 * directly, without an engine.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"

namespace {

using eng::AudioClip;
using eng::AudioClipPtr;
using eng::AudioSource;
using eng::GameObject;

// Thirty of these steps make 0.5 s, which is why the timing tests run 29 frames, expect sound,
// then take one more step and expect silence.
constexpr float kFrame = 1.f / 60.f;

// A clip of exactly `seconds` at 1 kHz.
AudioClipPtr clipOf(float seconds) {
    // Rounding instead of truncating keeps a float product just under a whole number from losing a
    // frame; 0.5 s gives 500 samples.
    return AudioClip::fromPcm(
        "test", std::vector<int16_t>(static_cast<size_t>(std::lround(seconds * 1000)), 100), 1000, 1);
}

class AudioSourceTest : public ::testing::Test {
  protected:
    // Members are built before the constructor body runs, so the engine already exists when the
    // back-end is switched.
    AudioSourceTest() { eng::AudioSystem::useNullBackend(); }

    eng::NullAudioBackend& backend() {
        // Casting to a reference throws if another back-end is active, so a wrong setup ends the
        // test instead of yielding a null pointer.
        return dynamic_cast<eng::NullAudioBackend&>(engine.system<eng::AudioSystem>().backend());
    }
    float volumeOfOnlyVoice() {
        auto voices = backend().voices();
        // EXPECT records a failure but carries on, so the empty case still needs a result; -1 lies
        // outside the volume range and cannot match an expected value by chance.
        EXPECT_EQ(voices.size(), 1u);
        return voices.empty() ? -1.f : backend().state(voices[0])->volume;
    }
    // The clip may be null, for tests that only need the volume or play one-shots.
    AudioSource* makeSource(AudioClipPtr clip, bool loop = false) {
        auto* source = GameObject::create("speaker")->addComponent<AudioSource>();
        source->setClip(std::move(clip));
        source->setLoop(loop);
        return source;
    }

    eng::Engine engine;
};

TEST_F(AudioSourceTest, PlayingLastsTheClipLengthOnRealTimeEvenWhenTheGameIsPaused) {
    auto* source = makeSource(clipOf(0.5f));
    eng::Time::setTimeScale(0);  // a pause menu: sounds still finish
    source->play();
    EXPECT_TRUE(source->isPlaying());
    // 29 frames are about 0.483 s of the 0.5 s clip; the thirtieth step reaches its end.
    engine.run(29, kFrame);
    EXPECT_TRUE(source->isPlaying());
    engine.step(kFrame);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(backend().activeVoiceCount(), 0);
}

TEST_F(AudioSourceTest, PlayRestartsTheClipFromItsBeginning) {
    auto* source = makeSource(clipOf(0.5f));
    source->play();
    engine.run(20, kFrame);
    source->play();
    // Without a restart, 20 + 29 = 49 frames would be well past the clip's 30, so a source still
    // playing here proves that the position went back to zero.
    engine.run(29, kFrame);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(backend().activeVoiceCount(), 1) << "the restart replaces the voice, it does not add one";
    engine.step(kFrame);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, LoopPlaysUntilStopped) {
    auto* source = makeSource(clipOf(0.2f), true);
    source->play();
    // 120 frames are 2 s, ten passes of the 0.2 s clip.
    engine.run(120, kFrame);
    EXPECT_TRUE(source->isPlaying());
    source->stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(backend().activeVoiceCount(), 0);
}

TEST_F(AudioSourceTest, VolumeIsClampedToTheUnitRange) {
    // NaN needs its own row because every ordered comparison with it is false, so a plain range
    // check can let it through; it must be stored as 0.
    const struct {
        float in, stored;
    } cases[] = {{0.3f, 0.3f}, {-1.f, 0.f}, {2.f, 1.f}, {std::numeric_limits<float>::quiet_NaN(), 0.f}};
    auto* source = makeSource(nullptr);
    for (const auto& c : cases) {
        source->setVolume(c.in);
        EXPECT_FLOAT_EQ(source->volume(), c.stored) << "input " << c.in;
    }
}

TEST_F(AudioSourceTest, VolumeAndMuteReachThePlayingVoiceAtOnce) {
    auto* source = makeSource(clipOf(1.f), true);
    source->setVolume(0.8f);
    source->play();
    EXPECT_FLOAT_EQ(volumeOfOnlyVoice(), 0.8f);
    source->setVolume(0.4f);  // a music slider being dragged
    EXPECT_FLOAT_EQ(volumeOfOnlyVoice(), 0.4f);
    source->setMute(true);
    EXPECT_TRUE(source->mute());
    EXPECT_FLOAT_EQ(volumeOfOnlyVoice(), 0.f);
    EXPECT_TRUE(source->isPlaying()) << "a muted source still plays";
    // Muting must not overwrite the set volume, or there would be no 0.4 to come back to here.
    source->setMute(false);
    EXPECT_FLOAT_EQ(volumeOfOnlyVoice(), 0.4f);
}

TEST_F(AudioSourceTest, OneShotsOverlapScaleWithTheSourceAndStopWithIt) {
    auto* source = makeSource(nullptr);
    source->setVolume(0.8f);
    auto clip = clipOf(0.5f);
    // The voice plays at source volume times the one-shot's own scale: 0.8 * 0.5 = 0.4. When the
    // source drops to 0.5 the scale still applies, giving 0.25.
    source->playOneShot(clip, 0.5f);
    EXPECT_FALSE(source->isPlaying()) << "one-shots are not the source's clip";
    EXPECT_FLOAT_EQ(volumeOfOnlyVoice(), 0.4f);
    source->setVolume(0.5f);
    EXPECT_FLOAT_EQ(volumeOfOnlyVoice(), 0.25f);

    engine.run(10, kFrame);
    // The second shot starts 10 frames after the first. Twenty frames later the first has had its
    // 30 frames and the second only 20, so one voice is left for stop() to end.
    source->playOneShot(clip);
    EXPECT_EQ(backend().activeVoiceCount(), 2);
    engine.run(20, kFrame);  // the first has run its 0.5 s
    EXPECT_EQ(backend().activeVoiceCount(), 1);
    source->stop();
    EXPECT_EQ(backend().activeVoiceCount(), 0);
}

TEST_F(AudioSourceTest, ASourceThatIsSwitchedOffFallsSilent) {
    enum class Off { DisableComponent, DeactivateObject, DestroyObject, DestroyComponent };
    // The cases share one engine, so a voice left over from one would also upset the count of 2
    // that the next one asserts.
    for (Off off :
         {Off::DisableComponent, Off::DeactivateObject, Off::DestroyObject, Off::DestroyComponent}) {
        // A loop and a 1 s one-shot both outlast the single step below, so a count of zero can
        // only come from switching the source off.
        auto* source = makeSource(clipOf(1.f), true);
        source->play();
        source->playOneShot(clipOf(1.f));
        ASSERT_EQ(backend().activeVoiceCount(), 2);
        switch (off) {
            case Off::DisableComponent:
                source->setEnabled(false);
                break;
            case Off::DeactivateObject:
                source->gameObject().setActive(false);
                break;
            case Off::DestroyObject:
                GameObject::destroy(&source->gameObject());
                break;
            case Off::DestroyComponent:
                GameObject::destroy(source);
                break;
        }
        // After this step the source pointer must not be used in the two destroy cases, so the
        // check goes through the back-end.
        engine.step(kFrame);  // destruction lands at the end of the frame
        EXPECT_EQ(backend().activeVoiceCount(), 0) << "case " << static_cast<int>(off);
    }
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysEachTimeTheSourceIsEnabled) {
    AudioSource* source;
    {
        // While the scope is open the new source does not start, which leaves time to set the clip
        // and the flag; playback begins when the scope closes.
        eng::BuildScope build;
        source = makeSource(clipOf(0.5f));
        source->setPlayOnAwake(true);
        EXPECT_FALSE(source->isPlaying());
    }
    EXPECT_TRUE(source->isPlaying());
    source->gameObject().setActive(false);
    EXPECT_FALSE(source->isPlaying());
    source->gameObject().setActive(true);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, NothingPlaysFromAnInactiveSourceOrWithoutAClip) {
    // This source has a clip but is inactive; the one below is active but has no clip, so the two
    // reasons for staying silent are tested apart.
    auto* idle = makeSource(clipOf(0.5f));
    idle->gameObject().setActive(false);
    idle->play();
    idle->playOneShot(clipOf(0.5f));
    EXPECT_FALSE(idle->isPlaying());

    auto* empty = makeSource(nullptr);
    empty->play();
    empty->playOneShot(nullptr);
    EXPECT_FALSE(empty->isPlaying());
    EXPECT_EQ(backend().activeVoiceCount(), 0);
    engine.step(kFrame);
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndUnPauseGoesOn) {
    auto* source = makeSource(clipOf(0.5f));
    source->play();
    engine.run(10, kFrame);
    source->pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    // The pause lasts 1 s, twice the clip's length, so the clip would be over if paused time
    // counted. Its 10 frames before the pause and 19 after make 29, and the next step ends it.
    engine.run(60, kFrame);
    source->unPause();
    EXPECT_TRUE(source->isPlaying());
    engine.run(19, kFrame);
    EXPECT_TRUE(source->isPlaying());
    engine.step(kFrame);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheOldOne) {
    auto* source = makeSource(clipOf(1.f));
    source->play();
    // The new clip does not start by itself; play() has to be called again.
    source->setClip(clipOf(1.f));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(backend().activeVoiceCount(), 0);
}

TEST(NullAudioBackend, StealsTheOldestVoiceWhenFull) {
    // With room for two voices, the third play has to evict one. The clip and volume are equal
    // throughout, so only the starting order tells them apart, and the first one goes.
    eng::NullAudioBackend backend(2);
    auto clip = clipOf(1.f);
    auto a = backend.play(clip, 1, false);
    auto b = backend.play(clip, 1, false);
    auto c = backend.play(clip, 1, false);
    EXPECT_FALSE(backend.isActive(a));
    EXPECT_TRUE(backend.isActive(b));
    EXPECT_TRUE(backend.isActive(c));
    EXPECT_EQ(backend.play(nullptr, 1, false), eng::kNoVoice);
}

}  // namespace
