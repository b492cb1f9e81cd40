/*
 * Maps an animation event's function name to the method of that name; other names return false,
 * and moveDone does nothing without a hero.
 */
#include "game/fighters/AnimEvent.h"

#include "engine/core/GameObject.h"
#include "game/fighters/Hero.h"

void AnimEvent::moveDone() {
    if (hero) hero->moveDone();
}

void AnimEvent::disableObj() {
    gameObject().setActive(false);
}

bool AnimEvent::onAnimationEvent(const eng::AnimationEvent& event) {
    if (event.function == "moveDone") {
        moveDone();
        return true;
    }
    if (event.function == "disableObj") {
        disableObj();
        return true;
    }
    return false;
}
