#pragma once
#include "engine/ui/LayoutGroup.h"

namespace eng {

// Cells of one size in rows from the top-left, left to right. The column count is fixed, or as
// many as fit the group's inner width when it is 0.
class GridLayoutGroup final : public LayoutGroup {
  public:
    Vec2 cellSize() const { return cellSize_; }
    void setCellSize(Vec2 s);
    Vec2 spacing() const { return spacing_; }
    void setSpacing(Vec2 s);
    int columnCount() const { return columns_; }
    void setColumnCount(int n);

    // The columns used now.
    int columns() const;
    Vec2 preferredSize() const override;

  protected:
    void place() override;

  private:
    Vec2 cellSize_{100, 100};
    Vec2 spacing_{};
    int columns_ = 0;
};

}  // namespace eng
