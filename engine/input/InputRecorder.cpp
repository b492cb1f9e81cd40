/*
 * Hooks a recorder into an input system for the recorder's lifetime; finishing stamps the log with
 * the system's current frame index.
 */
#include "engine/input/InputRecorder.h"

#include "engine/input/InputSystem.h"

namespace eng {

InputRecorder::InputRecorder(InputSystem& system) : system_(&system) {
    log_.events.reserve(4096);
    system_->setRecorder(this);
}

InputRecorder::~InputRecorder() {
    if (system_) system_->setRecorder(nullptr);
}

InputLog& InputRecorder::finish() {
    log_.frames = system_->frameIndex();
    return log_;
}

}  // namespace eng
