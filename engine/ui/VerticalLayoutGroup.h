#pragma once
#include "engine/ui/LayoutGroup.h"

namespace eng {

// Cells in a column from the top, each at its own height, spaced; with controlChildWidth the
// cells take the group's inner width.
class VerticalLayoutGroup final : public LayoutGroup {
  public:
    float spacing() const { return spacing_; }
    void setSpacing(float s);
    bool controlChildWidth() const { return controlWidth_; }
    void setControlChildWidth(bool on);

    Vec2 preferredSize() const override;

  protected:
    void place() override;

  private:
    float spacing_ = 0;
    bool controlWidth_ = false;
};

}  // namespace eng
