#pragma once
// Where sources send their sound. A voice is one playing clip; its id is never reused (not even by
// another back-end), so a source holding the id of a voice that ended, was stolen or belonged to a
// replaced back-end simply finds it inactive.
#include <cstdint>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace eng {

using VoiceId = uint64_t;
inline constexpr VoiceId kNoVoice = 0;

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    virtual std::string_view name() const = 0;
    // True when nothing reaches a speaker (the null back-end, or the mixer on SDL's dummy driver).
    virtual bool silent() const = 0;

    // Starts the clip from its beginning at volume 0..1. kNoVoice when there is nothing to play.
    virtual VoiceId play(const AudioClipPtr& clip, float volume, bool loop) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual void stopAll() = 0;
    virtual void setVolume(VoiceId voice, float volume) = 0;
    virtual void setPaused(VoiceId voice, bool paused) = 0;
    // The voice still holds its clip, playing or paused; false once it ended, was stopped or stolen.
    virtual bool isActive(VoiceId voice) const = 0;
    virtual int activeVoiceCount() const = 0;
    // Once a frame, with the frame's real (unscaled) time.
    virtual void advance(float /*unscaledSeconds*/) {}

  protected:
    static constexpr int kSlotBits = 16;
    // A fresh id naming the given slot (a channel, a pool entry).
    static VoiceId makeVoice(uint32_t slot);
    static uint32_t slotOf(VoiceId voice) { return static_cast<uint32_t>(voice & ((1u << kSlotBits) - 1)); }
};

}  // namespace eng
