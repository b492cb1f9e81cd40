#pragma once
// Plays nothing but keeps time: a voice stays active for its clip's length on real time (a looping one
// until stopped), so game logic that waits for a sound to end behaves as with a device. Used by tests
// and headless runs.
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace eng {

class NullAudioBackend final : public AudioBackend {
  public:
    // As many voices as the mixer has channels; when all are taken the oldest is stolen.
    explicit NullAudioBackend(int voices = 32);

    std::string_view name() const override { return "null"; }
    bool silent() const override { return true; }
    VoiceId play(const AudioClipPtr& clip, float volume, bool loop) override;
    void stop(VoiceId voice) override;
    void stopAll() override;
    void setVolume(VoiceId voice, float volume) override;
    void setPaused(VoiceId voice, bool paused) override;
    bool isActive(VoiceId voice) const override;
    int activeVoiceCount() const override;
    void advance(float unscaledSeconds) override;

    // What a voice is doing, for tests and diagnostics.
    struct VoiceState {
        const AudioClip* clip = nullptr;
        float volume = 0;
        bool loop = false;
        bool paused = false;
        float remaining = 0;  // seconds left (a looping voice: of the current pass)
    };
    const VoiceState* state(VoiceId voice) const;
    // Active voices, oldest first.
    std::vector<VoiceId> voices() const;

  private:
    struct Voice {
        VoiceId id = kNoVoice;
        AudioClipPtr clip;
        VoiceState state;
    };
    Voice* find(VoiceId voice);
    const Voice* find(VoiceId voice) const;

    std::vector<Voice> voices_;
};

}  // namespace eng
