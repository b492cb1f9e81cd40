/*
 * Answers an arrow's contact by pinning it, turning the plank's body and playing a sound. Torque
 * and sound depend on pinArrow accepting the collider; the sign of the torque comes from the
 * quadrant the arrow struck. resetLook clears the pose and motion left by earlier hits.
 */
#include "game/fighters/WoodController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/framework/SoundManager.h"

using namespace eng;

float WoodController::spinTorque(Vec2 arrow, Vec2 plank) {
    // Both tests are strict, so a level arrow counts as right or above. With the plank at (2, 2),
    // an arrow at (1, 1) gives a positive torque, (1, 3) a negative one, (3, 1) a negative one and
    // (2, 2) a positive one.
    const bool left = arrow.x < plank.x, below = arrow.y < plank.y;
    if (left && below) return static_cast<float>(Random::range(kTorqueMin, kTorqueMax));
    if (left) return -static_cast<float>(Random::range(kTorqueMin, kTorqueMax));
    // This case passes floats to Random::range where the other three pass ints, so its size need
    // not be a whole number.
    if (below) return -Random::range(static_cast<float>(kTorqueMin), static_cast<float>(kTorqueMax));
    return static_cast<float>(Random::range(kTorqueMin, kTorqueMax));
}

void WoodController::resetLook() {
    showLook(impack, spr, pcollider);
    // A plank spun last time it was shown starts level and still.
    transform().setLocalPosition({0, 0, 0});
    transform().setLocalRotationZ(0);
    if (Rigidbody2D* rb = rigBody.get()) {
        rb->setVelocity({});
        rb->setAngularVelocity(0);
    }
}

void WoodController::onTriggerEnter2D(Collider2D& other) {
    // Taken before pinArrow, so the quadrant reflects the moment of contact even if pinning moves
    // the arrow.
    const Vec3 at = other.gameObject().transform().position();
    if (!pinArrow(other)) return;
    const Vec3 self = transform().position();
    if (Rigidbody2D* rb = rigBody.get()) rb->addTorque(spinTorque({at.x, at.y}, {self.x, self.y}));
    if (AudioSource* a = audioSource.get()) {
        a->setVolume(SoundManager::ins ? SoundManager::ins->volumeSound : 1.f);
        a->play();
    }
}

void WoodController::onDisbleObj() {
    breakUp(impack, spr, pcollider);
}
