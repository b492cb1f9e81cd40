#pragma once
// The wooden plank: catches the arrows of both sides and spins when struck.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/fighters/ObstaclesBase.h"

namespace eng {
class AudioSource;
class Rigidbody2D;
}  // namespace eng

class WoodController : public ObstaclesBase {
  public:
    static constexpr int kTorqueMin = 20, kTorqueMax = 50;  // size of the spin given by a hit

    eng::Ref<eng::Rigidbody2D> rigBody;
    eng::Ref<eng::AudioSource> audioSource;
    eng::Ref<eng::GameObject> impack;
    eng::Ref<eng::SpriteRenderer> spr;
    eng::Ref<eng::Collider2D> pcollider;

    void onDisbleObj() override;
    // Signed spin for an arrow at `arrow` relative to the plank at `plank`: positive left of and
    // below it, or at or right of and at or above it; negative otherwise.
    static float spinTorque(eng::Vec2 arrow, eng::Vec2 plank);

    void onTriggerEnter2D(eng::Collider2D& other) override;

  protected:
    void resetLook() override;
};
