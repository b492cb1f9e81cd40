#pragma once
// A Box2D body on a GameObject. The body takes the object's world pose when it is created and
// whenever the transform (or an ancestor's) is written; a moving body writes its pose back after each
// step. Box2D has no scale: the body frame is the object's world position and rotation.
#include <cstddef>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

class b2Body;

namespace eng {

class Physics2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
// Force acts over the next fixed step (an impulse of f × 0.02); Impulse changes the velocity at once.
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Behaviour {
  public:
    Rigidbody2D() = default;
    explicit Rigidbody2D(RigidbodyType2D type) : type_(type) {}
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return type_; }
    void setBodyType(RigidbodyType2D type);
    bool isDynamic() const { return type_ == RigidbodyType2D::Dynamic; }

    // Out of the simulation: no contacts, no motion, the transform moves it freely.
    bool simulated() const { return simulated_; }
    void setSimulated(bool simulated);

    // The wanted mass; kept across type changes (Box2D resets it) and applied whenever the body is
    // dynamic. With useAutoMass the colliders' densities decide instead.
    float mass() const;
    void setMass(float mass);
    bool useAutoMass() const { return useAutoMass_; }
    void setUseAutoMass(bool autoMass);

    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    float drag() const { return linearDamping_; }
    void setDrag(float damping);
    float angularDrag() const { return angularDamping_; }
    void setAngularDrag(float damping);
    bool isBullet() const { return bullet_; }
    void setBullet(bool bullet);
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool freeze);

    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float angularVelocity() const;  // degrees per second, counter-clockwise
    void setAngularVelocity(float degreesPerSecond);

    void addForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void addTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    // Body pose as Box2D has it (the transform's pose until the next sync, when written).
    Vec2 position() const;
    float rotation() const;  // degrees
    // Position at the start of the last step: with position() it spans the path the body swept. A
    // teleport (a written transform, a return to the simulation) starts the path afresh.
    Vec2 previousPosition() const { return previousPosition_; }

    // Turns the body to `degrees` over the next fixed step by giving it the angular velocity for the
    // turn (and taking it back after), so the body is not teleported: its broad-phase entry, its path
    // for the swept test and its contacts carry on. This is how a flying arrow faces its flight:
    //     rigid->moveRotation(atan2(v.y, v.x) * kRad2Deg);   // each update, while it flies
    // Writing the transform's rotation instead re-places the body (a teleport) every frame. Box2D turns
    // a body at most a quarter turn a step, so a bigger turn takes more steps. On a static body, or
    // one out of the simulation, it sets the transform's rotation.
    void moveRotation(float degrees);

    bool isAwake() const;
    void wakeUp();

    b2Body* b2body() const { return body_; }

  protected:
    // A body coming back into play (out of a pool) starts at rest: velocities and forces left over
    // from its last life, or pushed while it was inactive, are dropped. setSimulated keeps them.
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    friend class Physics2D;
    friend class Collider2D;
    friend class HingeJoint2D;

    // Creates the body when it does not exist yet (a collider or joint may need it before this
    // component wakes). Returns nullptr once the component is being destroyed.
    b2Body* ensureBody();
    void destroyBody();
    void updateEnabled();
    // Takes the transform's world pose, keeping the body angle continuous (joint limits read it).
    void pullPose();
    void applyMass();
    void startTurn(float dt);
    void endTurn();

    b2Body* body_ = nullptr;
    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    bool simulated_ = true;
    bool useAutoMass_ = false;
    bool bullet_ = false;
    bool freezeRotation_ = false;
    float mass_ = 1;
    float gravityScale_ = 1;
    float linearDamping_ = 0;
    float angularDamping_ = 0.05f;
    Vec2 velocity_;  // kept while there is no body
    float angularVelocity_ = 0;
    Vec2 pendingForce_, pendingImpulse_;
    float pendingTorque_ = 0, pendingAngularImpulse_ = 0;
    Vec2 previousPosition_;
    float previousAngle_ = 0;   // radians, Box2D's
    bool turning_ = false;      // a turn is asked for the next step
    bool turnStarted_ = false;  // the step under way turns it
    float turnTarget_ = 0;      // degrees
    float turnKeptAngularVelocity_ = 0;
    bool wasEnabled_ = false;  // has been in play before: coming back is a reuse
    size_t registryIndex_ = 0;
};

}  // namespace eng
