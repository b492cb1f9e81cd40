#pragma once
// Shared set-up of the physics tests: an engine stepped one fixed step at a time and a Behaviour that
// records the contact callbacks it receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace physics_test {

using namespace eng;

// Records the name of the other collider's object for each callback.
struct ContactRecorder : Behaviour {
    std::vector<std::string> enters, exits, collisions;
    Collision2D lastCollision;
    void onTriggerEnter2D(Collider2D& other) override { enters.push_back(other.gameObject().name()); }
    void onTriggerExit2D(Collider2D& other) override { exits.push_back(other.gameObject().name()); }
    void onCollisionEnter2D(Collision2D& c) override {
        collisions.push_back(c.collider->gameObject().name());
        lastCollision = c;
    }
};

class PhysicsTest : public ::testing::Test {
  protected:
    // One frame of exactly one fixed step.
    void stepFixed(int steps = 1) {
        for (int i = 0; i < steps; ++i) engine.step(Time::kFixedDeltaTime);
    }

    GameObject* make(const char* name, Vec2 pos, Transform* parent = nullptr) {
        GameObject* go = GameObject::create(name, parent);
        go->transform().setPosition({pos.x, pos.y, 0});
        return go;
    }

    // A body with a box collider, built in one scope so the fields are set before it wakes.
    Rigidbody2D* boxBody(const char* name, Vec2 pos, Vec2 size, RigidbodyType2D type,
                         Transform* parent = nullptr) {
        BuildScope scope;
        GameObject* go = make(name, pos, parent);
        auto* rb = go->addComponent<Rigidbody2D>(type);
        go->addComponent<BoxCollider2D>(size);
        return rb;
    }

    // A static box with no Rigidbody2D (it gets a body of its own).
    BoxCollider2D* ground(Vec2 center = {0, -0.5f}, Vec2 size = {20, 1}) {
        GameObject* go = make("Ground", center);
        return go->addComponent<BoxCollider2D>(size);
    }

    Engine engine;
};

inline void expectNear(Vec2 a, Vec2 b, float tol, const char* what = "") {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
}

}  // namespace physics_test
