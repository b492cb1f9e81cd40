#pragma once
// The 2D physics world: Box2D behind the engine's components. Once per fixed step, bodies whose
// transform (or an ancestor's) was written take that pose, the world steps, moving bodies write their
// pose back, bullet bodies are swept over the step for the triggers they crossed, and the contacts
// collected are delivered to the Behaviours after it, so no handler ever runs while Box2D is locked.
// An enter whose colliders a handler of an earlier event took out of play (disabled, deactivated,
// destroyed) is not delivered; exits always are, a destroyed collider's at its destruction.
#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {

class Collider2D;
class Rigidbody2D;
class HingeJoint2D;

// A hit of a ray or shape cast. The collider is valid until the end of the frame (destruction is
// deferred), so use it at once or keep a Ref.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;          // where the cast first touches the shape
    Vec2 normal;         // surface normal there, pointing back at the caster
    float fraction = 0;  // of the cast length, 0 at the origin
    float distance = 0;  // fraction × cast length, in world units
    explicit operator bool() const { return collider != nullptr; }
};

// How a moving body entered a trigger, for the enter being delivered. A bullet body is swept inside
// the physics step: a zone it crossed during the step is reported in that step, in entry order, with
// the pose the body had when its collider first touched the zone (Box2D alone reports it a step late
// or, for a zone thinner than a step, never). Handlers that pin the mover put it at bodyPosition.
// Circle colliders are swept whole, others by their centre; a bullet's solid-solid hits stay Box2D's.
struct SweptEntry {
    bool swept = false;      // false for enters Box2D found by overlap
    Ref<Rigidbody2D> body;   // the swept body
    Vec2 point;              // where its collider first touched the other shape
    Vec2 bodyPosition;       // the body's origin at that moment
    float bodyRotation = 0;  // degrees
    float fraction = 0;      // of the step, 0 at its start
};

struct PhysicsStepStats {
    double lastStepMicros = 0;   // time inside b2World::Step in the last fixed step
    double totalStepMicros = 0;  // summed over every step
    long steps = 0;
};

class Physics2D final : public EngineSystem,
                        private b2ContactListener,
                        private b2ContactFilter,
                        private b2DestructionListener {
  public:
    static constexpr int kLayerCount = 32;
    static constexpr uint32_t kAllLayers = 0xffffffffu;
    static constexpr float kDefaultCastDistance = 1e5f;  // "unbounded": longer than any level
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    Physics2D();
    ~Physics2D() override;

    // The running world (created on first use).
    static Physics2D& instance();

    void fixedStep(float dt) override;
    void onSceneUnloading() override;

    // Pushes written transforms to their bodies now; the fixed step does this itself, so only a
    // query that must see this frame's moves needs it.
    static void syncTransforms();

    static Vec2 gravity();
    static void setGravity(Vec2 g);

    // Layer collision table; symmetric. Layers come from GameObject::layer() (0..31).
    static void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool getIgnoreLayerCollision(int layerA, int layerB);
    static uint32_t collisionMask(int layer);

    // Queries. Shapes that already contain the start of a cast are not reported: a cast reports what
    // its path enters. Results are ordered by distance; the *All forms clear `out` and return the count.
    static RaycastHit2D raycast(Vec2 origin, Vec2 direction, float distance = kDefaultCastDistance,
                                uint32_t layerMask = kAllLayers, bool includeSensors = true);
    static int raycastAll(Vec2 origin, Vec2 direction, float distance, std::vector<RaycastHit2D>& out,
                          uint32_t layerMask = kAllLayers, bool includeSensors = true);
    // A circle of `radius` swept from origin along direction for distance; exact against circles and
    // boxes (a box's true edges: Box2D's polygon skin is left out), a ray for radius 0. Bullet bodies
    // are swept by the step itself (see SweptEntry); this is for the game's own probes.
    static RaycastHit2D circleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                   uint32_t layerMask = kAllLayers, bool includeSensors = true);
    static int circleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                             std::vector<RaycastHit2D>& out, uint32_t layerMask = kAllLayers,
                             bool includeSensors = true);
    static Collider2D* overlapPoint(Vec2 point, uint32_t layerMask = kAllLayers, bool includeSensors = true);
    static Collider2D* overlapCircle(Vec2 center, float radius, uint32_t layerMask = kAllLayers,
                                     bool includeSensors = true);
    static int overlapCircleAll(Vec2 center, float radius, std::vector<Collider2D*>& out,
                                uint32_t layerMask = kAllLayers, bool includeSensors = true);
    static Collider2D* overlapBox(Vec2 center, Vec2 size, float angleDegrees, uint32_t layerMask = kAllLayers,
                                  bool includeSensors = true);
    static int overlapBoxAll(Vec2 center, Vec2 size, float angleDegrees, std::vector<Collider2D*>& out,
                             uint32_t layerMask = kAllLayers, bool includeSensors = true);

    // The enter being delivered (inside onTriggerEnter2D); an unswept entry otherwise.
    static const SweptEntry& currentEntry();

    const PhysicsStepStats& stepStats() const { return stats_; }
    b2World& world() { return world_; }
    size_t bodyCount() const { return bodies_.size(); }
    size_t colliderCount() const { return colliders_.size(); }

  private:
    friend class Rigidbody2D;
    friend class Collider2D;
    friend class HingeJoint2D;

    enum class EventKind : uint8_t { TriggerEnter, TriggerExit, CollisionEnter };
    struct ContactEvent {
        EventKind kind;
        Ref<Collider2D> a, b;
        int pointCount = 0;
        std::array<Vec2, 2> points{};
        std::array<float, 2> separations{};
        Vec2 normal;                // from a to b
        Vec2 velocityA, velocityB;  // at the first contact point, before the solver ran
        SweptEntry entry;           // trigger enters found by the sweep
    };
    // A sweep's enter that Box2D has not seen: its own begin for the pair (a step later) is the same
    // entry and is dropped; a pair Box2D never begins (the mover passed through, or stopped) gets its
    // exit after the next step.
    struct PendingSweep {
        b2Fixture* mover;
        b2Fixture* other;
        Ref<Collider2D> a, b;
        long step;
        bool announced = false;  // its enter was delivered; only then is an exit owed
    };
    struct SweepHit {
        float t;
        b2Fixture* other;
        Vec2 normal;
    };

    // Registration (components call these from their hooks).
    void addBody(Rigidbody2D& rb);
    void removeBody(Rigidbody2D& rb);
    void addCollider(Collider2D& c);
    void removeCollider(Collider2D& c);
    void addJoint(HingeJoint2D& j);
    void removeJoint(HingeJoint2D& j);
    // Registries are unordered lists; each member knows its slot, so removal swaps in the last.
    template <class T>
    static void enlist(std::vector<T*>& list, T& item);
    template <class T>
    static void delist(std::vector<T*>& list, T& item);
    b2Body* groundBody();
    void refilterLayers(int layerA, int layerB);

    void syncFromTransforms();
    void writeBack();
    void clearChangedFlags();
    void dispatchEvents();
    void deliver(Collider2D& self, Collider2D& other, const ContactEvent& e, bool selfIsA);
    void collectCandidates(const b2AABB& box);
    void sweepBullets();
    void sweepFixture(Rigidbody2D& rb, b2Fixture& f, const b2Transform& x0, const b2Transform& x1);
    void expireSweeps();
    bool mayTouch(b2Fixture& a, b2Fixture& b);
    // Collider2D calls these when its fixture goes: pending sweep entries end as exits, and a dying
    // collider's exits are delivered at once (after the flush nobody could read it).
    void forgetFixture(b2Fixture* f);
    void deliverExitsNow(Collider2D& c);
    void deliverEvent(const ContactEvent& e);

    // b2ContactListener / b2ContactFilter / b2DestructionListener: called by Box2D, possibly inside
    // the step, so they only record.
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* fixture) override;

    b2World world_;
    b2Body* ground_ = nullptr;  // anchor of hinges with no connected body
    std::array<uint32_t, kLayerCount> layerMasks_{};
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::vector<HingeJoint2D*> joints_;
    std::vector<ContactEvent> events_;
    std::vector<ContactEvent> dispatching_;
    static constexpr int kMaxWriteDepth = 63;  // deeper bodies share the last bucket
    std::vector<std::pair<int, Rigidbody2D*>> writeOrder_;
    std::vector<Rigidbody2D*> writeSorted_;
    std::vector<b2Fixture*> candidates_;  // query scratch
    std::vector<RaycastHit2D> castScratch_;
    std::vector<PendingSweep> pendingSweeps_;
    std::vector<SweepHit> sweepHits_;
    std::vector<ContactEvent> exitScratch_;
    const ContactEvent* delivering_ = nullptr;
    PhysicsStepStats stats_;
};

}  // namespace eng
