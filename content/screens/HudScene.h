#pragma once
// The play screen's interface: the HUD controller with its groups (start, in play, result, continue,
// shop, fade), the pause, trial-skin, starter-pack, settings, rate-us, quit and notification pop-ups
// and the placeholder the meta-screen entries open until their screens are registered.
#include "engine/core/Math.h"

namespace eng {
class Transform;
}
class GameManager;
class UIController;

namespace content {

// Builds everything under the canvas `root`, above what it already holds, and wires it to `gm`.
UIController* buildHud(GameManager& gm, eng::Transform& root);

}  // namespace content
