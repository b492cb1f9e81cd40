/*
 * Sends pointer clicks and direct calls through one active-and-interactable check before onClick.
 */
#include "engine/ui/Button.h"

namespace eng {

void Button::click() {
    if (isActiveAndEnabled() && isInteractable()) onClick.invoke();
}

void Button::onPointerClick(const PointerEventData&) {
    click();
}

}  // namespace eng
