#pragma once
// The hanging rope with its weight: catches the arrows of both sides and is pushed away from the
// side the arrow came from.
#include "engine/core/Ref.h"
#include "game/fighters/ObstaclesBase.h"

namespace eng {
class AudioSource;
class Rigidbody2D;
}  // namespace eng

class RopeController : public ObstaclesBase {
  public:
    static constexpr float kPushUp = 50.f;

    eng::Ref<eng::Rigidbody2D> rigBody;
    eng::Ref<eng::AudioSource> audioSource;
    eng::Ref<eng::GameObject> impack;
    eng::Ref<eng::SpriteRenderer> spr;
    eng::Ref<eng::Collider2D> pcollider;

    void onDisbleObj() override;
    // Horizontal push for an arrow at `arrowX` on a rope at `ropeX`: away from the arrow's side
    // (-2000..-1001 from the right or level with it, 1000..1999 from the left).
    static float pushX(float arrowX, float ropeX);

    void onTriggerEnter2D(eng::Collider2D& other) override;

  protected:
    void resetLook() override;
};
