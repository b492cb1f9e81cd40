#pragma once
// Sound through SDL_mixer: every voice is a mixer channel. Looping sources (the music) get channels of
// their own that effects never take; effects share the rest, and when every effect channel is busy the
// oldest effect is cut for the new one. Each clip is converted to the device format once, on its first
// play, and kept while the clip lives.
#include <SDL_mixer.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace eng {

class SdlAudioBackend final : public AudioBackend {
  public:
    struct Options {
        int frequency = 44100;
        int channels = 32;     // mixer channels, loop channels included
        int loopChannels = 2;  // set aside for looping voices
        int bufferFrames = 1024;
    };

    // Opens the default device; without one it falls back to SDL's dummy driver (one log line) and plays
    // silently. open() is false when even that fails, or another instance holds the mixer.
    explicit SdlAudioBackend(Options options);
    SdlAudioBackend() : SdlAudioBackend(Options{}) {}
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    bool open() const { return open_; }
    const std::string& driver() const { return driver_; }

    std::string_view name() const override { return "sdl_mixer"; }
    bool silent() const override { return !open_ || driver_ == "dummy"; }
    VoiceId play(const AudioClipPtr& clip, float volume, bool loop) override;
    void stop(VoiceId voice) override;
    void stopAll() override;
    void setVolume(VoiceId voice, float volume) override;
    void setPaused(VoiceId voice, bool paused) override;
    bool isActive(VoiceId voice) const override;
    int activeVoiceCount() const override;

    // For tests and diagnostics: the mixer channel of an active voice (-1 otherwise), its mixer volume
    // (0..MIX_MAX_VOLUME), and how many clips hold a converted chunk.
    int channelOf(VoiceId voice) const;
    int channelVolume(VoiceId voice) const;
    size_t cachedChunks() const { return chunks_.size(); }
    const Mix_Chunk* chunkFor(const AudioClipPtr& clip) { return cachedChunk(clip); }
    int deviceFrequency() const { return frequency_; }
    int deviceChannels() const { return deviceChannels_; }
    Uint16 deviceFormat() const { return format_; }

  private:
    struct CachedChunk {
        std::weak_ptr<const AudioClip> clip;
        Mix_Chunk* chunk = nullptr;
        Uint8* buffer = nullptr;  // owned here; the chunk only points at it
    };
    Mix_Chunk* cachedChunk(const AudioClipPtr& clip);
    bool tryOpen(const char* forcedDriver, std::string& error);
    Mix_Chunk* convert(const AudioClip& clip);
    void release(CachedChunk& entry);
    void dropExpiredChunks();
    int pickChannel(bool loop);

    Options options_;
    bool open_ = false;
    std::string driver_;
    int frequency_ = 0;
    int deviceChannels_ = 0;
    Uint16 format_ = 0;
    std::vector<VoiceId> channelVoice_;  // the voice each channel was last given
    std::unordered_map<const AudioClip*, CachedChunk> chunks_;
};

}  // namespace eng
