/*
 * Arranges equal cells in rows. preferredSize() and place() both count the cells and take the
 * column count from columns(), so the size reported and the placement agree on where rows break.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <cmath>

namespace eng {

void GridLayoutGroup::setCellSize(Vec2 s) {
    cellSize_ = s;
    setDirty();
}

void GridLayoutGroup::setSpacing(Vec2 s) {
    spacing_ = s;
    setDirty();
}

void GridLayoutGroup::setColumnCount(int n) {
    columns_ = std::max(0, n);
    setDirty();
}

int GridLayoutGroup::columns() const {
    if (columns_ > 0) return columns_;
    Padding p = padding();
    float inner = rect().size().x - p.left - p.right;
    float step = cellSize_.x + spacing_.x;
    if (step <= 0) return 1;
    // n columns have n - 1 gaps, hence the extra spacing: inner width 320, cells of 100 and
    // spacing 10 give 330 / 110 = 3. The small term absorbs rounding just under a whole number,
    // and the minimum of 1 keeps the row division valid.
    return std::max(1, static_cast<int>(std::floor((inner + spacing_.x) / step + 1e-4f)));
}

Vec2 GridLayoutGroup::preferredSize() const {
    Padding p = padding();
    int n = 0;
    forEachCell([&](RectTransform&) { ++n; });
    int cols = columns();
    // Rounds up: 7 cells in 3 columns need 3 rows.
    int rows = (n + cols - 1) / cols;
    float w = cols * cellSize_.x + static_cast<float>(cols - 1) * spacing_.x;
    float h = rows > 0 ? rows * cellSize_.y + static_cast<float>(rows - 1) * spacing_.y : 0.f;
    return {p.left + w + p.right, p.top + h + p.bottom};
}

void GridLayoutGroup::place() {
    Padding p = padding();
    int n = 0;
    forEachCell([&](RectTransform&) { ++n; });
    int cols = columns();
    // Alignment moves the columns in use as one block, so two cells in a three-column grid are
    // still centred; a short last row starts at the block's left edge.
    int used = std::min(cols, n);
    float inner = rect().size().x - p.left - p.right;
    float block = used * cellSize_.x + static_cast<float>(std::max(0, used - 1)) * spacing_.x;
    float x0 = p.left;
    if (childAlignment() == Align::Center) x0 += (inner - block) * 0.5f;
    if (childAlignment() == Align::Right) x0 += inner - block;
    int i = 0;
    forEachCell([&](RectTransform& cell) {
        int col = i % cols, row = i / cols;
        placeCell(cell, x0 + col * (cellSize_.x + spacing_.x), p.top + row * (cellSize_.y + spacing_.y),
                  cellSize_);
        ++i;
    });
}

}  // namespace eng
