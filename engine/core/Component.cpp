/*
 * Forwards to the owning GameObject through gameObject_, which must be set before any of these
 * calls is made.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

namespace eng {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
bool Component::compareTag(const std::string& tag) const { return gameObject_->compareTag(tag); }

}  // namespace eng
