/*
 * Applies a panel's alpha, interaction and raycast settings to the objects below it. The static
 * queries walk up from an object on every call and cache nothing, whereas selectables are told to
 * refresh their look when a lock changes.
 */
#include "engine/ui/CanvasGroup.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Selectable.h"

namespace eng {

void CanvasGroup::setAlpha(float a) {
    if (!(a >= 0)) a = 0;  // NaN too
    alpha_ = std::min(a, 1.f);
}

void CanvasGroup::setInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    refreshSelectables();
}

void CanvasGroup::onEnable() {
    // An interactable group locks nothing, so enabling or disabling it leaves the selectables'
    // look as it was.
    if (!interactable_) refreshSelectables();
}

void CanvasGroup::onDisable() {
    if (!interactable_) refreshSelectables();
}

void CanvasGroup::refreshSelectables() {
    // Rare (a panel locks or unlocks), so a local list is fine.
    std::vector<Selectable*> found;
    gameObject().getComponentsInChildren<Selectable>(found, true);
    for (Selectable* s : found) s->refreshLook();
}

namespace {
template <class F>
void forEachGroup(const GameObject& go, F&& f) {
    // Starts at the object itself. A disabled group is skipped together with its
    // ignoreParentGroups flag, while an active group with that flag is still applied before the
    // walk ends.
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        auto* g = t->gameObject().getComponent<CanvasGroup>();
        if (!g || !g->isActiveAndEnabled()) continue;
        f(*g);
        if (g->ignoreParentGroups()) return;
    }
}
}  // namespace

float CanvasGroup::groupAlpha(const GameObject& go) {
    float a = 1;
    forEachGroup(go, [&](const CanvasGroup& g) { a *= g.alpha(); });
    return a;
}

bool CanvasGroup::groupInteractable(const GameObject& go) {
    bool on = true;
    forEachGroup(go, [&](const CanvasGroup& g) { on = on && g.interactable(); });
    return on;
}

bool CanvasGroup::groupBlocksRaycasts(const GameObject& go) {
    bool on = true;
    forEachGroup(go, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts(); });
    return on;
}

}  // namespace eng
