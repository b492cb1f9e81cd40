#pragma once
// Plays its sound at the current effect volume each time its object is shown.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class AudioSource;
}

class GiftSuccessSound : public eng::Behaviour {
  public:
    eng::Ref<eng::AudioSource> audioSource;

  protected:
    void onEnable() override;
    void update() override;
    void onDisable() override;

  private:
    bool tryPlay();
    bool pending_ = false;
};
