#pragma once
// Implemented by a component that answers animation events: when a clip reaches an event, the animator
// hands it to every receiver on its own object, in component order. A component opts in by deriving
// from this next to Behaviour, so no core hook is needed and unrelated components pay nothing.
#include "engine/anim/AnimationClip.h"

namespace eng {

class AnimationEventReceiver {
  public:
    virtual ~AnimationEventReceiver() = default;
    // Returns true when the receiver knows event.function. The receiver may disable, deactivate or
    // destroy its object, or play another state; the animator stops firing this frame's later events then.
    virtual bool onAnimationEvent(const AnimationEvent& event) = 0;
};

}  // namespace eng
