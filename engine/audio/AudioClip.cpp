/*
 * Holds a sound as 16-bit samples, either handed over complete or made by a function the first
 * time samples() is called. Both factories check the format and return null for one they cannot
 * use, so the constructors can rely on one or two channels.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

namespace eng {

// The parameter has been moved from by the time frames_ is set, so the count comes from the
// member; samples_ must therefore be declared before frames_. 1000 stereo samples make 500 frames.
AudioClip::AudioClip(Token, std::string name, std::vector<int16_t> samples, int sampleRate, int channels)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      frames_(samples_.size() / static_cast<size_t>(channels)),
      sampleRate_(sampleRate),
      channels_(channels),
      ready_(true) {}

AudioClip::AudioClip(Token, std::string name, size_t frames, int sampleRate, int channels,
                     std::function<std::vector<int16_t>()> render)
    : name_(std::move(name)),
      frames_(frames),
      sampleRate_(sampleRate),
      channels_(channels),
      render_(std::move(render)) {}

// Nothing is rendered here. The frame count is the caller's announcement, and make() fits the
// result to it.
AudioClipPtr AudioClip::deferred(std::string name, size_t frames, int sampleRate, int channels,
                                 std::function<std::vector<int16_t>()> render) {
    if (sampleRate <= 0 || (channels != 1 && channels != 2) || !render) {
        QC_LOG_ERROR("Audio clip '{}': unusable format ({} Hz, {} channels{}); the clip is left out", name,
                     sampleRate, channels, render ? "" : ", nothing to make it");
        return nullptr;
    }
    return std::make_shared<const AudioClip>(Token{}, std::move(name), frames, sampleRate, channels,
                                             std::move(render));
}

// Threads that arrive together wait until one of them has made the samples. If the render function
// throws, the exception reaches that caller and a later call tries again.
const std::vector<int16_t>& AudioClip::samples() const {
    if (!ready()) std::call_once(made_, [this] { make(); });
    return samples_;
}

void AudioClip::make() const {
    if (!render_) {
        ready_.store(true, std::memory_order_release);
        return;
    }
    std::vector<int16_t> made = render_();
    // For 1000 stereo frames this is 2000 samples; a result of 1990 gets 10 zeros added.
    const size_t want = frames_ * static_cast<size_t>(channels_);
    if (made.size() != want) {
        QC_LOG_WARN("Audio clip '{}': made {} samples where {} were announced; {} with silence", name_,
                    made.size(), want, made.size() > want ? "cut" : "padded");
        made.resize(want, 0);
    }
    samples_ = std::move(made);
    // Frees whatever the function had captured, as it is not needed again.
    render_ = nullptr;
    // Stored last and with release order, so the flag cannot become visible ahead of the finished
    // samples.
    ready_.store(true, std::memory_order_release);
}

AudioClipPtr AudioClip::fromPcm(std::string name, std::vector<int16_t> samples, int sampleRate,
                                int channels) {
    if (sampleRate <= 0 || (channels != 1 && channels != 2)) {
        QC_LOG_ERROR("Audio clip '{}': unusable format ({} Hz, {} channels); the clip is left out", name,
                     sampleRate, channels);
        return nullptr;
    }
    // Seven stereo samples leave one over; six are kept, which is three frames.
    if (size_t extra = samples.size() % static_cast<size_t>(channels)) {
        QC_LOG_WARN("Audio clip '{}': {} trailing samples do not make a whole frame and are dropped", name,
                    extra);
        samples.resize(samples.size() - extra);
    }
    return std::make_shared<const AudioClip>(Token{}, std::move(name), std::move(samples), sampleRate,
                                             channels);
}

}  // namespace eng
