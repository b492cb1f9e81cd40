#pragma once
// Answers the animation events of the hero's body and of effect objects.
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Hero;

class AnimEvent : public eng::Behaviour, public eng::AnimationEventReceiver {
  public:
    eng::Ref<Hero> hero;

    // The end of the last jump: the hero has arrived on its new step.
    void moveDone();
    // Deactivates the object this sits on (the end of an effect's animation).
    void disableObj();

    bool onAnimationEvent(const eng::AnimationEvent& event) override;
};
