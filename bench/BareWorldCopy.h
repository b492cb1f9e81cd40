#pragma once
// A bare Box2D world kept in step with the engine's, for benchmarks that quote the physics step
// apart from the engine around it: every body, fixture and revolute joint mirrored one to one and
// brought up to date after each engine step (untimed), then stepped alone (timed). The engine decides
// layer pairs in a contact-filter callback; here the same table is written as filter bits. Shared by
// the engine and duel benchmarks.
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

namespace bench {

using eng::Collider2D;
using eng::Physics2D;
using eng::Time;

class BareMirror {
  public:
    BareMirror() : world_(b2Vec2(0.f, -9.81f)) {
        bodies_.reserve(512);
        joints_.reserve(64);
    }

    void sync(b2World& src) {
        ++stamp_;
        world_.SetGravity(src.GetGravity());
        for (b2Body* b = src.GetBodyList(); b; b = b->GetNext()) syncBody(*b);
        for (auto it = bodies_.begin(); it != bodies_.end();) {
            if (it->second.stamp != stamp_) {
                forgetJointsOf(it->second.body);
                world_.DestroyBody(it->second.body);
                it = bodies_.erase(it);
            } else {
                ++it;
            }
        }
        for (b2Joint* j = src.GetJointList(); j; j = j->GetNext()) syncJoint(*j);
        for (auto it = joints_.begin(); it != joints_.end();) {
            if (it->second.stamp != stamp_) {
                world_.DestroyJoint(it->second.joint);
                it = joints_.erase(it);
            } else {
                ++it;
            }
        }
    }

    long replaced() const { return replaced_; }

    double step() {
        auto t0 = std::chrono::steady_clock::now();
        world_.Step(Time::kFixedDeltaTime, Physics2D::kVelocityIterations, Physics2D::kPositionIterations);
        auto t1 = std::chrono::steady_clock::now();
        return std::chrono::duration<double, std::micro>(t1 - t0).count();
    }

  private:
    struct Body {
        b2Body* body = nullptr;
        long stamp = 0;
        std::vector<const b2Fixture*> sources;
    };
    struct Joint {
        b2Joint* joint = nullptr;
        long stamp = 0;
    };

    static b2Filter filterOf(const b2Fixture& f) {
        b2Filter filter = f.GetFilterData();
        auto* c = reinterpret_cast<const Collider2D*>(const_cast<b2Fixture&>(f).GetUserData().pointer);
        if (!c) return filter;
        int layer = c->gameObject().layer();
        if (layer < 0 || layer >= 16) layer = 0;  // the benchmarks use layers below 16 only
        filter.categoryBits = static_cast<uint16>(1u << layer);
        filter.maskBits = static_cast<uint16>(Physics2D::collisionMask(layer) & 0xffffu);
        return filter;
    }

    static bool sameShape(const b2Shape& a, const b2Shape& b) {
        if (a.GetType() != b.GetType() || a.m_radius != b.m_radius) return false;
        if (a.GetType() == b2Shape::e_circle)
            return static_cast<const b2CircleShape&>(a).m_p == static_cast<const b2CircleShape&>(b).m_p;
        if (a.GetType() != b2Shape::e_polygon) return true;
        const auto& pa = static_cast<const b2PolygonShape&>(a);
        const auto& pb = static_cast<const b2PolygonShape&>(b);
        if (pa.m_count != pb.m_count) return false;
        for (int i = 0; i < pa.m_count; ++i)
            if (!(pa.m_vertices[i] == pb.m_vertices[i])) return false;
        return true;
    }

    bool fixturesMatch(const Body& m, const b2Body& src) const {
        size_t i = 0;
        const b2Fixture* mine = m.body->GetFixtureList();
        for (const b2Fixture* f = src.GetFixtureList(); f; f = f->GetNext(), ++i) {
            if (i >= m.sources.size() || m.sources[i] != f || !mine) return false;
            if (!sameShape(*f->GetShape(), *mine->GetShape()) || mine->IsSensor() != f->IsSensor())
                return false;
            mine = mine->GetNext();
        }
        return i == m.sources.size() && !mine;
    }

    void syncBody(b2Body& src) {
        Body& m = bodies_[&src];
        m.stamp = stamp_;
        if (!m.body) {
            b2BodyDef def;
            def.type = src.GetType();
            def.position = src.GetPosition();
            def.angle = src.GetAngle();
            m.body = world_.CreateBody(&def);
        }
        b2Body& dst = *m.body;
        if (!fixturesMatch(m, src)) {
            while (b2Fixture* f = dst.GetFixtureList()) dst.DestroyFixture(f);
            m.sources.clear();
            // Box2D prepends fixtures, so build in reverse to keep the same order.
            const b2Fixture* list[64];
            int n = 0;
            for (const b2Fixture* f = src.GetFixtureList(); f && n < 64; f = f->GetNext()) list[n++] = f;
            for (int i = n; i-- > 0;) {
                b2FixtureDef def;
                def.shape = list[i]->GetShape();
                def.density = list[i]->GetDensity();
                def.friction = list[i]->GetFriction();
                def.restitution = list[i]->GetRestitution();
                def.isSensor = list[i]->IsSensor();
                def.filter = filterOf(*list[i]);
                dst.CreateFixture(&def);
            }
            for (int i = 0; i < n; ++i) m.sources.push_back(list[i]);
        } else {
            b2Fixture* mine = dst.GetFixtureList();
            for (const b2Fixture* f = src.GetFixtureList(); f && mine;
                 f = f->GetNext(), mine = mine->GetNext()) {
                b2Filter want = filterOf(*f);
                const b2Filter& have = mine->GetFilterData();
                if (have.categoryBits != want.categoryBits || have.maskBits != want.maskBits)
                    mine->SetFilterData(want);
            }
        }
        if (dst.GetType() != src.GetType()) dst.SetType(src.GetType());
        if (dst.IsEnabled() != src.IsEnabled()) dst.SetEnabled(src.IsEnabled());
        if (dst.IsBullet() != src.IsBullet()) dst.SetBullet(src.IsBullet());
        if (dst.IsFixedRotation() != src.IsFixedRotation()) dst.SetFixedRotation(src.IsFixedRotation());
        dst.SetGravityScale(src.GetGravityScale());
        dst.SetLinearDamping(src.GetLinearDamping());
        dst.SetAngularDamping(src.GetAngularDamping());
        if (src.GetType() == b2_dynamicBody) {
            b2MassData want, have;
            src.GetMassData(&want);
            dst.GetMassData(&have);
            if (want.mass != have.mass || want.I != have.I || !(want.center == have.center))
                dst.SetMassData(&want);
        }
        // A teleport re-inserts the body's broad-phase entry (and forgets how it was moving), which
        // would make the copy slower than a world left alone; so the copy is only re-placed where it
        // drifted from the engine's (Box2D's order of islands and contacts differs between the two).
        // The arrows turn by angular velocity for one step (Rigidbody2D::moveRotation) and the copy
        // does not see that velocity; their tip is a circle on the body's origin, so their angle
        // changes nothing in the copy's step and is left to drift.
        bool angleMatters = !src.IsBullet();
        if (b2DistanceSquared(dst.GetPosition(), src.GetPosition()) > kDrift * kDrift ||
            (angleMatters && std::fabs(dst.GetAngle() - src.GetAngle()) > kDrift)) {
            dst.SetTransform(src.GetPosition(), src.GetAngle());
            ++replaced_;
        }
        if (!(dst.GetLinearVelocity() == src.GetLinearVelocity()))
            dst.SetLinearVelocity(src.GetLinearVelocity());
        if (dst.GetAngularVelocity() != src.GetAngularVelocity())
            dst.SetAngularVelocity(src.GetAngularVelocity());
        if (dst.IsAwake() != src.IsAwake()) dst.SetAwake(src.IsAwake());
    }

    void syncJoint(b2Joint& src) {
        if (src.GetType() != e_revoluteJoint) return;
        Joint& m = joints_[&src];
        m.stamp = stamp_;
        if (m.joint) return;
        auto& r = static_cast<b2RevoluteJoint&>(src);
        b2RevoluteJointDef def;
        def.bodyA = bodies_[r.GetBodyA()].body;
        def.bodyB = bodies_[r.GetBodyB()].body;
        def.localAnchorA = r.GetLocalAnchorA();
        def.localAnchorB = r.GetLocalAnchorB();
        def.referenceAngle = r.GetReferenceAngle();
        def.enableLimit = r.IsLimitEnabled();
        def.lowerAngle = r.GetLowerLimit();
        def.upperAngle = r.GetUpperLimit();
        def.enableMotor = r.IsMotorEnabled();
        def.motorSpeed = r.GetMotorSpeed();
        def.maxMotorTorque = r.GetMaxMotorTorque();
        def.collideConnected = r.GetCollideConnected();
        m.joint = world_.CreateJoint(&def);
    }

    void forgetJointsOf(b2Body* body) {
        for (auto it = joints_.begin(); it != joints_.end();) {
            if (it->second.joint->GetBodyA() == body || it->second.joint->GetBodyB() == body)
                it = joints_.erase(it);  // DestroyBody takes them
            else
                ++it;
        }
    }

    static constexpr float kDrift = 1e-3f;  // metres, radians
    b2World world_;
    long replaced_ = 0;
    std::unordered_map<const b2Body*, Body> bodies_;
    std::unordered_map<const b2Joint*, Joint> joints_;
    long stamp_ = 0;
};

}  // namespace bench
