#pragma once
// The layout of a UI element, in canvas units, relative to its parent's rect: anchors (fractions
// of the parent rect), pivot (fraction of its own rect), anchored position (pivot offset from the
// anchor reference point) and size delta (size beyond the anchors' span). It drives the object's
// Transform: the local position is the pivot's place in the parent, so transform().position() is
// the element's world position. Layout is recomputed when a value or the parent rect changes, not
// every frame. Moving the Transform directly (a tween) moves the anchored position with it.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Rect.h"

namespace eng {

class Canvas;

class RectTransform final : public Component {
  public:
    RectTransform() = default;

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    void setAnchorMin(Vec2 a);
    void setAnchorMax(Vec2 a);
    void setAnchors(Vec2 min, Vec2 max);
    Vec2 pivot() const { return pivot_; }
    void setPivot(Vec2 p);
    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 p);
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vec2 s);
    // Sets the size delta so the rect has this size under the current anchors.
    void setSizeWithCurrentAnchors(Vec2 size);
    // Offsets of the rect's corners from the anchor corners (bottom-left, top-right).
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void setOffsets(Vec2 offsetMin, Vec2 offsetMax);
    // Anchors (0,0)-(1,1) and no offsets: the element covers its parent.
    void stretchToParent();
    // Sets anchors, anchored position and size delta at once (one layout pass).
    void setLayout(Vec2 anchorMin, Vec2 anchorMax, Vec2 anchoredPosition, Vec2 sizeDelta);

    // The rect in the element's own space, relative to its pivot, in canvas units.
    Rect rect() const;
    Vec2 size() const { return rect().size(); }

    // Maps a point of the element's own space to screen pixels (includes rotation and scale).
    Affine2D screenMatrix() const;
    // Bounds of the rect on screen, in pixels (origin bottom left).
    Rect screenRect() const;
    // Corners on screen and in the world: bottom-left, top-left, top-right, bottom-right.
    void screenCorners(Vec2 out[4]) const;
    void worldCorners(Vec2 out[4]) const;
    Vec2 worldCenter() const;
    bool containsScreenPoint(Vec2 screen) const;
    Vec2 screenToLocal(Vec2 screen) const;

    // The nearest RectTransform above, and the root canvas; nullptr when there is none.
    RectTransform* parentRect() const;
    Canvas* canvas() const;

    // Recomputes this element and every element below it. Setters do this themselves; call it
    // after re-parenting when the new place must show before the next frame.
    void refresh();
    // Bumps whenever the computed rect or position changes.
    uint32_t layoutVersion() const { return layoutVersion_; }

  private:
    friend class Canvas;
    void ensure() const;
    void adoptExternalMove() const;
    void recompute() const;
    void recomputeSubtree() const;
    static void recomputeChildren(const Transform& t);

    Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    mutable Vec2 anchoredPosition_{};
    Vec2 sizeDelta_{100, 100};

    mutable Rect rect_{};
    mutable bool computed_ = false;
    mutable Vec2 written_{};  // the local position this layout last wrote
    mutable const Transform* parentSeen_ = nullptr;
    mutable Ref<Canvas> canvas_;
    mutable uint32_t layoutVersion_ = 0;
    mutable Affine2D screen_{};
    mutable uint32_t screenWorldVersion_ = ~0u, screenCanvasVersion_ = ~0u;
};

}  // namespace eng
