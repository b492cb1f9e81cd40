#pragma once
// One platform of the staircase: a block and two to five steps rising diagonally from it. Each
// activation (new or taken from the pool) lays it out anew with a random step count.
#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class SpriteRenderer;
}

class Platform : public eng::Behaviour {
  public:
    static constexpr int kMinSteps = 2, kMaxSteps = 5;

    // Element 0 is the block, 1.. the steps from the bottom up; each carries a 2D collider.
    std::vector<eng::Ref<eng::SpriteRenderer>> sprs;
    std::vector<eng::Ref<eng::SpriteRenderer>> listActive;
    // Lowest local x of the first step by step count (index num - 2).
    std::array<float, 4> posYMax{-1.6f, -1.1f, -0.6f, -0.1f};
    int num = 0;

    void onEnable() override;

    void setNumPlatform(int num, float posXminPlatform1);
    void setColor(eng::Color color);
    eng::Color getColor() const;
    void setSortingOder(int oder);
    int getSortingOder() const;
    int getNum() const;
    float getPosYTop() const;
    eng::Vec3 getPosXPlatform1() const;
    eng::Vec2 getPosIdle() const;
    void setCollider(bool act);

  private:
    void layOut(int steps, float maxX1);
};
