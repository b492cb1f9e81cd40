#pragma once
// The duel's other pictures, "Duel/Spr/<name>". World-placed pictures are sized in world units; the
// ones worn by a fighter (shield, eff_heal, eff_light, eff_fire, the hp bar) in figure units, so they
// take the figure's scale as its children.
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace content {

std::string duelSpritePath(std::string_view name);

struct DuelSpriteInfo {
    const char* name;
    eng::Vec2 size;
    eng::Vec2 pivot;
};
// Every "Duel/Spr" picture with its size and pivot.
std::span<const DuelSpriteInfo> duelSprites();

void registerDuelSprites();

}  // namespace content
