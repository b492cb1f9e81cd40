#pragma once
// A handle to one running tween with a fluent set-up: Tweens::moveTo(t, p, 0.5f).setEase(Ease::OutQuad)
// .setDelay(0.2f).onComplete(...). Handles are plain ids: copying one is free, and a handle to a tween
// that has ended (or to a recycled slot) reads as inactive and ignores set-up calls.
#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

namespace eng {

struct TweenId {
    uint32_t slot = 0;
    uint32_t generation = 0;  // 0 never names a tween
    constexpr bool operator==(const TweenId&) const = default;
    constexpr explicit operator bool() const { return generation != 0; }
};

enum class TweenLoop : uint8_t {
    Restart,  // every loop runs from the start value to the end value
    Yoyo,     // every other loop runs back
};

class Tween {
  public:
    Tween() = default;
    explicit Tween(TweenId id) : id_(id) {}

    TweenId id() const { return id_; }
    bool isActive() const;
    // Stops the tween where it is, without the completion callback.
    void kill();

    Tween& setEase(Ease ease);
    // Seconds before the tween starts; the start value is read when it does.
    Tween& setDelay(float seconds);
    // count -1 loops forever (the completion callback never runs); 0 and other negatives mean 1.
    Tween& setLoops(int count, TweenLoop type = TweenLoop::Restart);
    // Runs on real time, so it moves while the game is paused (time scale 0).
    Tween& setUnscaled(bool unscaled = true);
    // Called after every update that moved the value, the last one included.
    Tween& onUpdate(std::function<void()> callback);
    // Called once after the last update; never when the tween is killed or its target is gone.
    Tween& onComplete(std::function<void()> callback);
    // Turns the tween around: the target jumps to the given value now and tweens back to the value it
    // had at this call. Only before the tween has started.
    Tween& from();

  private:
    TweenId id_{};
};

}  // namespace eng
