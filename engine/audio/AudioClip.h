#pragma once
// A decoded sound: interleaved signed 16-bit PCM. Clips are immutable shared assets; a back-end converts
// a clip to its device format once and keeps the result for as long as the clip lives.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Resources.h"

namespace eng {

class AudioClip {
  public:
    // nullptr (and a log line) for a rate that is not positive or a channel count other than 1 or 2; a
    // trailing partial frame is dropped.
    static AudioClipPtr fromPcm(std::string name, std::vector<int16_t> samples, int sampleRate, int channels);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    // Interleaved: frame i holds samples [i * channels, (i + 1) * channels).
    const std::vector<int16_t>& samples() const { return samples_; }
    size_t frames() const { return samples_.size() / static_cast<size_t>(channels_); }
    // Seconds.
    float length() const { return static_cast<float>(frames()) / static_cast<float>(sampleRate_); }

  private:
    struct Token {
        explicit Token() = default;
    };

  public:
    AudioClip(Token, std::string name, std::vector<int16_t> samples, int sampleRate, int channels);

  private:
    std::string name_;
    std::vector<int16_t> samples_;
    int sampleRate_;
    int channels_;
};

}  // namespace eng
