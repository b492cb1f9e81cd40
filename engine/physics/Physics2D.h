#pragma once
// The 2D physics world: Box2D behind the engine's components. Once per fixed step, bodies whose
// transform (or an ancestor's) was written take that pose, the world steps, moving bodies write their
// pose back, and the contacts collected during the step are delivered to the Behaviours after it, so
// no handler ever runs while Box2D is locked.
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
    // A circle of `radius` swept from origin along direction for distance. A body's previous to
    // current position (Rigidbody2D::previousPosition) is the swept test that catches a thin
    // sensor a fast body stepped over, which Box2D's own sensor contacts miss.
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
    PhysicsStepStats stats_;
};

}  // namespace eng
