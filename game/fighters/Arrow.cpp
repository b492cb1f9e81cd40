/*
 * Carries an arrow from the bow to its return to the pool. onSetup() clears the last use, fire()
 * frees the body and pushes it, and update() turns it along its flight until it is deflected,
 * pinned or out of bounds. isFire marks the flight, and both disableFromProtect() and pinInto()
 * clear it first, so one arrow strikes once. knockedAway_ then keeps update() watching a deflected
 * arrow until it can be returned.
 */
#include "game/fighters/Arrow.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fighters/ObjectPooling.h"
#include "game/fighters/ShawController.h"
#include "game/framework/SoundManager.h"

using namespace eng;

namespace {
constexpr float kRadToDeg = 57.29577951308232f;
void show(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->setActive(on);
}
}  // namespace

// Ids 0 to 21 each have a case, so default sees just higher ids, which share slot 6, and negative
// ones, which fall back to 0. The result stays within 0..7, as getEffect() needs to index
// trailEff.
int Arrow::trailIndex(int bowId) {
    switch (bowId) {
        case 0:
        case 13:
            return 0;
        case 11:
        case 18:
            return 1;
        case 2:
        case 3:
        case 15:
        case 21:
            return 2;
        case 1:
        case 5:
        case 20:
            return 3;
        case 8:
        case 16:
        case 17:
        case 19:
            return 4;
        case 4:
        case 7:
        case 9:
        case 12:
        case 14:
            return 5;
        case 6:
        case 10:
            return 7;
        default:
            return bowId > 21 ? 6 : 0;
    }
}

GameObject* Arrow::getEffect(int bowId) {
    return trailEff[static_cast<size_t>(trailIndex(bowId))].get();
}

// Undoes what an earlier flight left on a pooled arrow, such as the simulation that pinInto()
// switched off. The collider stays off until fire(), which also uses the id kept here to choose
// the trail.
void Arrow::onSetup(int bowId) {
    id = bowId;
    if (Collider2D* c = cir2d.get()) c->setEnabled(false);
    if (Rigidbody2D* rb = rigid.get()) {
        rb->setBodyType(RigidbodyType2D::Static);
        rb->setSimulated(true);
        rb->setVelocity({});
        rb->setAngularVelocity(0);
    }
    if (SpriteRenderer* s = spr.get()) s->setSortingOrder(kOrderFlying);
    isFire = false;
    knockedAway_ = false;
    stuck_ = false;
    show(trailObj, false);
    show(fireEff, false);
    if (Animator* a = anim.get()) a->play("arrowIdle");
}

void Arrow::fire(float force, bool isHero) {
    fromHero = isHero;
    fromBy = isHero ? ArrowFromBy::Hero : ArrowFromBy::Enemies;
    isFire = true;
    if (Collider2D* c = cir2d.get()) c->setEnabled(true);

    hideTrail();
    trailObj = getEffect(id);
    if (GameObject* t = trailObj.get()) {
        trailLine_ = t->getComponent<LineRenderer>();
        t->setActive(true);
    }

    // The push follows the line from the arrow's origin to its tip and grows with that distance: a
    // tip 0.5 away with force 2 gives 0.5 * 700 * 2 = 700. Without arrowHead it is zero.
    Vec2 d{};
    if (GameObject* head = arrowHead.get()) {
        Vec3 tip = head->transform().position(), at = transform().position();
        d = {tip.x - at.x, tip.y - at.y};
    }
    Rigidbody2D* rb = rigid.get();
    // Must come before addForce(), since a static body does not respond to forces.
    if (rb) rb->setBodyType(RigidbodyType2D::Dynamic);
    transform().setParent(nullptr, true);
    // Read after unparenting, when the local scale is also the world scale. A mirrored arrow
    // points along its negative x axis: flying left, atan2 gives 180 and sub brings it to 360,
    // which is no turn.
    sub = transform().localScale().x > 0 ? 0 : 180;
    if (rb) rb->addForce(d * (kForceFactor * force));
    resetTrail();

    if (AudioSource* a = audioSource.get()) {
        a->setVolume(SoundManager::ins ? SoundManager::ins->volumeSound : 1.f);
        a->play();
    }
}

void Arrow::destroyArrow() {
    if (Animator* a = anim.get()) a->play("arrowFade");
    delayFunction(kFadeTime, [this] { destroyArrowNow(); });
}

void Arrow::destroyArrowNow() {
    if (ObjectPooling* pool = ObjectPooling::ins.get()) {
        pool->resetArrow(this);
    } else {
        gameObject().setActive(false);
    }
}

void Arrow::disableFromProtect() {
    isFire = false;
    knockedAway_ = true;
    if (Collider2D* c = cir2d.get()) c->setEnabled(false);
    hideTrail();
    Rigidbody2D* rb = rigid.get();
    if (!rb) return;
    // Throws the arrow back the way it came and upwards. One flying left, or with no sideways
    // speed, is pushed right; the other case mirrors both push and spin.
    if (rb->velocity().x <= 0) {
        rb->addForce({static_cast<float>(Random::rangeInclusiveShared(610, 699)),
                      static_cast<float>(Random::rangeInclusiveShared(250, 349))});
        rb->addTorque(static_cast<float>(Random::rangeInclusiveShared(-200, -121)));
    } else {
        rb->addForce({static_cast<float>(Random::rangeInclusiveShared(-700, -611)),
                      static_cast<float>(Random::rangeInclusiveShared(250, 349))});
        rb->addTorque(static_cast<float>(Random::rangeInclusiveShared(120, 199)));
    }
}

bool Arrow::pinInto(Transform& part) {
    if (!isFire) return false;
    isFire = false;
    stuck_ = true;
    if (Collider2D* c = cir2d.get()) c->setEnabled(false);
    hideTrail();
    if (SpriteRenderer* s = spr.get()) s->setSortingOrder(kOrderStuck);
    // A swept entry knows where the arrow touched the zone; the step may have carried it further.
    const SweptEntry& entry = Physics2D::currentEntry();
    if (entry.swept && entry.body.get() == rigid.get()) {
        Vec3 p = transform().position();
        transform().setPosition({entry.bodyPosition.x, entry.bodyPosition.y, p.z});
        transform().setRotationZ(entry.bodyRotation);
    }
    if (Rigidbody2D* rb = rigid.get()) {
        rb->setBodyType(RigidbodyType2D::Static);
        rb->setSimulated(false);
    }
    // Keeping the world pose leaves the arrow where it struck; as a child it then moves with the
    // part while fading.
    transform().setParent(&part, true);
    destroyArrow();
    return true;
}

Vec2 Arrow::tipPosition() const {
    Vec3 p = arrowHead ? arrowHead->transform().position() : transform().position();
    return {p.x, p.y};
}

void Arrow::update() {
    Rigidbody2D* rb = rigid.get();
    // Nocked and pinned arrows stop here, being static or not simulated.
    if (!rb || !rb->isDynamic() || !rb->simulated()) return;
    Vec2 v = rb->velocity();
    Vec3 p = transform().position();
    if (isFire) {
        // At zero speed atan2 would give 0 and snap the arrow level, so its angle is kept.
        if (v.x != 0 || v.y != 0) {
            rb->moveRotation(std::atan2(v.y, v.x) * kRadToDeg + static_cast<float>(sub));
            if (p.y < kBoundBottom || p.y < floorY || p.x < -kBoundX || p.x > kBoundX) {
                destroyArrowNow();
                return;
            }
        }
        pushTrailPoint();
    } else if (knockedAway_ &&
               (p.y < kBoundBottom || p.y < floorY || p.x < -2 * kBoundX || p.x > 2 * kBoundX)) {
        // A knocked-away arrow falls freely; once out of sight it goes back to the pool. (Nocked
        // arrows falling with a ragdoll's bow still belong to their fighter.)
        knockedAway_ = false;
        destroyArrowNow();
    }
}

void Arrow::onTriggerEnter2D(Collider2D& other) {
    if (!isFire) return;
    GameObject& go = other.gameObject();
    // The opponent's shield stops an arrow and its own side's lets it through; a saw stops arrows
    // from both.
    if ((fromHero && go.compareTag(kTagEnemyProtect)) || (!fromHero && go.compareTag(kTagProtect))) {
        disableFromProtect();
    } else if (go.compareTag(kTagShaw)) {
        if (ShawController* saw = go.getComponent<ShawController>()) saw->playAudio();
        disableFromProtect();
    }
}

void Arrow::onDisable() {
    hideTrail();
}

void Arrow::hideTrail() {
    show(trailObj, false);
}

// Gathers the points on the arrow, or the line would first stretch from where its last flight
// ended.
void Arrow::resetTrail() {
    LineRenderer* line = trailLine_.get();
    if (!line) return;
    if (line->positionCount() != kTrailPoints) line->setPositionCount(kTrailPoints);
    Vec2 tail = {transform().position().x, transform().position().y};
    for (int i = 0; i < kTrailPoints; ++i) line->setPosition(i, {tail.x, tail.y, 0});
}

void Arrow::pushTrailPoint() {
    LineRenderer* line = trailLine_.get();
    if (!line || !trailObj || !trailObj->activeSelf()) return;
    // Runs from the oldest point down, so each value is copied before it is overwritten.
    for (int i = kTrailPoints - 1; i > 0; --i) line->setPosition(i, line->getPosition(i - 1));
    Vec3 p = transform().position();
    line->setPosition(0, {p.x, p.y, 0});
}
