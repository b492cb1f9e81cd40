/*
 * Collects input events between frames and turns them into per-frame state. The queue calls append
 * to queue_, with typed text kept in one shared string that text events point into. beginFrame
 * resets the one-frame flags, lets a player add its events, swaps the queues out and applies them
 * in order, noting each for a recorder first. Primary-pointer events then go on to the listeners,
 * which may queue more input for the next frame.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/InputPlayer.h"
#include "engine/input/InputRecorder.h"

namespace eng {
namespace {

// Length of the valid UTF-8 sequence starting at s[i], or 0 when it is malformed.
size_t utf8SequenceLength(std::string_view s, size_t i) {
    // The lead byte gives the length and the rest must look like 10xxxxxx: for C3 A9, C3 >> 5 is
    // 6, so n is 2, and A9 & C0 is 80, so 2 is returned.
    auto b = static_cast<unsigned char>(s[i]);
    size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    return n;
}

}  // namespace

InputSystem::InputSystem() {
    queue_.reserve(64);
    applying_.reserve(64);
    listeners_.reserve(4);
    heldPointers_.reserve(10);
}

void InputSystem::queuePointer(PointerEvent::Type type, Vec2 screen, int pointerId) {
    Queued q;
    q.kind = Queued::Kind::Pointer;
    q.pointer = {type, screen, pointerId};
    queue_.push_back(q);
}

void InputSystem::queueKey(Key key, bool down) {
    // Count and above would index past the key arrays when the event is applied.
    if (key >= Key::Count) return;
    Queued q;
    q.kind = down ? Queued::Kind::KeyDown : Queued::Kind::KeyUp;
    q.key = key;
    queue_.push_back(q);
}

void InputSystem::queueText(std::string_view utf8) {
    Queued q;
    q.kind = Queued::Kind::Text;
    // The slice starts where the text already waiting ends: with "ab" queued, "cd" gets begin 2
    // and length 2.
    q.textBegin = static_cast<uint32_t>(queuedText_.size());
    bool dropped = false;
    for (size_t i = 0; i < utf8.size();) {
        size_t n = utf8SequenceLength(utf8, i);
        if (n == 0) {
            dropped = true;
            // Skipping a single byte lets decoding pick up at the next good sequence, so 61 FF 62
            // is queued as "ab".
            ++i;
            continue;
        }
        queuedText_.append(utf8.substr(i, n));
        i += n;
    }
    if (dropped) QC_LOG_WARN("Typed text with malformed UTF-8; the bad bytes were dropped");
    q.textLength = static_cast<uint32_t>(queuedText_.size()) - q.textBegin;
    if (q.textLength > 0) queue_.push_back(q);
}

void InputSystem::clearQueue() {
    // Both go together, since queued text events hold offsets into queuedText_. Held keys and
    // pointers stay as they are.
    queue_.clear();
    queuedText_.clear();
}

void InputSystem::setScreenSize(Vec2 pixels) {
    if (pixels.x < 1 || pixels.y < 1) {
        QC_LOG_WARN("Screen size {}x{} ignored; it must be at least one pixel", pixels.x, pixels.y);
        return;
    }
    screenSize_ = pixels;
}

void InputSystem::addListener(PointerEventListener* listener) {
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void InputSystem::removeListener(PointerEventListener* listener) {
    std::erase(listeners_, listener);
}

void InputSystem::beginFrame() {
    downThisFrame_ = upThisFrame_ = false;
    keyDown_.fill(false);
    keyUp_.fill(false);
    frameText_.clear();

    // Counted before the feed, so the player and the recorder use the same number for this frame,
    // starting at 1.
    ++frameIndex_;
    if (player_) player_->feed(frameIndex_);
    applying_.swap(queue_);
    // Swapped along with the events so their text offsets still match.
    applyingText_.swap(queuedText_);
    queue_.clear();
    queuedText_.clear();
    for (const Queued& q : applying_) {
        // Noted before it is applied, so a release that applyPointer ignores is still in the log.
        if (recorder_) noteApplied(q);
        switch (q.kind) {
            case Queued::Kind::Pointer:
                applyPointer(q.pointer);
                break;
            case Queued::Kind::KeyDown:
                keyHeld_[index(q.key)] = true;
                keyDown_[index(q.key)] = true;
                break;
            case Queued::Kind::KeyUp:
                // The down flag stays set, so a press and release within one frame report both
                // edges while held ends false.
                keyHeld_[index(q.key)] = false;
                keyUp_[index(q.key)] = true;
                break;
            case Queued::Kind::Text:
                frameText_.append(applyingText_, q.textBegin, q.textLength);
                break;
        }
    }
    applying_.clear();
    applyingText_.clear();
}

void InputSystem::noteApplied(const Queued& q) {
    InputLogEvent e;
    e.frame = frameIndex_;
    switch (q.kind) {
        case Queued::Kind::Pointer:
            e.kind = q.pointer.type == PointerEvent::Type::Down   ? InputLogEvent::Kind::PointerDown
                     : q.pointer.type == PointerEvent::Type::Move ? InputLogEvent::Kind::PointerMove
                                                                  : InputLogEvent::Kind::PointerUp;
            e.position = q.pointer.position;
            e.pointerId = q.pointer.pointerId;
            break;
        case Queued::Kind::KeyDown:
        case Queued::Kind::KeyUp:
            e.kind = q.kind == Queued::Kind::KeyDown ? InputLogEvent::Kind::KeyDown : InputLogEvent::Kind::KeyUp;
            e.key = q.key;
            break;
        case Queued::Kind::Text:
            e.kind = InputLogEvent::Kind::Text;
            e.text.assign(applyingText_, q.textBegin, q.textLength);
            break;
    }
    recorder_->note(e);
}

void InputSystem::applyPointer(const PointerEvent& e) {
    auto it = std::find(heldPointers_.begin(), heldPointers_.end(), e.pointerId);
    // Ids are kept once each, so a repeated press doesn't raise the touch count. Down 0, down 1,
    // up 0 leaves a count of 1.
    if (e.type == PointerEvent::Type::Down && it == heldPointers_.end()) heldPointers_.push_back(e.pointerId);
    if (e.type == PointerEvent::Type::Up && it != heldPointers_.end()) heldPointers_.erase(it);
    touchCount_ = static_cast<int>(heldPointers_.size());
    // Other fingers affect only the touch count; position, press state and listeners follow
    // pointer 0.
    if (e.pointerId != 0) return;

    position_ = e.position;
    if (e.type == PointerEvent::Type::Down) {
        held_ = true;
        downThisFrame_ = true;
    } else if (e.type == PointerEvent::Type::Up) {
        if (!held_) return;  // a release without a press (the press fell before the game ran)
        held_ = false;
        upThisFrame_ = true;
    }
    // Indexed because a listener may add another during the call, which can reallocate the vector;
    // the new one then gets this event too.
    for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->onPointerEvent(e);
}

}  // namespace eng
