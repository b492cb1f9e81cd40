#pragma once
// Advances every enabled Animator once a frame (after coroutines, before lateUpdate) and fires their
// events. Animators register while enabled; the list is compacted after the pass, so animators may be
// enabled, disabled or destroyed from inside an event.
#include <cstddef>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace eng {

class Animator;

class AnimatorSystem final : public EngineSystem {
  public:
    AnimatorSystem();
    void animate() override;
    size_t animatorCount() const;

  private:
    friend class Animator;
    void add(Animator& animator);
    void remove(Animator& animator);
    void compact();

    // An animator removes itself on disable and in its destructor, so these are never stale.
    std::vector<Animator*> animators_;
    bool updating_ = false;
    bool hasHoles_ = false;
};

}  // namespace eng
