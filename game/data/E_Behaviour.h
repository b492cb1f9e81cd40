#pragma once
// Component base with a delayed call on game time.
#include <cstddef>
#include <functional>

#include "engine/core/Behaviour.h"

class E_Behaviour : public eng::Behaviour {
  public:
    // Runs action once after `time` seconds of game time (slowed or stopped with the time scale). The
    // call lives with the component's object: it never runs if the object is deactivated or destroyed
    // first, or the component's coroutines are stopped; disabling only the component keeps it. The
    // handle lets a caller drop it early.
    eng::CoroutineHandle delayFunction(float time, std::function<void()> action);
    // Puts `count` delayed-call frames in the coroutine frame pool, so that many delays can wait at
    // once without the heap (the pool otherwise grows by one frame at each new peak, mid-match).
    static void reserveDelays(std::size_t count);

  private:
    static eng::Coroutine delayThenRun(float time, std::function<void()> action);
};
