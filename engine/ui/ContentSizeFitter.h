#pragma once
#include "engine/core/Behaviour.h"

namespace eng {

// Sizes its object to the preferred size of the layout group on it, so scroll content grows with
// its cells. The layout group applies it after each layout.
class ContentSizeFitter final : public Behaviour {
  public:
    bool fitHeight() const { return fitHeight_; }
    void setFitHeight(bool on) { fitHeight_ = on; }
    bool fitWidth() const { return fitWidth_; }
    void setFitWidth(bool on) { fitWidth_ = on; }

    // Applies the layout group's preferred size now.
    void fit();

  private:
    bool fitHeight_ = true;
    bool fitWidth_ = false;
};

}  // namespace eng
