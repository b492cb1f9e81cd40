#pragma once
// Component base with a delayed call on game time.
#include <functional>

#include "engine/core/Behaviour.h"

class E_Behaviour : public eng::Behaviour {
  public:
    // Runs action once after `time` seconds of game time (slowed or stopped with the time scale). The
    // call belongs to this component: it never runs if the component's object is deactivated or
    // destroyed first, or its coroutines are stopped. The handle lets a caller drop it early.
    eng::CoroutineHandle delayFunction(float time, std::function<void()> action);

  private:
    static eng::Coroutine delayThenRun(float time, std::function<void()> action);
};
