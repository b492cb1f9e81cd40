#pragma once
#include <string>

#include "engine/core/Object.h"

namespace eng {

class GameObject;
class Transform;

// Something attached to a GameObject. Scripted components derive from Behaviour.
class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;
    bool compareTag(const std::string& tag) const;

    template <class T>
    T* getComponent() const;
    bool pendingDestroy() const { return pendingDestroy_; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Engine;
    GameObject* gameObject_ = nullptr;  // the owner; a component never outlives it
    bool pendingDestroy_ = false;
};

}  // namespace eng
