#pragma once
// Remembers a figure part's local pose and parent so a fighter can be put back together: after a
// ragdoll death, after aiming, after the bow was thrown free.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class Transform;
}

class ObjBase : public eng::Behaviour {
  public:
    // The pose is taken at wake, not at the first start: a fighter built and set up in the same call
    // (an enemy made from its template and sent into its round at once) already has one.
    void awake() override;
    // Restores the parent, then the local position, scale and rotation, in that order.
    void onReset();
    // Takes the current pose as the one to come back to.
    void record();

    eng::Vec3 localPosition() const { return localPosition_; }
    eng::Vec3 localEulerAngles() const { return localEuler_; }
    eng::Vec3 localScale() const { return localScale_; }

  private:
    eng::Vec3 localPosition_{};
    eng::Vec3 localEuler_{};
    eng::Vec3 localScale_{1, 1, 1};
    eng::Ref<eng::Transform> parent_;
    bool recorded_ = false;
};
