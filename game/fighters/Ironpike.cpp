#include "game/fighters/Ironpike.h"

#include "engine/core/GameObject.h"

void Ironpike::init() {
    Enemy::init();
    theFirst = true;
    // Stored mid-shield (the hero fell, the match replayed), the planned lowering was dropped with
    // the object: a new life starts unshielded.
    lowerShield();
}

void Ironpike::hit(int dame_, BodyParts bodyParts, Arrow& arrow) {
    Enemy::hit(dame_, bodyParts, arrow);
    if (!shieldDue(theFirst)) return;
    if (protect) protect->setActive(true);
    theFirst = false;
    protectCall_ = delayFunction(kShieldTime, [this] { disableProtect(); });
}

void Ironpike::die() {
    Enemy::die();
    lowerShield();
}

void Ironpike::lowerShield() {
    if (protectCall_) stopCoroutine(protectCall_);
    protectCall_ = {};
    disableProtect();
}

void Ironpike::disableProtect() {
    if (protect) protect->setActive(false);
}
