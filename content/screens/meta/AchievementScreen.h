#pragma once
// The achievement list pop-up, built under the canvas the first time the HUD opens it.
#include "engine/core/GameObject.h"

namespace content {

eng::GameObject* buildAchievementScreen(eng::Transform& parent);

}  // namespace content
