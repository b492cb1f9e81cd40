#pragma once
// Holds the input state of the frame. Events from the platform (or a test) are queued as they
// arrive and applied, in arrival order, at the start of the next frame, so a press and a release
// that fall into one frame are both seen.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/input/Key.h"

namespace eng {

struct PointerEvent {
    enum class Type : uint8_t { Down, Move, Up };
    Type type = Type::Down;
    Vec2 position;      // screen pixels, origin at the bottom left of the game view
    int pointerId = 0;  // 0 is the primary pointer: the mouse or the first finger
};

// Sees every primary-pointer event of a frame in order, with the input state already updated to
// that event (so Input::mousePosition() is the event's position during the call).
class PointerEventListener {
  public:
    virtual ~PointerEventListener() = default;
    virtual void onPointerEvent(const PointerEvent& event) = 0;
};

class InputPlayer;
class InputRecorder;

class InputSystem final : public EngineSystem {
  public:
    static constexpr int kOrder = -1000;  // before every other system: the frame starts with input

    InputSystem();
    int order() const override { return kOrder; }
    void beginFrame() override;

    // Queued; applied at the start of the next frame.
    void queuePointer(PointerEvent::Type type, Vec2 screen, int pointerId = 0);
    void queueKey(Key key, bool down);
    void queueText(std::string_view utf8);
    void clearQueue();

    // Primary pointer state of this frame.
    bool pointerHeld() const { return held_; }
    bool pointerDownThisFrame() const { return downThisFrame_; }
    bool pointerUpThisFrame() const { return upThisFrame_; }
    Vec2 pointerPosition() const { return position_; }
    int touchCount() const { return touchCount_; }

    bool key(Key k) const { return keyHeld_[index(k)]; }
    bool keyDown(Key k) const { return keyDown_[index(k)]; }
    bool keyUp(Key k) const { return keyUp_[index(k)]; }
    // Text typed this frame (UTF-8).
    const std::string& inputString() const { return frameText_; }

    // Whether a text field wants typed text; the platform layer starts or stops its text input.
    void setTextInputActive(bool active) { textInputActive_ = active; }
    bool textInputActive() const { return textInputActive_; }

    // The view the pointer lives in, supplied by the renderer: its size in pixels and the mapping
    // of a screen point to the world (through the main camera). Without a mapping a screen point
    // is its own world point.
    void setScreenSize(Vec2 pixels);
    Vec2 screenSize() const { return screenSize_; }
    void setScreenToWorld(std::function<Vec2(Vec2)> mapping) { screenToWorld_ = std::move(mapping); }
    Vec2 screenToWorld(Vec2 screen) const { return screenToWorld_ ? screenToWorld_(screen) : screen; }
    bool hasScreenToWorld() const { return static_cast<bool>(screenToWorld_); }

    void addListener(PointerEventListener* listener);
    void removeListener(PointerEventListener* listener);

    // Frames this system has begun, counted from 1: the frame numbers of recorded input.
    long frameIndex() const { return frameIndex_; }
    // At most one of each; they detach themselves when destroyed.
    void setRecorder(InputRecorder* recorder) { recorder_ = recorder; }
    void setPlayer(InputPlayer* player) { player_ = player; }

  private:
    struct Queued {
        enum class Kind : uint8_t { Pointer, KeyDown, KeyUp, Text };
        Kind kind = Kind::Pointer;
        PointerEvent pointer;
        Key key = Key::Escape;
        uint32_t textBegin = 0, textLength = 0;  // slice of queuedText_
    };
    static size_t index(Key k) { return static_cast<size_t>(k); }
    void applyPointer(const PointerEvent& e);
    void noteApplied(const Queued& q);

    std::vector<Queued> queue_;
    std::vector<Queued> applying_;  // swapped with queue_, so listeners may queue for the next frame
    std::string queuedText_, applyingText_, frameText_;
    std::vector<PointerEventListener*> listeners_;
    std::vector<int> heldPointers_;

    bool held_ = false, downThisFrame_ = false, upThisFrame_ = false;
    Vec2 position_{};
    int touchCount_ = 0;
    std::array<bool, static_cast<size_t>(Key::Count)> keyHeld_{}, keyDown_{}, keyUp_{};
    bool textInputActive_ = false;
    Vec2 screenSize_{1080, 1920};
    std::function<Vec2(Vec2)> screenToWorld_;
    long frameIndex_ = 0;
    InputRecorder* recorder_ = nullptr;
    InputPlayer* player_ = nullptr;
};

}  // namespace eng
