#pragma once
// The start-up screen's picture: sky, hills and a struck target under the title banner, drawn in the
// game's style and baked once at the canvas size it fills.
#include "engine/render/Sprite.h"

namespace content {

eng::SpritePtr startupSplashSprite();

}  // namespace content
