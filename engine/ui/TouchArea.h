#pragma once
// An invisible element that reports a whole gesture with screen positions: the press, every move
// while pressed and the release. The play screen covers itself with one as its aiming surface;
// panels above it with backdrops take presses first.
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class TouchArea final : public Graphic, public PointerHandler {
  public:
    TouchArea();

    UiEvent<Vec2> onPress;
    UiEvent<Vec2> onDragged;
    UiEvent<Vec2> onRelease;

    bool isPressed() const { return pressed_; }
    // Covers the parent (anchors stretched, no offsets).
    void fillParent();

    bool handlesPointer() const override { return isActiveAndEnabled(); }
    void onPointerDown(const PointerEventData& e) override;
    void onDrag(const PointerEventData& e) override;
    void onPointerUp(const PointerEventData& e) override;
    void onDisable() override;

  private:
    bool pressed_ = false;
};

}  // namespace eng
