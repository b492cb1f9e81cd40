/*
 * Deactivates its own object, by direct call or on the animation event "DeActive", and returns
 * false for other events.
 */
#include "game/screens/HidePanel.h"

#include "engine/core/GameObject.h"

void HidePanel::DeActive() {
    gameObject().setActive(false);
}

bool HidePanel::onAnimationEvent(const eng::AnimationEvent& event) {
    if (event.function != "DeActive") return false;
    DeActive();
    return true;
}
