#pragma once
// An enemy that looses three arrows at every shot and raises its shield once when its health runs low.
#include "engine/coroutine/Coroutine.h"
#include "game/fighters/Enemy.h"

class Dravok : public Enemy {
  public:
    eng::Ref<eng::GameObject> protect;  // tag "EnemyProtect"
    bool theFirst = true;

    void init() override;
    void idle() override;
    void hit(int dame, BodyParts bodyParts, Arrow& arrow) override;
    void die() override;
    void disableProtect();

  private:
    void lowerShield();
    eng::CoroutineHandle protectCall_;
};
