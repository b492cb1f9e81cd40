#pragma once
// A figure part whose picture depends on which hero is equipped.
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace eng {
class SpriteRenderer;
}

class SetSpriteHero : public eng::Behaviour {
  public:
    std::array<eng::SpritePtr, 2> sprs;            // 0: hero "talvek", 1: the other hero
    eng::Ref<eng::SpriteRenderer> spriteRenderer;  // the part's renderer; its own when not set

    void awake() override;
    // Shows sprs[index] (0 or 1).
    void show(int index);
};
