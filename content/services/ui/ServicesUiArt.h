#pragma once
// The pictures of the service screens (identity check, ad placeholders), in the game's style,
// registered by resource path ("ServicesUi/Spr/<name>"). Each is baked at the canvas size it is shown.
#include <string>
#include <string_view>

#include "engine/render/Sprite.h"

namespace content {

std::string servicesUiSpritePath(std::string_view name);
// Registers every picture; calling it again re-registers the same art.
void registerServicesUiArt();
eng::SpritePtr servicesUiSprite(std::string_view name);

}  // namespace content
