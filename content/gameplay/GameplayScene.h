#pragma once
// The game scene "GamePlay": the data holder, the pools, the camera rig over the sky, the staircase,
// the hero, the aim marker on a full-screen touch area and the match controller that runs the
// rounds of the current mission.
#include <string_view>

namespace content {

inline constexpr std::string_view kGamePlayScene = "GamePlay";

// Registers the scene and the templates it uses (the fighters' included; data first).
void registerGameplayScene();
// Builds the scene into the current (empty) one; the scene builder calls this.
void buildGameplayScene();

}  // namespace content
