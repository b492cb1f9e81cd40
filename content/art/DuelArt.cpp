#include "content/art/DuelArt.h"

#include "content/art/BowArt.h"
#include "content/art/DuelSprites.h"
#include "content/art/FighterArt.h"
#include "game/data/EnemyRoster.h"

namespace content {

void registerDuelArt() {
    registerBowArt();
    registerDuelSprites();
    // Enemy figures are dressed from the roster's looks, so the data files come first.
    EnemyRoster roster;
    roster.loadFromResources();  // a missing roster is logged by the resources; heroes are drawn anyway
    registerFighterArt(roster);
}

eng::Color arrowTrailColor(int bowId) {
    eng::Color c = bowAccent(bowId);
    c.a = 0.8f;
    return c;
}

}  // namespace content
