#pragma once
// A horizontal slider: pressing or dragging sets the value from the pointer's place along the rect
// (left = minimum); releasing reports onReleased once. The optional fill and handle follow the
// value through their anchors.
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class RectTransform;

class Slider final : public Selectable {
  public:
    UiEvent<float> onValueChanged;
    UiEvent<> onReleased;

    float value() const { return value_; }
    void setValue(float v);  // clamped; notifies when it changes
    void setValueWithoutNotify(float v);
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void setRange(float min, float max);
    float normalizedValue() const;
    void setNormalizedValue(float t);

    RectTransform* fillRect() const { return fill_.get(); }
    void setFillRect(RectTransform* r);
    RectTransform* handleRect() const { return handle_.get(); }
    void setHandleRect(RectTransform* r);

    void onPointerDown(const PointerEventData& e) override;
    void onDrag(const PointerEventData& e) override;
    void onPointerUp(const PointerEventData& e) override;

  private:
    void setFromScreen(Vec2 screen);
    void set(float v, bool notify);
    void updateVisuals();

    float value_ = 0, min_ = 0, max_ = 1;
    bool tracking_ = false;  // the gesture began interactable
    Ref<RectTransform> fill_, handle_;
};

}  // namespace eng
