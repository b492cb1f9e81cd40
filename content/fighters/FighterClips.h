#pragma once
// The animation clips of the fighters: the body's states (played on the animator of the "body" part,
// paths below it) and the small health bar's states (on the bar's frame). Built once and shared.
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace content {

// "Idle" (the default), "Run", "Jump2", "Jump3" (event moveDone at its end), "startGame", "hitHead",
// "hitBody", "hitFoot", "x3Arrow", "HP+", "upgradeArchery". Every clip keys every part it poses, so
// playing any of them after a ragdoll fall stands the figure up again.
const std::vector<eng::AnimationClipPtr>& fighterBodyClips();
// "hpIdle" (the default), "hpHit", "sl_hp+".
const std::vector<eng::AnimationClipPtr>& healthBarClips();

}  // namespace content
