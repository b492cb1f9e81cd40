#pragma once
// A vertical scroll list: dragging moves the content rect, clamped so that the content never
// leaves a gap at the top or the bottom of the viewport (content shorter than the viewport stays
// at the top). Everything below the scroll view is clipped to the viewport, for drawing and for
// presses. A drag that begins on a button in a row becomes the list's once it passes the drag
// threshold, so rows full of buttons still scroll.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class RectTransform;

class ScrollView final : public Behaviour, public PointerHandler {
  public:
    // Reports verticalNormalizedPosition when a drag or a setter moves the content.
    UiEvent<float> onValueChanged;

    RectTransform* content() const { return content_.get(); }
    void setContent(RectTransform* content);
    // The clipping area; the scroll view's own rect when unset.
    RectTransform* viewport() const;
    void setViewport(RectTransform* viewport);

    // 1 at the top, 0 at the bottom (1 as well when nothing can scroll).
    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float t);
    // Moves the content up by this many canvas units (clamped).
    void scrollBy(float canvasUnits);
    // Brings the content back into its limits (after the content changed size).
    void clampContent();
    bool isDragging() const { return dragging_; }

    // The viewport on screen, pixels.
    Rect clipRect() const;

    bool handlesPointer() const override { return isActiveAndEnabled(); }
    bool takesDragFromChildren() const override { return true; }
    void onPointerDown(const PointerEventData& e) override;
    void onDrag(const PointerEventData& e) override;
    void onPointerUp(const PointerEventData& e) override;
    void onDisable() override;

  private:
    // How far (canvas units) the content is scrolled below its top position, and the most it may be.
    void extent(float& scrolled, float& maxScroll) const;
    void moveContent(float dy);

    Ref<RectTransform> content_, viewport_;
    bool dragging_ = false;
};

}  // namespace eng
