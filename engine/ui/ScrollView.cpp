/*
 * Scrolls content vertically inside a viewport. Drags, scrollBy(), clampContent() and the
 * normalized setter all end in moveContent(), which measures with extent(), limits the step,
 * shifts the content's anchored position and reports the new value. dragging_ is raised by a press
 * and cleared by release or disabling.
 */
#include "engine/ui/ScrollView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void ScrollView::setContent(RectTransform* content) {
    content_ = content;
}

RectTransform* ScrollView::viewport() const {
    if (RectTransform* v = viewport_.get()) return v;
    return gameObject().getComponent<RectTransform>();
}

void ScrollView::setViewport(RectTransform* viewport) {
    viewport_ = viewport;
}

Rect ScrollView::clipRect() const {
    RectTransform* v = viewport();
    return v ? v->screenRect() : Rect{};
}

void ScrollView::extent(float& scrolled, float& maxScroll) const {
    scrolled = maxScroll = 0;
    RectTransform* c = content_.get();
    RectTransform* v = viewport();
    if (!c || !v) return;
    Canvas* canvas = c->canvas();
    float px = canvas ? canvas->scaleFactor() : 1.f;
    Rect cr = c->screenRect(), vr = v->screenRect();
    // Screen y grows upwards: with a scale factor of 2, a content top at 900 px and a viewport top
    // at 700 px mean 100 canvas units scrolled.
    scrolled = (cr.yMax() - vr.yMax()) / px;
    maxScroll = std::max(0.f, (cr.height - vr.height) / px);
}

void ScrollView::moveContent(float dy) {
    RectTransform* c = content_.get();
    if (!c) return;
    float scrolled, maxScroll;
    extent(scrolled, maxScroll);
    // Keeps only the allowed part of the step: at 90 of 100, a step of 30 moves 10. A step of 0 at
    // 120 gives -20, which is how clampContent() works.
    float move = std::clamp(scrolled + dy, 0.f, maxScroll) - scrolled;
    if (std::fabs(move) < 1e-4f) return;
    // Canvas units to the content's parent units (a scaled list moves by less).
    float parentUnitsPerCanvasUnit = 1;
    if (RectTransform* p = c->parentRect()) {
        Canvas* canvas = c->canvas();
        float px = canvas ? canvas->scaleFactor() : 1.f;
        // With 2 pixels per canvas unit and 4 per parent unit the factor is 0.5. A parent scaled
        // to almost nothing keeps the factor 1, which avoids dividing by zero.
        float pixelsPerParentUnit = p->screenMatrix().applyVector({0, 1}).length();
        if (pixelsPerParentUnit > 1e-6f) parentUnitsPerCanvasUnit = px / pixelsPerParentUnit;
    }
    Vec2 a = c->anchoredPosition();
    c->setAnchoredPosition({a.x, a.y + move * parentUnitsPerCanvasUnit});
    onValueChanged.invoke(verticalNormalizedPosition());
}

float ScrollView::verticalNormalizedPosition() const {
    float scrolled, maxScroll;
    extent(scrolled, maxScroll);
    return maxScroll > 0 ? mathf::clamp01(1 - scrolled / maxScroll) : 1.f;
}

void ScrollView::setVerticalNormalizedPosition(float t) {
    float scrolled, maxScroll;
    extent(scrolled, maxScroll);
    // At t 0.75 and a maximum of 400 the target is 100; the current scroll is taken off to get the
    // step.
    moveContent((1 - mathf::clamp01(t)) * maxScroll - scrolled);
}

void ScrollView::scrollBy(float canvasUnits) {
    moveContent(canvasUnits);
}
void ScrollView::clampContent() {
    moveContent(0);
}

void ScrollView::onPointerDown(const PointerEventData&) {
    dragging_ = true;
}

void ScrollView::onDrag(const PointerEventData& e) {
    if (!dragging_) return;
    RectTransform* c = content_.get();
    Canvas* canvas = c ? c->canvas() : nullptr;
    moveContent(e.delta.y / (canvas ? canvas->scaleFactor() : 1.f));
}

void ScrollView::onPointerUp(const PointerEventData&) {
    dragging_ = false;
}

void ScrollView::onDisable() {
    dragging_ = false;
}

}  // namespace eng
