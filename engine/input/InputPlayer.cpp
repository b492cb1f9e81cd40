#include "engine/input/InputPlayer.h"

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

namespace eng {

InputPlayer::InputPlayer(InputSystem& system, InputLog log) : system_(&system), log_(std::move(log)) {
    system_->setPlayer(this);
}

InputPlayer::~InputPlayer() {
    if (system_) system_->setPlayer(nullptr);
}

void InputPlayer::feed(long frame) {
    // A log is parsed in order, but one built by hand may not be: an event whose frame has passed
    // can no longer land where it was recorded, so it is dropped rather than replayed late.
    while (next_ < log_.events.size() && log_.events[next_].frame < frame) {
        QC_LOG_WARN("Replayed input: an event of frame {} dropped at frame {}", log_.events[next_].frame,
                    frame);
        ++next_;
    }
    for (; next_ < log_.events.size() && log_.events[next_].frame == frame; ++next_) {
        const InputLogEvent& e = log_.events[next_];
        using K = InputLogEvent::Kind;
        switch (e.kind) {
            case K::PointerDown:
                system_->queuePointer(PointerEvent::Type::Down, e.position, e.pointerId);
                break;
            case K::PointerMove:
                system_->queuePointer(PointerEvent::Type::Move, e.position, e.pointerId);
                break;
            case K::PointerUp:
                system_->queuePointer(PointerEvent::Type::Up, e.position, e.pointerId);
                break;
            case K::KeyDown:
                system_->queueKey(e.key, true);
                break;
            case K::KeyUp:
                system_->queueKey(e.key, false);
                break;
            case K::Text:
                system_->queueText(e.text);
                break;
        }
    }
}

}  // namespace eng
