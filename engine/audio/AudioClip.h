#pragma once
// A decoded sound: interleaved signed 16-bit PCM. Clips are immutable shared assets; a back-end converts
// a clip to its device format once and keeps the result for as long as the clip lives.
// A deferred clip knows its format and length up front and makes its samples on first use (or when a
// worker prepares it), so a program that never plays a sound through a device never pays for them.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Resources.h"

namespace eng {

class AudioClip {
  public:
    // nullptr (and a log line) for a rate that is not positive or a channel count other than 1 or 2; a
    // trailing partial frame is dropped.
    static AudioClipPtr fromPcm(std::string name, std::vector<int16_t> samples, int sampleRate, int channels);
    // `render` runs once, on whichever thread first needs the samples; what it makes is cut or padded
    // with silence to `frames` (with a log line), so the length given up front always holds.
    static AudioClipPtr deferred(std::string name, size_t frames, int sampleRate, int channels,
                                 std::function<std::vector<int16_t>()> render);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    // Interleaved: frame i holds samples [i * channels, (i + 1) * channels).
    // Makes a deferred clip's samples first (blocking while another thread makes them).
    const std::vector<int16_t>& samples() const;
    size_t frames() const { return frames_; }
    // Makes a deferred clip's samples now; nothing for a ready clip.
    void prepare() const { samples(); }
    bool ready() const { return ready_.load(std::memory_order_acquire); }
    // Seconds.
    float length() const { return static_cast<float>(frames()) / static_cast<float>(sampleRate_); }

  private:
    struct Token {
        explicit Token() = default;
    };

  public:
    AudioClip(Token, std::string name, std::vector<int16_t> samples, int sampleRate, int channels);
    AudioClip(Token, std::string name, size_t frames, int sampleRate, int channels,
              std::function<std::vector<int16_t>()> render);

  private:
    void make() const;

    std::string name_;
    mutable std::vector<int16_t> samples_;
    size_t frames_;
    int sampleRate_;
    int channels_;
    mutable std::function<std::vector<int16_t>()> render_;  // empty once the samples exist
    mutable std::once_flag made_;
    mutable std::atomic<bool> ready_{false};
};

}  // namespace eng
