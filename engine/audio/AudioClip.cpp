#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

namespace eng {

AudioClip::AudioClip(Token, std::string name, std::vector<int16_t> samples, int sampleRate, int channels)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate), channels_(channels) {}

AudioClipPtr AudioClip::fromPcm(std::string name, std::vector<int16_t> samples, int sampleRate,
                                int channels) {
    if (sampleRate <= 0 || (channels != 1 && channels != 2)) {
        QC_LOG_ERROR("Audio clip '{}': unusable format ({} Hz, {} channels); the clip is left out", name,
                     sampleRate, channels);
        return nullptr;
    }
    if (size_t extra = samples.size() % static_cast<size_t>(channels)) {
        QC_LOG_WARN("Audio clip '{}': {} trailing samples do not make a whole frame and are dropped", name,
                    extra);
        samples.resize(samples.size() - extra);
    }
    return std::make_shared<const AudioClip>(Token{}, std::move(name), std::move(samples), sampleRate,
                                             channels);
}

}  // namespace eng
