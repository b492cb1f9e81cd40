#pragma once
// Plays clips from an object. The source's own clip (play/stop/pause, isPlaying) is one voice; one-shots
// are extra voices that overlap it and each other. Volume and mute act at once on everything the source
// is playing. A source that is disabled, deactivated or destroyed falls silent, and playOnAwake plays
// its clip each time it is enabled.
#include <array>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Behaviour.h"

namespace eng {

class AudioSource : public Behaviour {
  public:
    ~AudioSource() override;

    const AudioClipPtr& clip() const { return clip_; }
    // Another clip stops the one playing; the new one sounds on the next play().
    void setClip(AudioClipPtr clip);
    float volume() const { return volume_; }
    void setVolume(float volume);  // clamped to [0, 1]
    bool mute() const { return mute_; }
    void setMute(bool mute);
    bool loop() const { return loop_; }
    void setLoop(bool loop);  // takes effect on the next play()
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool playOnAwake) { playOnAwake_ = playOnAwake; }

    // Restarts the clip from its beginning. A source that is not active and enabled does not play (one
    // log line); no clip plays silence.
    void play();
    // Plays a clip over whatever the source plays, at volume × volumeScale; isPlaying does not see it.
    void playOneShot(const AudioClipPtr& clip, float volumeScale = 1.f);
    // Stops the clip and every one-shot.
    void stop();
    void pause();
    void unPause();
    // The source's clip is sounding (muted counts, paused does not).
    bool isPlaying() const;
    bool isPaused() const;

  protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    struct OneShot {
        VoiceId voice = kNoVoice;
        float scale = 1;
    };
    static constexpr int kMaxOneShots = 8;

    AudioBackend* backend() const;  // nullptr while no audio system runs
    bool canPlay();
    float outputVolume(float scale) const { return mute_ ? 0.f : volume_ * scale; }
    void applyVolume();
    void silence();

    AudioClipPtr clip_;
    float volume_ = 1;
    bool mute_ = false;
    bool loop_ = false;
    bool playOnAwake_ = false;
    bool paused_ = false;
    bool warnedInactive_ = false;
    VoiceId voice_ = kNoVoice;
    std::array<OneShot, kMaxOneShots> oneShots_{};
};

}  // namespace eng
