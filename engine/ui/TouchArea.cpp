/*
 * Turns pointer calls into press, drag and release events, with pressed_ dropping moves and
 * releases that have no press before them.
 */
#include "engine/ui/TouchArea.h"

#include "engine/ui/RectTransform.h"

namespace eng {

TouchArea::TouchArea() {
    setColor(Color::clear());
}

void TouchArea::fillParent() {
    rectTransform().stretchToParent();
}

void TouchArea::onPointerDown(const PointerEventData& e) {
    pressed_ = true;
    onPress.invoke(e.position);
}

void TouchArea::onDrag(const PointerEventData& e) {
    if (pressed_) onDragged.invoke(e.position);
}

void TouchArea::onPointerUp(const PointerEventData& e) {
    if (!pressed_) return;
    pressed_ = false;
    onRelease.invoke(e.position);
}

void TouchArea::onDisable() {
    // Disabling in mid-gesture ends it silently: no onRelease follows.
    pressed_ = false;
}

}  // namespace eng
