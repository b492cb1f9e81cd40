#pragma once
#include <array>

#include "engine/core/Math.h"

namespace eng {

class Collider2D;
class Rigidbody2D;
class GameObject;

struct ContactPoint2D {
    Vec2 point;
    Vec2 normal;  // from the incoming collider towards the receiving one
    float separation = 0;
};

// What onCollisionEnter2D receives. `collider` and `rigidbody` are the incoming side, `otherCollider`
// and `otherRigidbody` the receiving one; all stay valid for the callback (destruction is deferred).
struct Collision2D {
    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* rigidbody = nullptr;  // null when the incoming collider has a static body of its own
    Rigidbody2D* otherRigidbody = nullptr;
    // Velocity of the incoming body relative to the receiving one at the first contact point, as it
    // was before the collision was resolved.
    Vec2 relativeVelocity;
    int contactCount = 0;
    std::array<ContactPoint2D, 2> contacts{};

    GameObject& gameObject() const;  // the incoming collider's object
};

}  // namespace eng
