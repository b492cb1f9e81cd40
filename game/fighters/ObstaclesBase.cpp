#include "game/fighters/ObstaclesBase.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fighters/Arrow.h"

using namespace eng;

void ObstaclesBase::showLook(const Ref<GameObject>& impack, const Ref<SpriteRenderer>& spr,
                             const Ref<Collider2D>& pcollider) {
    if (GameObject* e = impack.get()) e->setActive(false);
    if (SpriteRenderer* s = spr.get()) s->setEnabled(true);
    if (Collider2D* c = pcollider.get()) c->setEnabled(true);
}

void ObstaclesBase::breakUp(const Ref<GameObject>& impack, const Ref<SpriteRenderer>& spr,
                            const Ref<Collider2D>& pcollider) {
    if (GameObject* e = impack.get()) e->setActive(true);
    if (SpriteRenderer* s = spr.get()) s->setEnabled(false);
    if (Collider2D* c = pcollider.get()) c->setEnabled(false);
    removing_ = true;
    removalAt_ = rootObject()->transform().position();
    removal_ = delayFunction(kRemoveTime, [this] {
        removing_ = false;
        returnPinnedArrows();
        rootObject()->setActive(false);
    });
}

ObstaclesBase::ObstaclesBase() {
    pinned_.reserve(16);  // the room its template gives for pinned arrows
}

void ObstaclesBase::onEnable() {
    resetLook();
}

void ObstaclesBase::onDisable() {
    removing_ = false;
}

void ObstaclesBase::lateUpdate() {
    if (!removing_) return;
    // Moved while breaking up: the match has placed it for the round that follows, so it stays.
    const Vec3 at = rootObject()->transform().position();
    if (at.x == removalAt_.x && at.y == removalAt_.y) return;
    stopCoroutine(removal_);
    removing_ = false;
    returnPinnedArrows();
    // Shown afresh where it now stands, so a swinging part's body and hinge start from the new place.
    GameObject* root = rootObject();
    root->setActive(false);
    root->setActive(true);
}

void ObstaclesBase::returnPinnedArrows() {
    // An arrow pinned less than its fade ago would lose its return with the hidden obstacle, or be
    // carried to the obstacle's next place.
    pinned_.clear();
    rootObject()->getComponentsInChildren<Arrow>(pinned_, true);
    for (Arrow* a : pinned_) a->destroyArrowNow();
}

bool ObstaclesBase::pinArrow(Collider2D& other) {
    GameObject& go = other.gameObject();
    if (!go.compareTag(kTagArrow)) return false;
    Arrow* arrow = go.getComponent<Arrow>();
    return arrow && arrow->pinInto(transform());
}

GameObject* ObstaclesBase::rootObject() {
    Transform* parent = transform().parent();
    return parent ? &parent->gameObject() : &gameObject();
}
