/*
 * Keeps a value within a range and shows it through fill and handle. Changes from code and from
 * the pointer go through set(), which clamps, updates the visuals and then notifies if asked. A
 * press on an interactable slider starts tracking, drags follow it through setFromScreen(), and
 * release ends it.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void Slider::setValue(float v) {
    set(v, true);
}
void Slider::setValueWithoutNotify(float v) {
    set(v, false);
}

void Slider::setRange(float min, float max) {
    // std::clamp in set() requires a minimum that is not above the maximum.
    if (max < min) std::swap(min, max);
    min_ = min;
    max_ = max;
    set(value_, true);
}

float Slider::normalizedValue() const {
    return mathf::inverseLerp(min_, max_, value_);
}
void Slider::setNormalizedValue(float t) {
    setValue(mathf::lerp(min_, max_, t));
}

void Slider::setFillRect(RectTransform* r) {
    fill_ = r;
    updateVisuals();
}

void Slider::setHandleRect(RectTransform* r) {
    handle_ = r;
    updateVisuals();
}

void Slider::set(float v, bool notify) {
    // NaN differs from itself, and std::clamp would let it through.
    if (!(v == v)) v = min_;  // NaN
    v = std::clamp(v, min_, max_);
    if (v == value_) {
        // Needed even for an equal value: when setRange() turns 0 to 10 into 0 to 20, value 5
        // moves from 0.5 to 0.25.
        updateVisuals();
        return;
    }
    value_ = v;
    updateVisuals();
    if (notify) onValueChanged.invoke(value_);
}

void Slider::updateVisuals() {
    float t = normalizedValue();
    if (RectTransform* f = fill_.get()) f->setAnchorMax({t, f->anchorMax().y});
    if (RectTransform* h = handle_.get()) h->setAnchors({t, h->anchorMin().y}, {t, h->anchorMax().y});
}

void Slider::setFromScreen(Vec2 screen) {
    auto* rt = gameObject().getComponent<RectTransform>();
    if (!rt) return;
    Rect r = rt->rect();
    if (r.width <= 0) return;
    // Local x is measured from the pivot: with a left edge of -100 and a width of 200, x 50 gives
    // 0.75.
    float t = mathf::clamp01((rt->screenToLocal(screen).x - r.x) / r.width);
    set(mathf::lerp(min_, max_, t), true);
}

void Slider::onPointerDown(const PointerEventData& e) {
    Selectable::onPointerDown(e);
    // Decided once at the press, so a gesture begun while not interactable stays ignored even if
    // that changes midway.
    tracking_ = isInteractable();
    if (tracking_) setFromScreen(e.position);
}

void Slider::onDrag(const PointerEventData& e) {
    if (tracking_ && isInteractable()) setFromScreen(e.position);
}

void Slider::onPointerUp(const PointerEventData& e) {
    Selectable::onPointerUp(e);
    if (!tracking_) return;
    tracking_ = false;
    onReleased.invoke();
}

}  // namespace eng
