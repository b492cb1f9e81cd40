#pragma once
// The pictures of the hero screen and the bow shop ("MetaUi/Spr/<name>"), in canvas units, baked at
// the size they are shown.
#include <string>
#include <string_view>

#include "engine/render/Sprite.h"

namespace content {

std::string shopUiSpritePath(std::string_view name);
// Registers every picture; calling it again re-registers the same art.
void registerShopUiArt();
eng::SpritePtr shopUiSprite(std::string_view name);

}  // namespace content
