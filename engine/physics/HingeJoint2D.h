#pragma once
// A revolute joint from this object's Rigidbody2D to a connected one (or to the world). Enabled means
// it exists in the world, disabled means it was removed; each time it is created it takes its
// anchors from the current pose, and it is re-created when the object's world scale changes.
#include <cstddef>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class b2RevoluteJoint;

namespace eng {

class Rigidbody2D;

class HingeJoint2D final : public Behaviour {
  public:
    HingeJoint2D() = default;
    ~HingeJoint2D() override;

    Ref<Rigidbody2D> connectedBody() const { return connected_; }
    void setConnectedBody(Rigidbody2D* body);
    // In this object's local space (scaled and mirrored with it).
    Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 anchor);
    // In the connected object's local space (world space with no connected body); ignored while
    // autoConfigureConnectedAnchor holds, which puts it on the anchor's current world point.
    Vec2 connectedAnchor() const { return connectedAnchor_; }
    void setConnectedAnchor(Vec2 anchor);
    bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
    void setAutoConfigureConnectedAnchor(bool autoConfigure);
    bool enableCollision() const { return collideConnected_; }
    void setEnableCollision(bool collide);

    // Angle limits in degrees, relative to the pose at creation, counter-clockwise as seen in this
    // object's own (possibly mirrored) space.
    bool useLimits() const { return useLimits_; }
    void setUseLimits(bool use);
    float lowerAngle() const { return lower_; }
    float upperAngle() const { return upper_; }
    void setLimits(float lowerDegrees, float upperDegrees);

    // This body's turn relative to the connected one since creation, degrees counter-clockwise in
    // the world.
    float jointAngle() const;
    b2RevoluteJoint* b2joint() const { return joint_; }

  protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    friend class Physics2D;
    void create();
    void destroy();
    void rebuild();
    // Beyond the rounding a re-parent leaves in the scale: a rebuild re-takes the anchors.
    bool scaleChanged() const;
    void worldLimits(float& lower, float& upper) const;  // radians, as Box2D takes them

    b2RevoluteJoint* joint_ = nullptr;
    Ref<Rigidbody2D> connected_;
    Vec2 anchor_, connectedAnchor_;
    bool autoConfigure_ = true;
    bool collideConnected_ = false;
    bool useLimits_ = false;
    float lower_ = 0, upper_ = 0;
    Vec3 builtScale_{1, 1, 1};
    bool registered_ = false;
    size_t registryIndex_ = 0;
};

}  // namespace eng
