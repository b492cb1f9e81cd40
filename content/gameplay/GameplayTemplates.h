#pragma once
// The duel's pooled templates and their clips: the arrow ("Duel/Arrow"), the stair platform
// ("Duel/Platform"), the hit and headshot effects ("Duel/Eff/hit", "Duel/Eff/headshot") and the
// floating damage number ("Duel/Eff/number").
#include <string_view>

#include "engine/anim/AnimationClip.h"

namespace content {

inline constexpr std::string_view kArrowTemplate = "Duel/Arrow";
inline constexpr std::string_view kPlatformTemplate = "Duel/Platform";
inline constexpr std::string_view kHitEffectTemplate = "Duel/Eff/hit";
inline constexpr std::string_view kHeadshotEffectTemplate = "Duel/Eff/headshot";
inline constexpr std::string_view kNumberTemplate = "Duel/Eff/number";
// A coin thrown from a defeated enemy: it bursts up, falls and goes out (it counts only, for now).
inline constexpr std::string_view kCoinTemplate = "Duel/Coin";

// Arrow tuning, in the arrow's own units (bow units: the figure's, shown at the figure scale).
inline constexpr float kArrowTipDistance = 2.5f;
inline constexpr float kArrowMass = 0.8f;

void registerGameplayTemplates();

// "arrowIdle", "arrowFade", "numAnim", "cameraVir" (the camera rig's shake of its "Main Camera").
eng::AnimationClipPtr gameplayClip(std::string_view name);

}  // namespace content
