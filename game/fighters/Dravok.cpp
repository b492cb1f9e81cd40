#include "game/fighters/Dravok.h"

#include "engine/core/GameObject.h"

void Dravok::init() {
    Enemy::init();
    theFirst = true;
    // Stored mid-shield (the hero fell, the match replayed), the planned lowering was dropped with
    // the object: a new life starts unshielded.
    lowerShield();
}

void Dravok::hit(int dame_, BodyParts bodyParts, Arrow& arrow) {
    Enemy::hit(dame_, bodyParts, arrow);
    if (!shieldDue(theFirst)) return;
    if (protect) protect->setActive(true);
    theFirst = false;
    protectCall_ = delayFunction(kShieldTime, [this] { disableProtect(); });
}

void Dravok::die() {
    Enemy::die();
    lowerShield();
}

void Dravok::lowerShield() {
    if (protectCall_) stopCoroutine(protectCall_);
    protectCall_ = {};
    disableProtect();
}

void Dravok::disableProtect() {
    if (protect) protect->setActive(false);
}

void Dravok::idle() {
    idleTripleShot();
}
