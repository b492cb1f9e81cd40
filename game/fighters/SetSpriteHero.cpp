/*
 * Swaps one part's picture by index, on an assigned renderer or the one found on its own object.
 */
#include "game/fighters/SetSpriteHero.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

void SetSpriteHero::awake() {
    if (!spriteRenderer) spriteRenderer = getComponent<eng::SpriteRenderer>();
}

void SetSpriteHero::show(int index) {
    // Repeats awake's lookup, so show also works when called first.
    if (!spriteRenderer) spriteRenderer = getComponent<eng::SpriteRenderer>();
    // A missing renderer or an index outside the array leaves the current picture in place.
    if (!spriteRenderer || index < 0 || index >= static_cast<int>(sprs.size())) return;
    spriteRenderer->setSprite(sprs[static_cast<size_t>(index)]);
}
