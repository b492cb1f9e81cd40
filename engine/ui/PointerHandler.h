#pragma once
// Something on a UI object that takes pointer presses. The press goes to the nearest active
// handler at or above the topmost raycast target under the pointer; the drags and the release
// of that gesture go to the same handler. Game components implement this next to Behaviour.
#include "engine/core/Math.h"

namespace eng {

class GameObject;

struct PointerEventData {
    Vec2 position;                      // screen pixels, origin bottom left
    Vec2 pressPosition;                 // where the gesture began
    Vec2 delta;                         // since the previous event of the gesture
    GameObject* pressTarget = nullptr;  // the raycast target that took the press
    bool dragging = false;              // moved past the drag threshold
    bool cancelled = false;             // on pointer up: the gesture was taken over (no click follows)
};

class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(const PointerEventData&) {}
    // Every move while pressed.
    virtual void onDrag(const PointerEventData&) {}
    // Always sent once to the handler that took the press.
    virtual void onPointerUp(const PointerEventData&) {}
    // After onPointerUp, when the release lands on the same handler and the gesture was not cancelled.
    virtual void onPointerClick(const PointerEventData&) {}
    // Another press went elsewhere (an input field loses focus).
    virtual void onDeselect() {}
    // A scroll list takes over a drag that began on one of its cells (a button in a row).
    virtual bool takesDragFromChildren() const { return false; }
    // An inactive or disabled handler is skipped and the press bubbles on.
    virtual bool handlesPointer() const = 0;
};

}  // namespace eng
