#pragma once
// A coin thrown from a defeated enemy: it bounces on the stairs, rests a moment after its first
// touch, then flies to the HUD's coin counter and adds one coin there.
#include "engine/core/Ref.h"
#include "game/data/E_Behaviour.h"

namespace eng {
class Collider2D;
struct Collision2D;
class GameObject;
class Rigidbody2D;
}  // namespace eng
class GameManager;

class Coin : public E_Behaviour {
  public:
    // World units per second towards the counter: about half a second from the stairs to the HUD,
    // so the flight is seen (the view is 10 units tall).
    static constexpr float speed = 12.f;
    static constexpr float kRestTime = 1.f;  // from the first touch to the flight
    static constexpr float kArriveDistance = 0.1f;
    static constexpr float kLostAfter = 5.f;  // seconds after the throw without a touch: fallen clear

    eng::Ref<eng::Rigidbody2D> rigidbody2d;
    eng::Ref<eng::GameObject> objTarget;  // the hero, set at the throw; not otherwise used
    bool isMove = false;
    eng::Ref<eng::Collider2D> collider2d;
    eng::Ref<GameManager> gameManager;

    // Throws the coin; the caller has placed and activated it.
    void onFire();

    void update() override;
    void onCollisionEnter2D(eng::Collision2D& collision) override;
    void onDisable() override;

  private:
    bool restPlanned_ = false;
    float thrownAt_ = 0;
};
