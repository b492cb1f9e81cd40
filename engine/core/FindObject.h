#pragma once
// Lookups by component type over every live object (the loaded scene and the persistent ones), for
// the few places that find a single instance by its type.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace eng {

// A component of type T on an object active in the hierarchy (any object when includeInactive);
// nullptr when there is none. Which one, when there are several, is not specified.
template <class T>
T* findObjectOfType(bool includeInactive = false) {
    if (!Engine::exists()) return nullptr;
    T* found = nullptr;
    Engine::get().forEachObject([&](GameObject& go) {
        if (found || (!includeInactive && !go.activeInHierarchy())) return;
        found = go.getComponent<T>();
    });
    return found;
}

template <class T>
void findObjectsOfType(std::vector<T*>& out, bool includeInactive = false) {
    if (!Engine::exists()) return;
    Engine::get().forEachObject([&](GameObject& go) {
        if (includeInactive || go.activeInHierarchy()) go.getComponents<T>(out);
    });
}

}  // namespace eng
