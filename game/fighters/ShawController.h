#pragma once
// The spinning saw: throws away every arrow that meets it (the arrow does that, by the "shaw" tag
// on the saw's object) and makes its sound.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "game/fighters/ObstaclesBase.h"

namespace eng {
class Animator;
class AudioSource;
}  // namespace eng

class ShawController : public ObstaclesBase {
  public:
    eng::Ref<eng::AudioSource> audioSource;
    eng::Ref<eng::GameObject> impack;
    eng::Ref<eng::SpriteRenderer> spr;
    eng::Ref<eng::Collider2D> pcollider;
    eng::Ref<eng::Animator> animator;
    std::vector<eng::SpritePtr> sprite_shaws;

    void onDisbleObj() override;
    // The saw's sound at the sound volume; called by an arrow that meets it.
    void playAudio();

  protected:
    void resetLook() override;
};
