/*
 * Runs the Box2D world in fixed steps and keeps it in agreement with the engine's transforms. A
 * step pulls poses written by scripts into the bodies, simulates, writes the results back to the
 * transforms and then calls the handlers. The contact callbacks record events in events_ instead
 * of calling handlers, because Box2D locks the world while it steps. Bullets are also swept
 * against sensors, and pendingSweeps_ ties each such early entry to the contact Box2D may begin a
 * step later, so that one crossing gives one enter and one exit. Queries gather fixtures by
 * bounding box into a shared scratch list and then test the real shapes.
 */
#include "engine/physics/Physics2D.h"

#include <box2d/b2_distance.h>
#include <algorithm>

#include <chrono>
#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace eng {
namespace {

// Both event lists get this capacity, because dispatchEvents swaps their buffers each round.
constexpr size_t kEventReserve = 512;
constexpr int kMaxDispatchRounds = 8;  // events raised by handlers; the rest waits for the next step

// The user data holds the collider's address. It is null for a fixture that has no collider, so
// callers test the result before using it.
Collider2D* colliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}
b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 fromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

// Layers index layerMasks_ and are used as shift counts, so an index from outside must pass here
// first.
bool validLayerIndex(int layer) {
    return layer >= 0 && layer < Physics2D::kLayerCount;
}

// A layer out of range counts as layer 0, which keeps the shift below defined. With a mask of
// 0b100 only colliders on layer 2 pass.
bool accepts(const Collider2D* c, const b2Fixture* f, uint32_t mask, bool includeSensors) {
    if (!c || (!includeSensors && f->IsSensor())) return false;
    int layer = c->gameObject().layer();
    if (!validLayerIndex(layer)) layer = 0;
    return ((mask >> layer) & 1u) != 0;
}

// The value ReportFixture returns steers Box2D: -1 ignores the fixture, and a fraction cuts the
// ray there. Since each accepted hit shortens the ray, the last one stored is the nearest.
struct ClosestRay final : b2RayCastCallback {
    uint32_t mask;
    bool sensors;
    float length;
    RaycastHit2D hit;
    ClosestRay(uint32_t m, bool s, float l) : mask(m), sensors(s), length(l) {}
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
        Collider2D* c = colliderOf(f);
        if (!accepts(c, f, mask, sensors)) return -1;  // skip, keep the ray whole
        hit = {c, fromB2(p), fromB2(n), fraction, fraction * length};
        return fraction;  // only nearer hits from here on
    }
};

// Returning 1 leaves the ray at full length, so farther fixtures are reported too. They arrive in
// the order of Box2D's tree, not by distance, which is why raycastAll sorts afterwards.
struct AllRay final : b2RayCastCallback {
    uint32_t mask;
    bool sensors;
    float length;
    std::vector<RaycastHit2D>& out;
    AllRay(uint32_t m, bool s, float l, std::vector<RaycastHit2D>& o)
        : mask(m), sensors(s), length(l), out(o) {}
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
        Collider2D* c = colliderOf(f);
        if (accepts(c, f, mask, sensors))
            out.push_back({c, fromB2(p), fromB2(n), fraction, fraction * length});
        return 1;
    }
};

// Copies the fixtures out of the query so that callers can loop over them after it has ended.
// Returning true keeps the query going.
struct Collect final : b2QueryCallback {
    std::vector<b2Fixture*>& out;
    explicit Collect(std::vector<b2Fixture*>& o) : out(o) {}
    bool ReportFixture(b2Fixture* f) override {
        out.push_back(f);
        return true;
    }
};

// Entry of a circle of radius r (0: a ray) moving from o along the unit direction d for len into a
// shape: t along d, and the outward normal at the touch. Circles and polygons are solved exactly
// (a polygon by its vertices, without the skin); a shape that already holds the start is not entered.
enum class Entry { Miss, Hit, Inside, Unsupported };

constexpr float dot(Vec2 a, Vec2 b) {
    return Vec2::dot(a, b);
}

// Solves |m + d*t| = radius for the smaller t, which needs d to be of unit length. For a circle at
// (5, 0) of radius 1 and a start at the origin heading (1, 0): b = -5, cc = 24, disc = 1, so t = 4
// and the normal is (-1, 0). t and normal are written only on a Hit.
Entry enterCircle(Vec2 c, float radius, Vec2 o, Vec2 d, float len, float& t, Vec2& normal) {
    Vec2 m = o - c;
    float b = dot(m, d);
    float cc = dot(m, m) - radius * radius;
    if (cc < 0) return Entry::Inside;
    float disc = b * b - cc;
    if (disc < 0 || b > 0) return Entry::Miss;  // off the path, or moving away
    float at = -b - std::sqrt(disc);
    // Rounding can put a start on the rim slightly behind itself; that is a touch at 0.
    if (at < 0) at = 0;
    if (at > len) return Entry::Miss;
    t = at;
    Vec2 n = m + d * at;
    float l = n.length();
    // At radius 0 the touch is the centre itself and n has no direction, so the normal faces back
    // along the path.
    normal = l > 0 ? n * (1.f / l) : -d;
    return Entry::Hit;
}

// Tests a moving circle against a still shape by growing the shape by r and moving a point
// instead. t and normal are set only when the result is Hit, so callers must check it before
// reading them.
Entry enterShape(const b2Shape& shape, const b2Transform& xf, Vec2 o, Vec2 d, float len, float r, float& t,
                 Vec2& normal) {
    if (shape.GetType() == b2Shape::e_circle) {
        const auto& circle = static_cast<const b2CircleShape&>(shape);
        return enterCircle(fromB2(b2Mul(xf, circle.m_p)), circle.m_radius + r, o, d, len, t, normal);
    }
    if (shape.GetType() != b2Shape::e_polygon) return Entry::Unsupported;
    const auto& poly = static_cast<const b2PolygonShape&>(shape);
    const int n = poly.m_count;
    Vec2 v[b2_maxPolygonVertices], nrm[b2_maxPolygonVertices];
    float separation = -std::numeric_limits<float>::max();
    for (int i = 0; i < n; ++i) {
        v[i] = fromB2(b2Mul(xf, poly.m_vertices[i]));
        // Normals take the rotation alone; the translation would spoil a direction.
        nrm[i] = fromB2(b2Mul(xf.q, poly.m_normals[i]));
    }
    // The greatest signed distance from the edge lines. The polygon is convex, so a value of zero
    // or less means the start is behind all of them, which is inside.
    for (int i = 0; i < n; ++i) separation = std::max(separation, dot(nrm[i], o - v[i]));
    if (separation <= 0) return Entry::Inside;
    if (r > 0) {
        // The start is outside the polygon but may still be within r of it. The nearest point of
        // each edge is found by clamping the projection to 0..1, and the floor under the divisor
        // guards against an edge of no length.
        for (int i = 0; i < n; ++i) {
            Vec2 a = v[i], e = v[(i + 1) % n] - a;
            float s = std::clamp(dot(o - a, e) / std::max(dot(e, e), 1e-12f), 0.f, 1.f);
            if (Vec2::distance(o, a + e * s) < r) return Entry::Inside;
        }
    }
    // The rounded polygon (the shape grown by r): its edges moved out by r, and a circle of r at each
    // corner. The path's first touch of any of them is where it enters.
    float best = std::numeric_limits<float>::max();
    for (int i = 0; i < n; ++i) {
        float denom = dot(nrm[i], d);
        if (denom >= 0) continue;  // leaving or parallel
        // Time at which the point reaches the edge line moved out by r. With a left edge at x = 4,
        // normal (-1, 0), r = 0.5 and a start at the origin heading (1, 0): denom is -1, the
        // distance is 4, and at = (0.5 - 4) / -1 = 3.5.
        float at = (r - dot(nrm[i], o - v[i])) / denom;
        if (at < 0 || at > len || at >= best) continue;
        Vec2 e = v[(i + 1) % n] - v[i];
        // The position along the edge, still multiplied by the edge's length squared, so it is
        // compared with dot(e, e) and no division is needed.
        float s = dot(o + d * at - v[i], e);
        if (s < 0 || s > dot(e, e)) continue;  // beyond the edge: a corner decides
        best = at;
        normal = nrm[i];
    }
    // With r at 0 the corner circles shrink to points that the edge tests already include.
    if (r > 0) {
        for (int i = 0; i < n; ++i) {
            float at;
            Vec2 cn;
            if (enterCircle(v[i], r, o, d, len, at, cn) == Entry::Hit && at < best) {
                best = at;
                normal = cn;
            }
        }
    }
    // best keeps its huge starting value when nothing was touched, so this also covers a path that
    // misses altogether.
    if (best > len) return Entry::Miss;
    t = best;
    return Entry::Hit;
}

// Hits at equal fractions come out in no fixed order, since std::sort is not stable.
void sortByDistance(std::vector<RaycastHit2D>& hits) {
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
}

}  // namespace

// All layers collide with one another at first. The reserves let ordinary steps and queries run
// without growing these lists.
Physics2D::Physics2D() : world_(b2Vec2(0.f, -9.81f)) {
    layerMasks_.fill(kAllLayers);
    world_.SetContactListener(this);
    world_.SetContactFilter(this);
    world_.SetDestructionListener(this);
    bodies_.reserve(256);
    colliders_.reserve(512);
    joints_.reserve(64);
    events_.reserve(kEventReserve);
    dispatching_.reserve(kEventReserve);
    writeOrder_.reserve(256);
    writeSorted_.reserve(256);
    candidates_.reserve(64);
    pendingSweeps_.reserve(64);
    sweepHits_.reserve(16);
    exitScratch_.reserve(16);
    castScratch_.reserve(32);
}

Physics2D::~Physics2D() {
    // Components are gone by now (the engine destroys objects before systems); the world frees the rest.
    world_.SetContactListener(nullptr);
    world_.SetDestructionListener(nullptr);
}

Physics2D& Physics2D::instance() {
    return Engine::get().system<Physics2D>();
}

// Drops what the old scene left undelivered, so that its contacts are not announced in the next
// one. The sweeps must go as well, since they hold raw fixture pointers.
void Physics2D::onSceneUnloading() {
    events_.clear();
    pendingSweeps_.clear();
}

// Gives a trigger handler the details of a swept entry. The reference points into the event being
// delivered, so a handler that needs it later must copy it; outside a delivery an empty entry is
// returned.
const SweptEntry& Physics2D::currentEntry() {
    static const SweptEntry none;
    Physics2D* p = Engine::exists() ? Engine::get().findSystem<Physics2D>() : nullptr;
    return p && p->delivering_ ? p->delivering_->entry : none;
}

Vec2 Physics2D::gravity() {
    return fromB2(instance().world_.GetGravity());
}
void Physics2D::setGravity(Vec2 g) {
    instance().world_.SetGravity(toB2(g));
}

// ---- the fixed step ----

void Physics2D::fixedStep(float dt) {
    // Must come before the step: it brings in the poses scripts wrote and records the previous
    // poses that sweepBullets measures from.
    syncFromTransforms();
    auto t0 = std::chrono::steady_clock::now();
    world_.Step(dt, kVelocityIterations, kPositionIterations);
    auto t1 = std::chrono::steady_clock::now();
    stats_.lastStepMicros = std::chrono::duration<double, std::micro>(t1 - t0).count();
    stats_.totalStepMicros += stats_.lastStepMicros;
    ++stats_.steps;
    // The order matters. The step has already removed the sweeps Box2D confirmed, so what is left
    // over from an earlier step has expired, and it must be gone before sweepBullets takes a
    // pending pair as already known.
    expireSweeps();
    sweepBullets();
    // Transforms are written and their changed flags cleared before any handler runs. Handlers
    // therefore see the poses of this step, and a pose a handler writes is still flagged when the
    // next step looks for it.
    writeBack();
    clearChangedFlags();
    dispatchEvents();
}

// For code that moved transforms and wants to query before the next step, because the queries
// below do not sync by themselves. Does nothing when the physics system is not there.
void Physics2D::syncTransforms() {
    if (Physics2D* p = Engine::get().findSystem<Physics2D>()) p->syncFromTransforms();
}

void Physics2D::syncFromTransforms() {
    // Index loops: a refresh may create a body (which registers) but never adds colliders.
    for (size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->refresh(false);
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody2D* rb = bodies_[i];
        b2Body* body = rb->body_;
        if (!body->IsEnabled()) continue;  // it takes its pose when it comes back
        if (rb->transform().hasChanged()) rb->pullPose();
        // Taken after the pull, so a teleport becomes the new starting point and is not swept as
        // if the body had flown there.
        rb->previousPosition_ = fromB2(body->GetPosition());
        rb->previousAngle_ = body->GetAngle();
        if (rb->turning_) rb->startTurn(Time::kFixedDeltaTime);
    }
    // Joints come after the bodies, because a rebuilt joint takes its anchors from the current
    // poses. The changed flag is tested first and spares unmoved joints the scale comparison.
    for (size_t i = 0; i < joints_.size(); ++i) {
        HingeJoint2D* j = joints_[i];
        if (j->joint_ && j->transform().hasChanged() && j->scaleChanged()) j->rebuild();
    }
}

void Physics2D::writeBack() {
    // Parents first, or a parent's write would carry an already-written child off its body: a
    // counting sort by depth in the hierarchy (linear, and it allocates nothing).
    std::array<uint32_t, kMaxWriteDepth + 1> perDepth{};
    writeOrder_.clear();
    for (Rigidbody2D* rb : bodies_) {
        b2Body* body = rb->body_;
        if (!body->IsEnabled() || body->GetType() == b2_staticBody) continue;
        int depth = 0;
        // Depth is capped, so bodies nested deeper than the limit share the last bucket and keep
        // the order they have in bodies_.
        for (const Transform* t = rb->transform().parent(); t && depth < kMaxWriteDepth; t = t->parent())
            ++depth;
        writeOrder_.emplace_back(depth, rb);
        ++perDepth[static_cast<size_t>(depth)];
    }
    uint32_t start = 0;
    // Turns the counts into starting slots: counts of 2, 3 and 1 become 0, 2 and 5.
    for (uint32_t& n : perDepth) start += std::exchange(n, start);
    writeSorted_.resize(writeOrder_.size());
    // Each placement moves its depth's slot on by one, so bodies of equal depth follow one another
    // without overwriting.
    for (const auto& [depth, rb] : writeOrder_) writeSorted_[perDepth[static_cast<size_t>(depth)]++] = rb;

    for (Rigidbody2D* rb : writeSorted_) {
        b2Body* body = rb->body_;
        // A sleeping body has not moved, unless a parent's write (just now) carried its transform off.
        if (!body->IsAwake() && !rb->transform().hasChanged()) continue;
        rb->transform().setWorldPoseFromPhysics(fromB2(body->GetPosition()), body->GetAngle() * kRad2Deg);
    }
}

void Physics2D::clearChangedFlags() {
    // Every body and collider transform now agrees with Box2D; children moved by a parent's write-back
    // must not read as written, or the next step would teleport them.
    for (Rigidbody2D* rb : bodies_) {
        if (rb->turnStarted_) rb->endTurn();
        // A disabled body was skipped by the sync, so its transform may hold a pose the body has
        // not taken; this loop leaves its flag alone.
        if (rb->body_->IsEnabled()) rb->transform().clearChanged();
    }
    for (Collider2D* c : colliders_) c->transform().clearChanged();
}

// ---- swept bullets ----

bool Physics2D::mayTouch(b2Fixture& a, b2Fixture& b) {
    // What Box2D's own pair filter would decide: filter bits, layers, and hinges between the bodies.
    const b2Filter& fa = a.GetFilterData();
    const b2Filter& fb = b.GetFilterData();
    // A shared non-zero group decides without looking at the bits: negative refuses the pair,
    // positive goes straight on to the layer test. Otherwise each side's mask must contain the
    // other's category.
    if (fa.groupIndex == fb.groupIndex && fa.groupIndex != 0) {
        if (fa.groupIndex < 0) return false;
    } else if ((fa.maskBits & fb.categoryBits) == 0 || (fb.maskBits & fa.categoryBits) == 0) {
        return false;
    }
    if (!ShouldCollide(&a, &b)) return false;
    for (const b2JointEdge* je = a.GetBody()->GetJointList(); je; je = je->next)
        if (je->other == b.GetBody() && !je->joint->GetCollideConnected()) return false;
    return true;
}

// Box2D's continuous collision ignores sensors, so a fast bullet could pass through a thin trigger
// between two steps unnoticed. This retraces the way from the pose before the step to the pose
// after it.
void Physics2D::sweepBullets() {
    for (Rigidbody2D* rb : bodies_) {
        if (!rb->bullet_) continue;
        b2Body* body = rb->body_;
        if (!body->IsEnabled() || body->GetType() != b2_dynamicBody) continue;
        b2Transform x0(toB2(rb->previousPosition_), b2Rot(rb->previousAngle_));
        const b2Transform& x1 = body->GetTransform();
        // A body that turned on the spot is not swept.
        if (x0.p == x1.p) continue;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) sweepFixture(*rb, *f, x0, x1);
    }
}

// Finds the sensors that one fixture crossed during this step and queues a TriggerEnter for each
// pair not already known. The other shapes are tested where they stand after the step.
void Physics2D::sweepFixture(Rigidbody2D& rb, b2Fixture& f, const b2Transform& x0, const b2Transform& x1) {
    Collider2D* self = colliderOf(&f);
    if (!self) return;
    // A circle is swept whole; another shape by its centre (a ray): give a bullet a circle tip.
    b2Vec2 local;
    float r = 0;
    if (f.GetShape()->GetType() == b2Shape::e_circle) {
        const auto& circle = static_cast<const b2CircleShape&>(*f.GetShape());
        local = circle.m_p;
        r = circle.m_radius;
    } else if (f.GetShape()->GetType() == b2Shape::e_polygon) {
        local = static_cast<const b2PolygonShape&>(*f.GetShape()).m_centroid;
    } else {
        return;
    }
    // The centre is carried by both poses, so an off-centre fixture's path includes what the
    // body's turn added, taken as a straight line between the two ends.
    Vec2 c0 = fromB2(b2Mul(x0, local)), c1 = fromB2(b2Mul(x1, local));
    Vec2 path = c1 - c0;
    float len = path.length();
    // Too short a path gives no reliable direction, and a length of zero would divide by zero
    // below.
    if (len < 1e-6f) return;
    Vec2 d = path * (1.f / len);
    // The box holds the whole swept circle, so nothing it could touch is missed when the
    // candidates are gathered.
    b2AABB box;
    box.lowerBound.Set(std::min(c0.x, c1.x) - r, std::min(c0.y, c1.y) - r);
    box.upperBound.Set(std::max(c0.x, c1.x) + r, std::max(c0.y, c1.y) + r);
    collectCandidates(box);
    sweepHits_.clear();
    for (b2Fixture* g : candidates_) {
        if (g->GetBody() == f.GetBody() || (!f.IsSensor() && !g->IsSensor()))
            continue;  // solids: Box2D's TOI
        if (!colliderOf(g) || !mayTouch(f, *g)) continue;
        float t = 0;
        Vec2 n;
        if (enterShape(*g->GetShape(), g->GetBody()->GetTransform(), c0, d, len, r, t, n) == Entry::Hit)
            sweepHits_.push_back({t, g, n});
    }
    if (sweepHits_.empty()) return;
    // Entries are queued in the order the mover met them, so a bullet crossing two zones announces
    // the nearer one first.
    std::sort(sweepHits_.begin(), sweepHits_.end(),
              [](const SweepHit& a, const SweepHit& b) { return a.t < b.t; });
    for (const SweepHit& h : sweepHits_) {
        // Box2D may already have begun the pair this step (its skin reaches further than the true shape).
        bool known = false;
        for (b2ContactEdge* ce = f.GetBody()->GetContactList(); ce && !known; ce = ce->next) {
            b2Contact* c = ce->contact;
            known = c->IsTouching() && ((c->GetFixtureA() == &f && c->GetFixtureB() == h.other) ||
                                        (c->GetFixtureA() == h.other && c->GetFixtureB() == &f));
        }
        // A sweep from this same step may already have reported the pair.
        for (const PendingSweep& p : pendingSweeps_) known = known || (p.mover == &f && p.other == h.other);
        if (known) continue;
        float frac = h.t / len;
        ContactEvent& e = events_.emplace_back();
        e.kind = EventKind::TriggerEnter;
        // The zone is side a and the mover side b. expireSweeps and forgetFixture copy both, so
        // the exit names them in the same order.
        e.a = colliderOf(h.other);
        e.b = self;
        e.entry.swept = true;
        e.entry.body = &rb;
        // h.t places the mover's centre, and going back along the normal by r gives the touching
        // point. With the centre at (3.5, 0), normal (-1, 0) and r = 0.5 that is (4, 0).
        e.entry.point = c0 + d * h.t - h.normal * r;
        e.entry.fraction = frac;
        e.entry.bodyPosition = fromB2(x0.p) + (fromB2(x1.p) - fromB2(x0.p)) * frac;
        float a0 = x0.q.GetAngle(), a1 = x1.q.GetAngle();
        // Both angles come from a rotation and wrap at half a turn, so the difference is brought
        // back to the short way round. From 170 to -170 degrees is -340, which becomes +20; at
        // fraction 0.5 the body has turned by 10.
        float turn = std::remainder(a1 - a0, 2 * kPi);
        e.entry.bodyRotation = (rb.previousAngle_ + turn * frac) * kRad2Deg;
        // Stamped with the current step and not yet announced. deliverEvent sets the flag once the
        // handlers are due to hear of the entry.
        pendingSweeps_.push_back({&f, h.other, e.a, e.b, stats_.steps, false});
    }
}

void Physics2D::expireSweeps() {
    // Entries of the step before this one that Box2D did not begin now: the mover is not in the zone.
    size_t w = 0;
    // Compacts the list in place: w is where the next kept entry goes, so the survivors keep their
    // order.
    for (size_t i = 0; i < pendingSweeps_.size(); ++i) {
        PendingSweep& p = pendingSweeps_[i];
        // fixedStep has already raised the counter. An entry stamped 7 therefore outlives the rest
        // of step 7 and is dropped during step 8, unless BeginContact removed it first.
        if (p.step < stats_.steps) {
            // An exit is owed only where the enter was delivered.
            if (p.announced) {
                ContactEvent& e = events_.emplace_back();
                e.kind = EventKind::TriggerExit;
                e.a = p.a;
                e.b = p.b;
            }
            continue;
        }
        pendingSweeps_[w++] = p;
    }
    pendingSweeps_.resize(w);
}

// Pending sweeps are matched by fixture address. Any that name a fixture about to be destroyed
// must go first, or a later fixture at the same address could be taken for it.
void Physics2D::forgetFixture(b2Fixture* f) {
    size_t w = 0;
    for (size_t i = 0; i < pendingSweeps_.size(); ++i) {
        PendingSweep& p = pendingSweeps_[i];
        if (p.mover == f || p.other == f) {
            if (p.announced) {
                ContactEvent& e = events_.emplace_back();  // it ends as Box2D's touching contacts do
                e.kind = EventKind::TriggerExit;
                e.a = p.a;
                e.b = p.b;
            }
            continue;
        }
        pendingSweeps_[w++] = p;
    }
    pendingSweeps_.resize(w);
}

// Takes the queued exits that involve this collider out of events_ and delivers them at once
// instead of in the next dispatch round. The other events stay queued in their order.
void Physics2D::deliverExitsNow(Collider2D& c) {
    // Handlers may end more contacts while these run, so this pass works on its own tail of the list.
    size_t from = exitScratch_.size();
    size_t w = 0;
    for (size_t i = 0; i < events_.size(); ++i) {
        ContactEvent& e = events_[i];
        if (e.kind == EventKind::TriggerExit && (e.a == &c || e.b == &c)) {
            exitScratch_.push_back(e);
            continue;
        }
        if (w != i) events_[w] = e;
        ++w;
    }
    events_.resize(w);
    for (size_t i = from; i < exitScratch_.size(); ++i) {
        // A copy, because a nested call may grow exitScratch_ and move its storage while
        // delivering_ still points at this event.
        ContactEvent e = exitScratch_[i];
        deliverEvent(e);
    }
    // Cuts off only this pass's tail, so an outer pass still finds its own entries in place.
    exitScratch_.resize(from);
}

// ---- contacts ----

void Physics2D::BeginContact(b2Contact* contact) {
    // Box2D calls this inside the step, before it solves the contact, so everything a handler will
    // need is copied now; the contact may be gone by the time the event is delivered.
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* ca = colliderOf(fa);
    Collider2D* cb = colliderOf(fb);
    if (!ca || !cb) return;
    if (fa->IsSensor() || fb->IsSensor()) {
        for (size_t i = 0; i < pendingSweeps_.size(); ++i) {
            const PendingSweep& p = pendingSweeps_[i];
            if ((p.mover == fa && p.other == fb) || (p.mover == fb && p.other == fa)) {
                // The sweep reported this entry a step ago; Box2D now holds the overlap (and ends it).
                pendingSweeps_[i] = pendingSweeps_.back();
                pendingSweeps_.pop_back();
                return;
            }
        }
    }
    ContactEvent& e = events_.emplace_back();
    e.a = ca;
    e.b = cb;
    if (fa->IsSensor() || fb->IsSensor()) {
        e.kind = EventKind::TriggerEnter;
        return;
    }
    e.kind = EventKind::CollisionEnter;
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    e.pointCount = contact->GetManifold()->pointCount;
    for (int i = 0; i < e.pointCount; ++i) {
        e.points[i] = fromB2(wm.points[i]);
        e.separations[i] = wm.separations[i];
    }
    e.normal = fromB2(wm.normal);
    // Without a manifold point the velocities are measured at the first body's centre of mass.
    b2Vec2 at = e.pointCount > 0 ? wm.points[0] : fa->GetBody()->GetWorldCenter();
    // These are the speeds of approach. By the time handlers run, the solver has already changed
    // the bodies' velocities.
    e.velocityA = fromB2(fa->GetBody()->GetLinearVelocityFromWorldPoint(at));
    e.velocityB = fromB2(fb->GetBody()->GetLinearVelocityFromWorldPoint(at));
}

void Physics2D::EndContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    if (!fa->IsSensor() && !fb->IsSensor()) return;  // no collision-exit hook
    Collider2D* ca = colliderOf(fa);
    Collider2D* cb = colliderOf(fb);
    if (!ca || !cb) return;
    // Box2D also ends touching contacts when a fixture is destroyed or its body disabled, so exits
    // can be queued outside a step, including while handlers run.
    ContactEvent& e = events_.emplace_back();
    e.kind = EventKind::TriggerExit;
    e.a = ca;
    e.b = cb;
}

// Looks at one direction only, which is enough because ignoreLayerCollision changes both layers'
// masks together. Fixtures without a collider are not filtered by layer.
bool Physics2D::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    const Collider2D* ca = colliderOf(a);
    const Collider2D* cb = colliderOf(b);
    if (!ca || !cb) return true;
    return ((layerMasks_[ca->layer_] >> cb->layer_) & 1u) != 0;
}

// Destroying a body takes its joints with it, and Box2D reports each one here. Clearing the
// pointer keeps the component from using a freed joint; the comparison leaves it alone if it
// already holds another.
void Physics2D::SayGoodbye(b2Joint* joint) {
    if (auto* h = reinterpret_cast<HingeJoint2D*>(joint->GetUserData().pointer); h && h->joint_ == joint)
        h->joint_ = nullptr;
}

// The same for fixtures that vanish along with their body.
void Physics2D::SayGoodbye(b2Fixture* fixture) {
    if (Collider2D* c = colliderOf(fixture); c && c->fixture_ == fixture) c->fixture_ = nullptr;
}

void Physics2D::dispatchEvents() {
    // The limit stops handlers that keep raising events from holding up the frame for ever. What
    // is left stays in events_ and goes out with the next dispatch.
    for (int round = 0; round < kMaxDispatchRounds && !events_.empty(); ++round) {
        // Handlers may raise more (a disabled trigger ends its contacts): they land in events_.
        dispatching_.swap(events_);
        // Handlers append to events_, never to the list being walked here, so the loop's
        // references stay valid.
        for (const ContactEvent& e : dispatching_) deliverEvent(e);
        dispatching_.clear();
    }
}

namespace {
// Still taking part: a handler of an earlier event may have disabled, deactivated or destroyed it.
bool inPlay(const Collider2D& c) {
    return c.isActiveAndEnabled() && !c.pendingDestroy() && !c.gameObject().isPendingDestroy();
}
}  // namespace

// Tells both colliders of one event, side a first. The event refers to them through Refs, and
// nothing is delivered if either no longer resolves.
void Physics2D::deliverEvent(const ContactEvent& e) {
    Collider2D* a = e.a.get();
    Collider2D* b = e.b.get();
    if (!a || !b) return;
    // An exit is news whatever became of the other side; an enter of a collider that left play in
    // the meantime never happened. Both sides of one contact hear it, whichever handler runs first.
    bool live = e.kind == EventKind::TriggerExit || (inPlay(*a) && inPlay(*b));
    // Settles the sweep record before the handlers run: from here on either an exit is owed or the
    // entry is forgotten.
    if (e.entry.swept) {
        for (size_t i = 0; i < pendingSweeps_.size(); ++i) {
            PendingSweep& p = pendingSweeps_[i];
            if (!(p.a == e.a && p.b == e.b)) continue;
            if (live) {
                p.announced = true;
            } else {  // never entered, so never left
                pendingSweeps_[i] = pendingSweeps_.back();
                pendingSweeps_.pop_back();
            }
            break;
        }
    }
    if (!live) return;
    // Deliveries can nest, as when a handler triggers deliverExitsNow. Restoring the outer event
    // lets currentEntry answer correctly for the rest of the outer handler.
    const ContactEvent* outer = delivering_;
    delivering_ = &e;
    deliver(*a, *b, e, true);
    // The first side's handlers may have destroyed either collider, so both are looked up again.
    a = e.a.get();
    b = e.b.get();
    if (a && b) deliver(*b, *a, e, false);
    delivering_ = outer;
}

// Builds the collision as self sees it and passes the message to self's object and then to the
// object of its body.
void Physics2D::deliver(Collider2D& self, Collider2D& other, const ContactEvent& e, bool selfIsA) {
    Collision2D collision;
    if (e.kind == EventKind::CollisionEnter) {
        collision.collider = &other;
        collision.otherCollider = &self;
        collision.rigidbody = other.rigidbody_;
        collision.otherRigidbody = self.rigidbody_;
        Vec2 vSelf = selfIsA ? e.velocityA : e.velocityB;
        Vec2 vOther = selfIsA ? e.velocityB : e.velocityA;
        // The other's velocity as seen from self: if self moves at (3, 0) and the other rests,
        // this is (-3, 0).
        collision.relativeVelocity = vOther - vSelf;
        // Whichever side is told, the normal points from the other collider towards self.
        Vec2 n = selfIsA ? -e.normal : e.normal;  // Box2D's normal runs from a to b
        collision.contactCount = e.pointCount;
        for (int i = 0; i < e.pointCount; ++i) collision.contacts[i] = {e.points[i], n, e.separations[i]};
    }
    GameObject* targets[2] = {&self.gameObject(), self.rigidbody_ ? &self.rigidbody_->gameObject() : nullptr};
    // A collider on the same object as its body must not be told twice.
    if (targets[1] == targets[0]) targets[1] = nullptr;
    for (GameObject* go : targets) {
        if (!go) continue;
        const auto& comps = go->components();
        // Like the engine's other messages, these reach disabled Behaviours too; an inactive or
        // dying object gets nothing. Handlers may add components, so the size is re-read.
        for (size_t k = 0; k < comps.size(); ++k) {
            // Asked again before each component, since the previous handler may have deactivated
            // or destroyed the object.
            if (go->isPendingDestroy() || !go->activeInHierarchy()) break;
            Component* c = comps[k].get();
            if (c->pendingDestroy()) continue;
            auto* beh = dynamic_cast<Behaviour*>(c);
            if (!beh) continue;
            switch (e.kind) {
                case EventKind::TriggerEnter:
                    beh->onTriggerEnter2D(other);
                    break;
                case EventKind::TriggerExit:
                    beh->onTriggerExit2D(other);
                    break;
                case EventKind::CollisionEnter:
                    beh->onCollisionEnter2D(collision);
                    break;
            }
        }
    }
}

// ---- registration ----

template <class T>
void Physics2D::enlist(std::vector<T*>& list, T& item) {
    // Each item remembers its own slot, so delist needs no search.
    item.registryIndex_ = list.size();
    list.push_back(&item);
}
template <class T>
void Physics2D::delist(std::vector<T*>& list, T& item) {
    size_t i = item.registryIndex_;
    // An item that is not in the list is left alone, so removing it twice does nothing.
    if (i >= list.size() || list[i] != &item) return;
    // The last item fills the gap and learns its new slot: removing A from A, B, C leaves C, B
    // with C at 0. The order of these lists therefore carries no meaning.
    list[i] = list.back();
    list[i]->registryIndex_ = i;
    list.pop_back();
}

void Physics2D::addBody(Rigidbody2D& rb) {
    enlist(bodies_, rb);
    // Colliders below that stood on an ancestor's body (or their own) now belong to this one.
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider2D* c = colliders_[i];
        if (c->attached_ && c->rigidbody_ != &rb && c->transform().isChildOf(&rb.transform()))
            c->refresh(true);
    }
}

// The body leaves the list first. Its colliders then let go of it and attach afresh, except those
// being destroyed, which stay detached.
void Physics2D::removeBody(Rigidbody2D& rb) {
    delist(bodies_, rb);
    for (size_t k = 0; k < colliders_.size(); ++k) {
        Collider2D* c = colliders_[k];
        if (c->rigidbody_ != &rb) continue;
        c->detach();
        if (!c->pendingDestroy() && !c->gameObject().isPendingDestroy()) c->attach();
    }
}

void Physics2D::addCollider(Collider2D& c) {
    enlist(colliders_, c);
}
void Physics2D::removeCollider(Collider2D& c) {
    delist(colliders_, c);
}
void Physics2D::addJoint(HingeJoint2D& j) {
    enlist(joints_, j);
}
void Physics2D::removeJoint(HingeJoint2D& j) {
    delist(joints_, j);
}

// A default body definition is static and sits at the origin. It is created on first use and is
// not put in bodies_, so neither the sync nor the write-back touches it.
b2Body* Physics2D::groundBody() {
    if (!ground_) {
        b2BodyDef def;
        ground_ = world_.CreateBody(&def);
    }
    return ground_;
}

// ---- layers ----

void Physics2D::ignoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!validLayerIndex(layerA) || !validLayerIndex(layerB)) {
        QC_LOG_ERROR("ignoreLayerCollision({}, {}): layers are 0..{}; ignored", layerA, layerB,
                     kLayerCount - 1);
        return;
    }
    Physics2D& p = instance();
    // For layers 2 and 5 this clears or sets bit 5 in mask 2 and bit 2 in mask 5. Both must
    // change, as ShouldCollide reads whichever side comes first.
    uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
    if (ignore) {
        p.layerMasks_[layerA] &= ~bitB;
        p.layerMasks_[layerB] &= ~bitA;
    } else {
        p.layerMasks_[layerA] |= bitB;
        p.layerMasks_[layerB] |= bitA;
    }
    // Box2D decides on a pair when its contact is made, so pairs already in contact need to be
    // asked again.
    p.refilterLayers(layerA, layerB);
}

bool Physics2D::getIgnoreLayerCollision(int layerA, int layerB) {
    if (!validLayerIndex(layerA) || !validLayerIndex(layerB)) return false;
    return ((instance().layerMasks_[layerA] >> layerB) & 1u) == 0;
}

// An invalid layer yields an empty mask, meaning that it collides with nothing.
uint32_t Physics2D::collisionMask(int layer) {
    return validLayerIndex(layer) ? instance().layerMasks_[layer] : 0;
}

// Refilter marks the fixture's contacts for checking and its proxies for new pairs; Box2D acts on
// both during the next step.
void Physics2D::refilterLayers(int layerA, int layerB) {
    for (Collider2D* c : colliders_)
        if (c->fixture_ && (c->layer_ == layerA || c->layer_ == layerB)) c->fixture_->Refilter();
}

// ---- queries ----

void Physics2D::collectCandidates(const b2AABB& box) {
    candidates_.clear();
    Collect cb(candidates_);
    world_.QueryAABB(&cb, box);
}

RaycastHit2D Physics2D::raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask,
                                bool includeSensors) {
    Vec2 d = direction.normalized();
    // Written as a negated comparison so that a NaN distance is refused too.
    if (d == Vec2{} || !(distance > 0)) return {};
    // If nothing is accepted, the callback's default hit is returned, with no collider.
    ClosestRay cb(layerMask, includeSensors, distance);
    instance().world_.RayCast(&cb, toB2(origin), toB2(origin + d * distance));
    return cb.hit;
}

int Physics2D::raycastAll(Vec2 origin, Vec2 direction, float distance, std::vector<RaycastHit2D>& out,
                          uint32_t layerMask, bool includeSensors) {
    // Cleared before the arguments are checked, so a refused call does not leave old hits behind.
    out.clear();
    Vec2 d = direction.normalized();
    if (d == Vec2{} || !(distance > 0)) return 0;
    AllRay cb(layerMask, includeSensors, distance, out);
    instance().world_.RayCast(&cb, toB2(origin), toB2(origin + d * distance));
    sortByDistance(out);
    return static_cast<int>(out.size());
}

RaycastHit2D Physics2D::circleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                   uint32_t layerMask, bool includeSensors) {
    // Queries run no user code, so one scratch list serves every call.
    std::vector<RaycastHit2D>& hits = instance().castScratch_;
    // Collects all the hits and takes the first, which is the nearest because the list comes back
    // sorted.
    circleCastAll(origin, radius, direction, distance, hits, layerMask, includeSensors);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

int Physics2D::circleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                             std::vector<RaycastHit2D>& out, uint32_t layerMask, bool includeSensors) {
    out.clear();
    Vec2 d = direction.normalized();
    if (d == Vec2{} || !(distance > 0)) return 0;
    // A negative radius is treated as zero, which makes the cast a ray.
    radius = std::max(radius, 0.f);
    Physics2D& p = instance();
    Vec2 end = origin + d * distance;
    b2AABB box;
    box.lowerBound.Set(std::min(origin.x, end.x) - radius, std::min(origin.y, end.y) - radius);
    box.upperBound.Set(std::max(origin.x, end.x) + radius, std::max(origin.y, end.y) + radius);
    p.collectCandidates(box);

    b2CircleShape probe;
    probe.m_radius = radius;
    b2ShapeCastInput in;
    // In Box2D's shape cast B is the moving shape and A the still one, so the probe and its path
    // are set once here and A is filled in for each fixture.
    in.proxyB.Set(&probe, 0);
    in.transformB.Set(toB2(origin), 0);
    in.translationB = toB2(d * distance);
    for (b2Fixture* f : p.candidates_) {
        Collider2D* c = colliderOf(f);
        if (!accepts(c, f, layerMask, includeSensors)) continue;
        const b2Shape* shape = f->GetShape();
        const b2Transform& xf = f->GetBody()->GetTransform();
        float t = 0;
        Vec2 n;
        Entry entry = enterShape(*shape, xf, origin, d, distance, radius, t, n);
        if (entry == Entry::Hit) {
            // The point lies on the probe's rim, not at its centre. With distance 10 and t = 3.5
            // the fraction is 0.35.
            out.push_back({c, origin + d * t - n * radius, n, t / distance, t});
            continue;
        }
        if (entry != Entry::Unsupported) continue;
        // Edges and chains: Box2D's cast, which is close enough for thin shapes.
        in.transformA = xf;
        for (int child = 0; child < shape->GetChildCount(); ++child) {
            // A shape that the probe already touches at the start is not reported, in line with
            // Entry::Inside above.
            if (b2TestOverlap(shape, child, &probe, 0, in.transformA, in.transformB)) break;
            in.proxyA.Set(shape, child);
            b2ShapeCastOutput o;
            if (!b2ShapeCast(&o, &in)) continue;
            out.push_back({c, fromB2(o.point), fromB2(o.normal), o.lambda, o.lambda * distance});
            break;
        }
    }
    sortByDistance(out);
    return static_cast<int>(out.size());
}

// The box has no size and merely finds candidates; TestPoint decides. Where colliders overlap, the
// first one in the tree's order is returned, not the nearest or topmost. Edges and chains have no
// interior and do not match.
Collider2D* Physics2D::overlapPoint(Vec2 point, uint32_t layerMask, bool includeSensors) {
    Physics2D& p = instance();
    b2AABB box;
    box.lowerBound = toB2(point);
    box.upperBound = toB2(point);
    p.collectCandidates(box);
    for (b2Fixture* f : p.candidates_) {
        Collider2D* c = colliderOf(f);
        if (accepts(c, f, layerMask, includeSensors) && f->TestPoint(toB2(point))) return c;
    }
    return nullptr;
}

namespace {
// Works in two ways: with first it stops at the first overlap, with out it gathers each collider
// once even if several of its fixtures overlap. The count is of fixtures, so callers wanting
// colliders use the size of out.
int overlapShape(const std::vector<b2Fixture*>& candidates, const b2Shape& probe, const b2Transform& xf,
                 std::vector<Collider2D*>* out, Collider2D** first, uint32_t mask, bool sensors) {
    int count = 0;
    for (b2Fixture* f : candidates) {
        Collider2D* c = colliderOf(f);
        if (!accepts(c, f, mask, sensors)) continue;
        const b2Shape* shape = f->GetShape();
        bool hit = false;
        // A chain has one child per segment and each is tested alone; the loop ends at the first
        // that overlaps.
        for (int child = 0; child < shape->GetChildCount() && !hit; ++child)
            hit = b2TestOverlap(shape, child, &probe, 0, f->GetBody()->GetTransform(), xf);
        if (!hit) continue;
        ++count;
        if (first) {
            *first = c;
            return count;
        }
        if (out && std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
    }
    return count;
}
}  // namespace

namespace {
struct CircleProbe {
    b2CircleShape shape;
    b2Transform xf;
    b2AABB box;
};
// The circle stays at its local origin and the transform carries the centre. The box is built from
// the clamped radius, so a negative one cannot turn it inside out.
CircleProbe circleProbe(Vec2 center, float radius) {
    CircleProbe c;
    c.shape.m_radius = std::max(radius, 0.f);
    c.xf = b2Transform(toB2(center), b2Rot(0));
    c.box.lowerBound.Set(center.x - c.shape.m_radius, center.y - c.shape.m_radius);
    c.box.upperBound.Set(center.x + c.shape.m_radius, center.y + c.shape.m_radius);
    return c;
}
}  // namespace

Collider2D* Physics2D::overlapCircle(Vec2 center, float radius, uint32_t layerMask, bool includeSensors) {
    Physics2D& p = instance();
    CircleProbe probe = circleProbe(center, radius);
    p.collectCandidates(probe.box);
    Collider2D* first = nullptr;
    overlapShape(p.candidates_, probe.shape, probe.xf, nullptr, &first, layerMask, includeSensors);
    return first;
}

int Physics2D::overlapCircleAll(Vec2 center, float radius, std::vector<Collider2D*>& out, uint32_t layerMask,
                                bool includeSensors) {
    out.clear();
    Physics2D& p = instance();
    CircleProbe probe = circleProbe(center, radius);
    p.collectCandidates(probe.box);
    overlapShape(p.candidates_, probe.shape, probe.xf, &out, nullptr, layerMask, includeSensors);
    // The size of out, not overlapShape's count, so a collider counts once.
    return static_cast<int>(out.size());
}

namespace {
// A box probe; false when it is too thin for Box2D's polygon builder.
bool boxProbe(Vec2 size, b2PolygonShape& probe) {
    // Signs are dropped, so a mirrored size gives the same box. The negated comparisons also
    // refuse NaN.
    if (!(std::fabs(size.x) > b2_linearSlop) || !(std::fabs(size.y) > b2_linearSlop)) return false;
    // SetAsBox takes half extents: a size of (2, 1) becomes 1 and 0.5.
    probe.SetAsBox(std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f);
    return true;
}
// Box2D bounds the rotated polygon here, so a turned box gets a search area that covers its
// corners.
b2AABB probeBounds(const b2PolygonShape& probe, const b2Transform& xf) {
    b2AABB box;
    probe.ComputeAABB(&box, xf, 0);
    return box;
}
}  // namespace

Collider2D* Physics2D::overlapBox(Vec2 center, Vec2 size, float angleDegrees, uint32_t layerMask,
                                  bool includeSensors) {
    b2PolygonShape probe;
    // A box too thin to build is answered by a point test at its centre.
    if (!boxProbe(size, probe)) return overlapPoint(center, layerMask, includeSensors);
    Physics2D& p = instance();
    b2Transform xf(toB2(center), b2Rot(angleDegrees * kDeg2Rad));
    p.collectCandidates(probeBounds(probe, xf));
    Collider2D* first = nullptr;
    overlapShape(p.candidates_, probe, xf, nullptr, &first, layerMask, includeSensors);
    return first;
}

int Physics2D::overlapBoxAll(Vec2 center, Vec2 size, float angleDegrees, std::vector<Collider2D*>& out,
                             uint32_t layerMask, bool includeSensors) {
    out.clear();
    b2PolygonShape probe;
    // The same fallback as in overlapBox, so here a thin box finds one collider at most.
    if (!boxProbe(size, probe)) {
        if (Collider2D* c = overlapPoint(center, layerMask, includeSensors)) out.push_back(c);
        return static_cast<int>(out.size());
    }
    Physics2D& p = instance();
    b2Transform xf(toB2(center), b2Rot(angleDegrees * kDeg2Rad));
    p.collectCandidates(probeBounds(probe, xf));
    overlapShape(p.candidates_, probe, xf, &out, nullptr, layerMask, includeSensors);
    return static_cast<int>(out.size());
}

}  // namespace eng
