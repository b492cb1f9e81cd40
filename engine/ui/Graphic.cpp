/*
 * Gives drawable elements their final colour, clipping area and hit test by combining their own
 * state with the canvas groups and scroll views above them.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"

namespace eng {

RectTransform& Graphic::rectTransform() const {
    if (RectTransform* r = rect_.get()) return *r;
    RectTransform* r = gameObject().getComponent<RectTransform>();
    if (!r) r = gameObject().addComponent<RectTransform>();
    rect_ = r;
    return *r;
}

Color Graphic::effectiveColor() const {
    Color c = color_ * stateTint_;
    c.a *= CanvasGroup::groupAlpha(gameObject());
    return c;
}

bool Graphic::clipRect(Rect& out) const {
    bool clipped = false;
    // Starts at the parent, so a scroll view on the graphic's own object does not clip it.
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        auto* sv = t->gameObject().getComponent<ScrollView>();
        if (!sv || !sv->isActiveAndEnabled()) continue;
        Rect r = sv->clipRect();
        // The first rect is assigned rather than intersected, since the caller's value means
        // nothing yet; without a clipping view, out stays untouched.
        out = clipped ? out.intersect(r) : r;
        clipped = true;
    }
    return clipped;
}

bool Graphic::hitTest(Vec2 screen) const {
    if (!rectTransform().containsScreenPoint(screen)) return false;
    Rect clip;
    return !clipRect(clip) || clip.contains(screen);
}

}  // namespace eng
