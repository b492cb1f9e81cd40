/*
 * Ties a scene object to the Engine that owns it: creation, destruction and component registration
 * are passed on, while flags and components stay here. Active and persistent states are worked out
 * by walking up the parents, with nothing cached. The engine refreshes a subtree only when its
 * effective activity flips.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

GameObject::GameObject(std::string name) : name_(std::move(name)) { transform_.gameObject_ = this; }

GameObject::~GameObject() {
    // Components go before the transform (member order); each may still read its object.
    components_.clear();
}

GameObject* GameObject::create(std::string name, Transform* parent) {
    return Engine::get().createObject(std::move(name), parent);
}

GameObject* GameObject::find(std::string_view name) {
    GameObject* found = nullptr;
    Engine::get().forEachObject([&](GameObject& go) {
        // The visit cannot stop early, so the found check keeps the first match.
        if (!found && go.name_ == name && go.activeInHierarchy()) found = &go;
    });
    return found;
}

void GameObject::destroy(GameObject* object) {
    if (object) Engine::get().queueDestroy(object);
}

void GameObject::destroy(Component* component) {
    if (!component) return;
    // The transform is a direct member, not an entry in components_, so it lives as long as its
    // object.
    if (component == &component->gameObject().transform()) {
        QC_LOG_ERROR("A transform cannot be destroyed on its own; destroy '{}' instead", component->name());
        return;
    }
    Engine::get().queueDestroy(component);
}

void GameObject::dontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (object->transform_.parent()) object->transform_.setParent(nullptr, true);
    object->persistent_ = true;
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

// Only the root's flag counts; a child's own flag is ignored.
bool GameObject::isPersistent() const {
    const Transform* t = &transform_;
    while (t->parent()) t = t->parent();
    return t->gameObject().persistent_;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    // Under an inactive parent this is false before and after, so only the flag changes and no
    // refresh runs.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    if (was != activeInHierarchy()) Engine::get().refreshSubtree(*this);
}

void GameObject::attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // Set only after the component's constructor has run, but before the engine sees it.
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    Engine::get().registerComponent(c);
}

void GameObject::onParentChanged(bool wasActiveInHierarchy) {
    if (wasActiveInHierarchy != activeInHierarchy()) Engine::get().refreshSubtree(*this);
}

}  // namespace eng
