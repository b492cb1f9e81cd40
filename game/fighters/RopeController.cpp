/*
 * Answers an arrow's contact by pinning it, pushing the rope's body sideways and upward, and
 * playing a sound. Push and sound depend on pinArrow accepting the collider. resetLook undoes the
 * pose and motion that a push leaves behind, and onDisbleObj hands the same look parts to breakUp.
 */
#include "game/fighters/RopeController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/framework/SoundManager.h"

using namespace eng;

// An arrow at x = 3 on a rope at x = 1 gets a negative value, so the rope swings left.
float RopeController::pushX(float arrowX, float ropeX) {
    if (arrowX >= ropeX) return static_cast<float>(Random::rangeInclusiveShared(-2000, -1001));
    return static_cast<float>(Random::rangeInclusiveShared(1000, 1999));
}

void RopeController::resetLook() {
    showLook(impack, spr, pcollider);
    // A rope pushed last time it was shown hangs straight and still.
    transform().setLocalPosition({0, 0, 0});
    transform().setLocalRotationZ(0);
    if (Rigidbody2D* rb = rigBody.get()) {
        rb->setVelocity({});
        rb->setAngularVelocity(0);
    }
}

void RopeController::onTriggerEnter2D(Collider2D& other) {
    // Read before pinArrow, so the side is judged from where the arrow was at contact, whatever
    // pinning does to it.
    const float arrowX = other.gameObject().transform().position().x;
    if (!pinArrow(other)) return;
    if (Rigidbody2D* rb = rigBody.get()) rb->addForce({pushX(arrowX, transform().position().x), kPushUp});
    if (AudioSource* a = audioSource.get()) {
        a->setVolume(SoundManager::ins ? SoundManager::ins->volumeSound : 1.f);
        a->play();
    }
}

void RopeController::onDisbleObj() {
    breakUp(impack, spr, pcollider);
}
