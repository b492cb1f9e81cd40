#pragma once
// The week's gift calendar pop-up, built under the canvas the first time the HUD opens it.
#include "engine/core/GameObject.h"

namespace content {

eng::GameObject* buildDailyGiftScreen(eng::Transform& parent);

}  // namespace content
