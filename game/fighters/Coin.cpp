#include "game/fighters/Coin.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/match/GameManager.h"

using namespace eng;

void Coin::onFire() {
    isMove = false;
    restPlanned_ = false;
    thrownAt_ = Time::time();
    if (Collider2D* c = collider2d.get()) c->setEnabled(true);
    Rigidbody2D* rb = rigidbody2d.get();
    if (!rb) return;
    rb->setBodyType(RigidbodyType2D::Dynamic);
    rb->setVelocity({});
    rb->setAngularVelocity(0);
    // Always towards the middle of the stairs, so coins land on the steps.
    const float x = transform().position().x < 0
                        ? static_cast<float>(Random::rangeInclusiveShared(50, 199))
                        : static_cast<float>(Random::rangeInclusiveShared(-200, -51));
    rb->addForce({x, static_cast<float>(Random::rangeInclusiveShared(100, 299))});
}

void Coin::onCollisionEnter2D(Collision2D&) {
    // Later bounces would plan the same change again; the first touch decides when it flies.
    if (restPlanned_ || isMove) return;
    restPlanned_ = true;
    delayFunction(kRestTime, [this] {
        isMove = true;
        if (Collider2D* c = collider2d.get()) c->setEnabled(false);
        if (Rigidbody2D* rb = rigidbody2d.get()) rb->setBodyType(RigidbodyType2D::Static);
    });
}

void Coin::update() {
    if (!isMove) {
        // A coin that lands touches something within a second or two; one that has touched nothing for
        // this long was thrown clear of the staircase and falls for ever: back to the pool, uncounted
        // (as any coin that touches nothing), instead of being simulated on and on.
        if (!restPlanned_ && Time::time() - thrownAt_ > kLostAfter) gameObject().setActive(false);
        return;
    }
    GameManager* match = gameManager.get();
    GameObject* target = match ? match->targetCoinPosition.get() : nullptr;
    if (!target) {
        // Without a counter to fly to the coin still counts, where it is.
        if (!match) QC_LOG_WARN("Coin: thrown without a match; it goes back to the pool uncounted");
        isMove = false;
        if (match) match->addCoin(1);
        gameObject().setActive(false);
        return;
    }
    const Vec3 at = transform().position(), to = target->transform().position();
    const float dx = to.x - at.x, dy = to.y - at.y;
    const float dist = std::sqrt(dx * dx + dy * dy);
    const float step = speed * Time::deltaTime();
    if (dist <= step) {
        transform().setPosition({to.x, to.y, at.z});
    } else {
        transform().setPosition({at.x + dx / dist * step, at.y + dy / dist * step, at.z});
    }
    if (dist - step < kArriveDistance) {
        transform().setPosition({to.x, to.y, at.z});
        isMove = false;
        match->addCoin(1);
        // The match saved its count when it ended: a coin landing later would live only until the
        // scene is next loaded.
        if (!GameManager::is_gameStart) match->saveData();
        gameObject().setActive(false);
    }
}

void Coin::onDisable() {
    isMove = false;
    restPlanned_ = false;
}
