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

// Arrow tuning, in the arrow's own units (bow units: the figure's, shown at the figure scale). At full
// draw an arrow leaves at about 13 units a second: an aimed shot goes nearly straight at its mark.
inline constexpr float kArrowTipDistance = 2.5f;
inline constexpr float kArrowMass = 0.8f;
inline constexpr float kArrowTipRadius = 0.16f;
inline constexpr float kArrowTipAt = 2.3f;  // centre of the tip circle, along the shaft
// A light sensor over the shaft that meets nothing: it keeps the arrow's turning inertia when the
// tip is switched off (a knocked-away arrow spins), while the mass stays near the tip in flight.
inline constexpr float kArrowShaftDensity = 0.02f;
inline constexpr float kArrowShaftHeight = 0.4f;
inline constexpr int kLayerArrowShaft = 12;
// Where the mass of a flying arrow sits, as a fraction of nock-to-tip.
inline constexpr float arrowMassCentreAlong() {
    const float tip = 3.14159265f * kArrowTipRadius * kArrowTipRadius;
    const float shaft = kArrowTipDistance * kArrowShaftHeight * kArrowShaftDensity;
    return (tip * kArrowTipAt + shaft * kArrowTipDistance * 0.5f) / ((tip + shaft) * kArrowTipDistance);
}

void registerGameplayTemplates();

// "arrowIdle", "arrowFade", "numAnim", "cameraVir" (the camera rig's shake of its "Main Camera").
eng::AnimationClipPtr gameplayClip(std::string_view name);

}  // namespace content
