#pragma once
// An enemy that raises its shield once when its health runs low.
#include "engine/coroutine/Coroutine.h"
#include "game/fighters/Enemy.h"

class Ironpike : public Enemy {
  public:
    eng::Ref<eng::GameObject> protect;  // tag "EnemyProtect"
    bool theFirst = true;

    void init() override;
    void hit(int dame, BodyParts bodyParts, Arrow& arrow) override;
    void die() override;
    void disableProtect();

  private:
    void lowerShield();
    eng::CoroutineHandle protectCall_;
};
