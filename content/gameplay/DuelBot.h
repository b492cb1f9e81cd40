#pragma once
// Plays the hero's side of a duel without a finger: a ballistic solve of the drag that puts the
// arrow's tip through a target point, then the match's own press, drag and release. Used by the
// long-running checks and the benchmark; allocates nothing once its scratch list has grown.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider2D.h"
#include "game/fighters/BodyParts.h"

class BoxTrigger;
class GameManager;
class Person;

namespace content {

struct BotShot {
    float force = 0;          // the draw, 0.35..2.1 (a drag of force / 2)
    float angle = 0;          // unsigned, degrees from straight up
    float miss = 1e9f;        // closest approach of the tip to the target, world units
    bool entersZone = false;  // the tip reaches the target's zone before any other
};

class DuelBot {
  public:
    explicit DuelBot(GameManager& match);

    // The box of the zone of `fighter` that covers `part`; false when it has none.
    bool zoneBounds(Person& fighter, BodyParts part, eng::Bounds2D& out);
    // The best shot at `target` among the drawable angles and forces. Poses the hero's bow while it
    // searches; the gesture that follows poses it again. With a `zone` box, the shots whose tip
    // enters it before any of the `avoid` boxes (the fighter's other zones) win, closest to the
    // target first.
    BotShot solve(eng::Vec2 target, const eng::Bounds2D* zone = nullptr,
                  const std::vector<eng::Bounds2D>* avoid = nullptr);
    // The drag end for a shot from `press` (the side does not matter: the angle is unsigned).
    static eng::Vec2 dragEnd(eng::Vec2 press, const BotShot& shot);
    // Presses, drags and releases through the match as the touch area would; false when the hero
    // could not shoot (no round, climbing, drawn already).
    bool shoot(const BotShot& shot, eng::Vec2 press = {0, 0});
    // Solves and shoots at that zone of the current enemy.
    bool shootAt(BodyParts part);

  private:
    eng::Ref<GameManager> match_;
    std::vector<BoxTrigger*> zones_;
    std::vector<eng::Bounds2D> avoid_;
};

}  // namespace content
