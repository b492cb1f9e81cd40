#pragma once
// Plays an InputLog back: at the start of each input frame it queues that frame's events ahead of
// the frame's apply, so the game sees them in the frame they were recorded in (after any input
// already waiting; a replay runs with no other source).
#include "engine/input/InputLog.h"

namespace eng {

class InputSystem;

class InputPlayer {
  public:
    InputPlayer(InputSystem& system, InputLog log);
    ~InputPlayer();
    InputPlayer(const InputPlayer&) = delete;
    InputPlayer& operator=(const InputPlayer&) = delete;

    // Called by the input system at the start of input frame `frame`.
    void feed(long frame);
    // Every event has been queued.
    bool done() const { return next_ >= log_.events.size(); }
    const InputLog& log() const { return log_; }

  private:
    InputSystem* system_;
    InputLog log_;
    size_t next_ = 0;
};

}  // namespace eng
