#pragma once
// An on-screen diagnostic: two labels showing how many helper sequences run and how many wait objects
// are ready. Without labels set by the builder it makes its own, as two children of its object.
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class Text;
}

class CoroutineHelper_Debuger : public eng::Behaviour {
  public:
    eng::Ref<eng::Text> coroutineCountLabel;
    eng::Ref<eng::Text> poolTotalSizeLabel;

    static std::string CoroutineCountText(int64_t count);
    static std::string PoolTotalSizeText(int size);

  protected:
    void awake() override;
    void lateUpdate() override;

  private:
    int64_t shownCount_ = -1;
    int shownSize_ = -1;
    bool shownOnce_ = false;
};
