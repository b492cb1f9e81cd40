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
    delayFunction(kRemoveTime, [this] {
        GameObject* root = rootObject();
        // An arrow pinned less than its fade ago would lose its return with the hidden obstacle.
        static thread_local std::vector<Arrow*> pinned;
        pinned.clear();
        root->getComponentsInChildren<Arrow>(pinned);
        for (Arrow* a : pinned) a->destroyArrowNow();
        root->setActive(false);
    });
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
