/*
 * Exercises the SDL_mixer back-end on a real mixer: clip conversion, channel volumes, the split
 * between loop and effect channels, and opening without a usable device. The fixture sets the SDL
 * driver variable before a test opens a back-end, and puts it back afterwards. Most tests drive
 * the back-end directly, while the last goes through the engine, a source and the audio system.
 * The mixer belongs to the whole process, so one back-end has to be gone before another can open.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

using eng::AudioClip;
using eng::AudioClipPtr;
using eng::SdlAudioBackend;

// Makes a 440 Hz sine at amplitude 8000, about a quarter of the 16-bit range. The sample count is
// truncated, so 0.05 s at 22050 Hz gives 1102 samples.
AudioClipPtr toneClip(float seconds, int rate = 22050) {
    std::vector<int16_t> pcm(static_cast<size_t>(seconds * static_cast<float>(rate)));
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<int16_t>(8000 * std::sin(2 * 3.14159265 * 440 * static_cast<double>(i) / rate));
    return AudioClip::fromPcm("tone", std::move(pcm), rate, 1);
}

// Every test runs on SDL's dummy driver, so the mixer works the same with or without a sound card.
class SdlAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* old = std::getenv("SDL_AUDIODRIVER");
        // The text is copied because the pointer from getenv may not survive the setenv that
        // follows.
        if (old) savedDriver_ = old;
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override {
        // An empty string stands for a variable that was not set, so it is removed rather than set
        // to nothing.
        if (savedDriver_.empty())
            unsetenv("SDL_AUDIODRIVER");
        else
            setenv("SDL_AUDIODRIVER", savedDriver_.c_str(), 1);
        // The choice of back-end is static and outlives the test's engine, so it is put back for
        // the tests that come after.
        eng::AudioSystem::useNullBackend();
    }

    // Collects the warnings and errors logged while it lives.
    struct LogCapture {
        // The ring keeps the last 32 messages. Two levels work together: the sink drops anything
        // below a warning, while the logger is set to info so that a stricter setting cannot hold
        // warnings back before they reach the sink.
        LogCapture() : sink(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(32)) {
            sink->set_level(spdlog::level::warn);
            spdlog::default_logger()->sinks().push_back(sink);
            level = spdlog::default_logger()->level();
            spdlog::default_logger()->set_level(spdlog::level::info);
        }
        // Takes out just the sink that the constructor added and restores the level, so captures
        // leave the shared default logger as they found it.
        ~LogCapture() {
            auto& sinks = spdlog::default_logger()->sinks();
            sinks.erase(std::find(sinks.begin(), sinks.end(), sink));
            spdlog::default_logger()->set_level(level);
        }
        std::vector<std::string> lines() { return sink->last_formatted(); }
        std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink;
        spdlog::level::level_enum level;
    };

    std::string savedDriver_;
};

TEST_F(SdlAudioTest, OpensOnTheDummyDriverAndPlaysAClipConvertedOnce) {
    SdlAudioBackend backend;
    ASSERT_TRUE(backend.open());
    EXPECT_EQ(backend.driver(), "dummy");
    EXPECT_TRUE(backend.silent());

    auto clip = toneClip(0.5f);
    auto first = backend.play(clip, 1, false);
    auto second = backend.play(clip, 1, false);
    EXPECT_TRUE(backend.isActive(first));
    EXPECT_TRUE(backend.isActive(second));
    EXPECT_NE(backend.channelOf(first), backend.channelOf(second));
    EXPECT_EQ(backend.cachedChunks(), 1u) << "a clip is converted on its first play only";

    // 22.05 kHz mono in, the device's rate and channel count out.
    const Mix_Chunk* chunk = backend.chunkFor(clip);
    ASSERT_TRUE(chunk);
    // Bytes are frames, scaled by the rate ratio, times channels, times bytes per sample. The clip
    // has 11025 frames, so a 44100 Hz stereo 16-bit device would need 11025 * 2 * 2 * 2 = 88200
    // bytes. The 1% margin allows for rounding in the resampler.
    const double expected = clip->frames() *
                            (static_cast<double>(backend.deviceFrequency()) / clip->sampleRate()) *
                            backend.deviceChannels() * SDL_AUDIO_BITSIZE(backend.deviceFormat()) / 8;
    EXPECT_NEAR(chunk->alen, expected, expected * 0.01);
}

TEST_F(SdlAudioTest, VolumeIsLiveAndStopHaltsTheChannel) {
    SdlAudioBackend backend;
    ASSERT_TRUE(backend.open());
    auto voice = backend.play(toneClip(2.f), 0.5f, false);
    // The 0 to 1 volume maps onto SDL_mixer's integer scale, whose maximum is 128, so 0.5 becomes
    // 64. The 7 further down must be held at the maximum.
    EXPECT_EQ(backend.channelVolume(voice), MIX_MAX_VOLUME / 2);
    backend.setVolume(voice, 1.f);
    EXPECT_EQ(backend.channelVolume(voice), MIX_MAX_VOLUME);
    backend.setVolume(voice, 7.f);
    EXPECT_EQ(backend.channelVolume(voice), MIX_MAX_VOLUME);
    backend.stop(voice);
    EXPECT_FALSE(backend.isActive(voice));
    EXPECT_EQ(backend.activeVoiceCount(), 0);
}

TEST_F(SdlAudioTest, AClipEndsOnItsOwnAndALoopDoesNot) {
    SdlAudioBackend backend;
    ASSERT_TRUE(backend.open());
    auto once = backend.play(toneClip(0.05f), 1, false);
    auto loop = backend.play(toneClip(0.05f), 1, true);
    // The mixer plays in real time, so the test polls every 10 ms and gives up after 3 s rather
    // than hang. Subtracting unsigned ticks stays correct even if the counter wraps.
    const Uint32 start = SDL_GetTicks();
    while (backend.isActive(once) && SDL_GetTicks() - start < 3000) SDL_Delay(10);
    EXPECT_FALSE(backend.isActive(once)) << "a 50 ms clip still plays after 3 s";
    EXPECT_TRUE(backend.isActive(loop));
}

TEST_F(SdlAudioTest, EffectsNeverTakeTheLoopChannelAndStealTheOldestEffect) {
    // Six channels with one kept for loops leave five for effects. Eight effects therefore push
    // out the three oldest, numbers 0 to 2, while 3 to 7 play on; with the music that makes 6
    // voices.
    SdlAudioBackend backend(SdlAudioBackend::Options{.channels = 6, .loopChannels = 1});
    ASSERT_TRUE(backend.open());
    auto clip = toneClip(3.f);
    auto music = backend.play(clip, 1, true);
    EXPECT_EQ(backend.channelOf(music), 0);
    std::vector<eng::VoiceId> effects;
    for (int i = 0; i < 8; ++i) effects.push_back(backend.play(clip, 1, false));
    EXPECT_TRUE(backend.isActive(music));
    EXPECT_FALSE(backend.isActive(effects[0]));
    EXPECT_FALSE(backend.isActive(effects[2]));
    for (int i = 3; i < 8; ++i) EXPECT_TRUE(backend.isActive(effects[i])) << i;
    EXPECT_EQ(backend.activeVoiceCount(), 6);
}

TEST_F(SdlAudioTest, WithoutADeviceItFallsBackToSilenceWithOneLogLine) {
    // Replaces the dummy driver chosen in SetUp and has to come before open(). TearDown still
    // restores the right value, as it was saved earlier.
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    LogCapture log;
    SdlAudioBackend backend;
    ASSERT_TRUE(backend.open());
    EXPECT_EQ(backend.driver(), "dummy");
    EXPECT_TRUE(backend.silent());
    auto voice = backend.play(toneClip(1.f), 1, false);
    EXPECT_TRUE(backend.isActive(voice));
    // The capture began before open() and also spans the play, so neither may add a second
    // warning.
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(SdlAudioTest, ASecondMixerInTheProcessStaysClosedAndLeavesTheFirstPlaying) {
    SdlAudioBackend first;
    ASSERT_TRUE(first.open());
    auto voice = first.play(toneClip(2.f), 1, false);
    {
        // The inner scope destroys the second back-end before the first is checked, so its
        // destructor must not close the mixer either.
        SdlAudioBackend second;
        EXPECT_FALSE(second.open());
        EXPECT_EQ(second.play(toneClip(1.f), 1, false), eng::kNoVoice);
    }
    EXPECT_TRUE(first.isActive(voice));
}

TEST_F(SdlAudioTest, SourcesPlayThroughTheMixerAndADestroyedSourceStopsItsChannel) {
    eng::Engine engine;
    eng::AudioSystem::useSdlBackend();
    auto* source = eng::GameObject::create("music")->addComponent<eng::AudioSource>();
    source->setClip(toneClip(2.f));
    source->setLoop(true);
    source->play();
    auto& backend = dynamic_cast<SdlAudioBackend&>(engine.system<eng::AudioSystem>().backend());
    EXPECT_TRUE(source->isPlaying());
    source->setVolume(0.25f);
    // A volume of -1 makes Mix_Volume return the channel's current setting without changing it; a
    // quarter of 128 is 32.
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 4) << "a looping source plays on the first loop channel";
    engine.run(3, 1.f / 60.f);
    EXPECT_EQ(backend.activeVoiceCount(), 1);
    eng::GameObject::destroy(&source->gameObject());
    engine.step(1.f / 60.f);
    EXPECT_EQ(backend.activeVoiceCount(), 0);

    // Switching to the null back-end at run time releases the mixer for a later one.
    eng::AudioSystem::useNullBackend();
    EXPECT_EQ(engine.system<eng::AudioSystem>().backend().name(), "null");
    // Opening succeeds only if the engine's back-end has let go of the mixer, since a second one
    // is refused while the first is open.
    SdlAudioBackend after;
    EXPECT_TRUE(after.open());
}

}  // namespace
