/*
 * Stacks cells downwards from the top padding and reports the size that the column needs.
 */
#include "engine/ui/VerticalLayoutGroup.h"

namespace eng {

void VerticalLayoutGroup::setSpacing(float s) {
    spacing_ = s;
    setDirty();
}

void VerticalLayoutGroup::setControlChildWidth(bool on) {
    controlWidth_ = on;
    setDirty();
}

Vec2 VerticalLayoutGroup::preferredSize() const {
    Padding p = padding();
    float h = 0, w = 0;
    int n = 0;
    forEachCell([&](RectTransform& cell) {
        Vec2 s = cell.size();
        h += s.y;
        w = std::max(w, s.x);
        ++n;
    });
    // Gaps lie between cells only: three cells of 50 with spacing 10 need 150 + 20 = 170.
    if (n > 1) h += spacing_ * static_cast<float>(n - 1);
    // Controlled cells follow the group, so its present width is reported instead of the widest
    // cell.
    if (controlWidth_) w = rect().size().x - p.left - p.right;
    return {p.left + w + p.right, p.top + h + p.bottom};
}

void VerticalLayoutGroup::place() {
    Padding p = padding();
    float inner = rect().size().x - p.left - p.right;
    float y = p.top;
    forEachCell([&](RectTransform& cell) {
        Vec2 s = cell.size();
        if (controlWidth_) s.x = inner;
        float x = p.left;
        // With an inner width of 300, a cell of 100 moves right by 100 when centred and by 200
        // when right-aligned.
        if (childAlignment() == Align::Center) x += (inner - s.x) * 0.5f;
        if (childAlignment() == Align::Right) x += inner - s.x;
        placeCell(cell, x, y, s);
        y += s.y + spacing_;
    });
}

}  // namespace eng
