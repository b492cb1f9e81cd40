/*
 * Keeps the list of registered animators and advances them in order of registration. Each animator
 * stores its own index in the list, so removal needs no search. A removal during a pass only
 * empties the slot, and the list is closed up once the pass is over.
 */
#include "engine/anim/AnimatorSystem.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace eng {

AnimatorSystem::AnimatorSystem() {
    animators_.reserve(128);
}

void AnimatorSystem::add(Animator& animator) {
    // Already registered; a second entry would advance the animator twice a frame.
    if (animator.systemSlot_ >= 0) return;
    animator.systemSlot_ = static_cast<int>(animators_.size());
    animators_.push_back(&animator);
}

void AnimatorSystem::remove(Animator& animator) {
    if (animator.systemSlot_ < 0) return;
    animators_[static_cast<size_t>(animator.systemSlot_)] = nullptr;
    animator.systemSlot_ = -1;
    hasHoles_ = true;
    // During a pass, moving entries would make the loop in animate() skip some.
    if (!updating_) compact();
}

void AnimatorSystem::compact() {
    size_t w = 0;
    for (size_t i = 0; i < animators_.size(); ++i) {
        Animator* a = animators_[i];
        if (!a) continue;
        // The stored index must follow the move: [A, empty, C] becomes [A, C], and C's slot
        // changes from 2 to 1.
        a->systemSlot_ = static_cast<int>(w);
        animators_[w++] = a;
    }
    animators_.resize(w);
    hasHoles_ = false;
}

size_t AnimatorSystem::animatorCount() const {
    size_t n = 0;
    for (Animator* a : animators_)
        if (a) ++n;
    return n;
}

void AnimatorSystem::animate() {
    const float scaledDt = Time::deltaTime();
    const float unscaledDt = Time::unscaledDeltaTime();
    updating_ = true;
    // Animators enabled by an event during this pass start advancing next frame.
    const size_t n = animators_.size();
    for (size_t i = 0; i < n; ++i)
        if (Animator* a = animators_[i]) a->advance(scaledDt, unscaledDt);
    updating_ = false;
    if (hasHoles_) compact();
}

}  // namespace eng
