#pragma once
// Hides its own object; the end of the object's closing animation (or of the fade) calls it, as the
// animation event "DeActive".
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/Behaviour.h"

class HidePanel : public eng::Behaviour, public eng::AnimationEventReceiver {
  public:
    void DeActive();
    bool onAnimationEvent(const eng::AnimationEvent& event) override;
};
