#pragma once
// Base of the UI elements that draw (Image, Text) or stand invisible for presses (TouchArea).
// An active graphic with raycastTarget set takes the press under it, even when nothing handles it:
// that is how a plain panel backdrop stops the play surface behind it.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Rect.h"

namespace eng {

class RectTransform;

class Graphic : public Behaviour {
  public:
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }

    // The element's layout; added to the object on first use when missing.
    RectTransform& rectTransform() const;

    // What the renderer draws: colour × the selectable's state tint, alpha × the canvas groups above.
    Color effectiveColor() const;
    float effectiveAlpha() const { return effectiveColor().a; }
    // The tint a button or toggle applies for its pressed or disabled look.
    Color stateTint() const { return stateTint_; }
    void setStateTint(Color tint) { stateTint_ = tint; }

    // The screen area (pixels) the element is clipped to by scroll views above it; false when
    // nothing clips it.
    bool clipRect(Rect& out) const;
    // Whether a press at this screen point lands on this graphic (rect and clipping; not the
    // active or raycastTarget flags).
    virtual bool hitTest(Vec2 screen) const;

  protected:
    Graphic() = default;

  private:
    Color color_ = Color::white();
    Color stateTint_ = Color::white();
    bool raycastTarget_ = true;
    mutable Ref<RectTransform> rect_;
};

}  // namespace eng
