#pragma once
// Writes down every event the input system applies, with its input frame, into an InputLog. It
// records what the game saw, whoever queued it (the platform, a bot, a test), so a replay that queues
// the same events into the same frames gives the game the same input.
#include "engine/input/InputLog.h"

namespace eng {

class InputSystem;

class InputRecorder {
  public:
    // Starts recording `system`; frames are counted by the system (its next frame is frame 1 of a
    // system that has not run yet).
    explicit InputRecorder(InputSystem& system);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Called by the input system as it applies each event.
    void note(const InputLogEvent& event) { log_.events.push_back(event); }

    // The log so far, its frame count set to the frames the system has run.
    InputLog& finish();
    InputLog& log() { return log_; }

  private:
    InputSystem* system_;
    InputLog log_;
};

}  // namespace eng
