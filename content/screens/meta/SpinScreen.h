#pragma once
// The lucky wheel pop-up, built under the canvas the first time the HUD opens it.
#include "engine/core/GameObject.h"

namespace content {

eng::GameObject* buildSpinScreen(eng::Transform& parent);

}  // namespace content
