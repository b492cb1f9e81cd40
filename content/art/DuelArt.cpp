#include "content/art/DuelArt.h"

#include "content/art/BowArt.h"
#include "content/art/DuelSprites.h"

namespace content {

void registerDuelArt() {
    registerBowArt();
    registerDuelSprites();
}

eng::Color arrowTrailColor(int bowId) {
    eng::Color c = bowAccent(bowId);
    c.a = 0.8f;
    return c;
}

}  // namespace content
