/*
 * Resolves a collision to the incoming collider's object; `collider` must be set.
 */
#include "engine/physics/Collision2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

namespace eng {

GameObject& Collision2D::gameObject() const {
    return collider->gameObject();
}

}  // namespace eng
