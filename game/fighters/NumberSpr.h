#pragma once
// A floating damage number drawn with digit sprites (two places below 100, three from 100 up).
#include <array>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "game/data/E_Behaviour.h"

namespace eng {
class Animator;
class SpriteRenderer;
}  // namespace eng

class NumberSpr : public E_Behaviour {
  public:
    static constexpr float kShowTime = 1.5f;
    static constexpr int kMaxShown = 999;

    std::array<eng::SpritePtr, 10> numSprs;
    std::array<eng::Ref<eng::SpriteRenderer>, 3> sprs;
    eng::Ref<eng::Animator> animator;
    eng::Color colorDefault = eng::Color::white();

    void onShow(int num, eng::Vec3 pos);
    void onShow(int num, eng::Vec3 pos, eng::Color color);

    void awake() override;

  private:
    eng::CoroutineHandle pending_{};
};
