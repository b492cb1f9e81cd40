/*
 * Turns anchors, pivot, anchored position and size delta into a rect and a Transform position.
 * Setters pass through ensure(), store their values and recompute; readers such as rect() and
 * canvas() call ensure() to catch up with a new parent or a moved Transform. recompute() does the
 * arithmetic, and written_ holds the local position it last produced, so a different value found
 * on the Transform counts as a move from outside.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace eng {

void RectTransform::setAnchorMin(Vec2 a) {
    setAnchors(a, anchorMax_);
}
void RectTransform::setAnchorMax(Vec2 a) {
    setAnchors(anchorMin_, a);
}

void RectTransform::setAnchors(Vec2 min, Vec2 max) {
    // Must run before the new values go in: it folds a move made directly on the Transform into
    // anchoredPosition_, which the recompute would otherwise write over.
    ensure();
    anchorMin_ = min;
    anchorMax_ = max;
    recomputeSubtree();
}

void RectTransform::setPivot(Vec2 p) {
    ensure();
    pivot_ = p;
    recomputeSubtree();
}

Vec2 RectTransform::anchoredPosition() const {
    ensure();
    return anchoredPosition_;
}

void RectTransform::setAnchoredPosition(Vec2 p) {
    ensure();
    anchoredPosition_ = p;
    recompute();  // a move changes no rect, so the elements below keep their layout
}

void RectTransform::setSizeDelta(Vec2 s) {
    ensure();
    sizeDelta_ = s;
    recomputeSubtree();
}

void RectTransform::setLayout(Vec2 anchorMin, Vec2 anchorMax, Vec2 anchoredPosition, Vec2 sizeDelta) {
    ensure();
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    anchoredPosition_ = anchoredPosition;
    sizeDelta_ = sizeDelta;
    recomputeSubtree();
}

void RectTransform::setSizeWithCurrentAnchors(Vec2 size) {
    ensure();
    Vec2 parentSize = parentRect() ? parentRect()->rect().size() : Vec2{};
    // The anchors' span is taken off because recompute() adds it back: with anchors 0 to 1 in a
    // parent 400 wide, a size of 300 gives a delta of -100.
    Vec2 span{(anchorMax_.x - anchorMin_.x) * parentSize.x, (anchorMax_.y - anchorMin_.y) * parentSize.y};
    setSizeDelta(size - span);
}

Vec2 RectTransform::offsetMin() const {
    Vec2 a = anchoredPosition();
    return {a.x - sizeDelta_.x * pivot_.x, a.y - sizeDelta_.y * pivot_.y};
}

Vec2 RectTransform::offsetMax() const {
    Vec2 a = anchoredPosition();
    return {a.x + sizeDelta_.x * (1 - pivot_.x), a.y + sizeDelta_.y * (1 - pivot_.y)};
}

void RectTransform::setOffsets(Vec2 mn, Vec2 mx) {
    ensure();
    // Inverse of offsetMin() and offsetMax(): with pivot 0.5, offsets of 10 and -10 give a size
    // delta of -20 and an anchored position of 10 - 10 = 0.
    sizeDelta_ = mx - mn;
    anchoredPosition_ = {mn.x + sizeDelta_.x * pivot_.x, mn.y + sizeDelta_.y * pivot_.y};
    recomputeSubtree();
}

void RectTransform::stretchToParent() {
    setLayout({0, 0}, {1, 1}, {}, {});
}

Rect RectTransform::rect() const {
    ensure();
    return rect_;
}

// Only the immediate parent is asked; when it has neither component, recompute() works from an
// empty rect at the origin.
RectTransform* RectTransform::parentRect() const {
    Transform* p = transform().parent();
    if (!p) return nullptr;
    if (auto* rt = p->gameObject().getComponent<RectTransform>()) return rt;
    // A canvas built in the same scope has not woken yet; its rect is made on first need.
    if (auto* canvas = p->gameObject().getComponent<Canvas>()) return &canvas->rectTransform();
    return nullptr;
}

Canvas* RectTransform::canvas() const {
    ensure();
    return canvas_.get();
}

void RectTransform::refresh() {
    // An outside move is adopted only under the same parent, since re-parenting may by itself have
    // changed the local position.
    if (computed_ && transform().parent() == parentSeen_) adoptExternalMove();
    recomputeSubtree();
}

void RectTransform::ensure() const {
    if (!computed_ || transform().parent() != parentSeen_)
        recomputeSubtree();  // new parent: the layout decides the place, not the old world pose
    else
        adoptExternalMove();
}

void RectTransform::adoptExternalMove() const {
    if (canvas_.get() && &canvas_->gameObject() == &gameObject()) return;  // the canvas places itself
    Vec3 lp = transform().localPosition();
    Vec2 now{lp.x, lp.y};
    if (now == written_) return;
    // The anchored position is a plain offset within the local position, so the difference carries
    // over one to one: written 10, now 15, adds 5. Updating written_ keeps the next call from
    // adding it again.
    anchoredPosition_ += now - written_;
    written_ = now;
    ++layoutVersion_;
}

void RectTransform::recompute() const {
    Transform& t = transform();
    parentSeen_ = t.parent();
    computed_ = true;
    Canvas* root = Canvas::rootCanvasOf(t);
    canvas_ = root;
    Rect before = rect_;
    if (root && &root->gameObject() == &gameObject()) {
        // The root canvas covers the screen; its pivot is the screen centre.
        Vec2 s = root->size();
        rect_ = {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
        if (!(rect_ == before)) ++layoutVersion_;
        return;
    }
    Rect pr{};
    if (RectTransform* parent = parentRect()) pr = parent->rect();
    // Take a parent rect starting at x -200 with width 400, anchors 0 and 1, size delta 100, pivot
    // 0.5 and anchored x 10: the anchors land at -200 and 200, the size is 500, the position 10
    // and the rect starts at -250.
    float ax0 = pr.x + anchorMin_.x * pr.width, ax1 = pr.x + anchorMax_.x * pr.width;
    float ay0 = pr.y + anchorMin_.y * pr.height, ay1 = pr.y + anchorMax_.y * pr.height;
    Vec2 size{ax1 - ax0 + sizeDelta_.x, ay1 - ay0 + sizeDelta_.y};
    Vec2 pos{ax0 + (ax1 - ax0) * pivot_.x + anchoredPosition_.x,
             ay0 + (ay1 - ay0) * pivot_.y + anchoredPosition_.y};
    rect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    Vec3 lp = t.localPosition();
    if (lp.x != pos.x || lp.y != pos.y) t.setLocalPosition({pos.x, pos.y, lp.z});
    // Compared with the last layout result, so a recompute that changes nothing leaves the version
    // alone; written_ must be updated after this test.
    if (!(rect_ == before) || pos != written_) ++layoutVersion_;
    written_ = pos;
}

void RectTransform::recomputeSubtree() const {
    recompute();
    recomputeChildren(transform());
}

// A child without a RectTransform ends the descent on its branch. An outside move is adopted
// before the child's recompute, which would otherwise reset it.
void RectTransform::recomputeChildren(const Transform& t) {
    const auto& kids = t.children();
    for (size_t i = 0; i < kids.size(); ++i) {
        if (auto* rt = kids[i]->gameObject().getComponent<RectTransform>()) {
            if (rt->computed_ && kids[i]->parent() == rt->parentSeen_) rt->adoptExternalMove();
            rt->recomputeSubtree();
        }
    }
}

Affine2D RectTransform::screenMatrix() const {
    ensure();
    Canvas* c = canvas_.get();
    if (!c) return transform().worldMatrix();  // outside any canvas a world point is a screen point
    uint32_t wv = transform().worldVersion(), cv = c->version();
    if (wv != screenWorldVersion_ || cv != screenCanvasVersion_) {
        screen_ = c->worldToScreen() * transform().worldMatrix();
        screenWorldVersion_ = wv;
        screenCanvasVersion_ = cv;
    }
    return screen_;
}

void RectTransform::screenCorners(Vec2 out[4]) const {
    Rect r = rect();
    Affine2D m = screenMatrix();
    out[0] = m.apply({r.xMin(), r.yMin()});
    out[1] = m.apply({r.xMin(), r.yMax()});
    out[2] = m.apply({r.xMax(), r.yMax()});
    out[3] = m.apply({r.xMax(), r.yMin()});
}

Rect RectTransform::screenRect() const {
    Vec2 c[4];
    screenCorners(c);
    // Takes the extremes of all four corners, because a rotation can make any of them the lowest:
    // a 100 by 100 square turned by 45 degrees is about 141 wide.
    Vec2 mn = c[0], mx = c[0];
    for (int i = 1; i < 4; ++i) {
        mn = {std::min(mn.x, c[i].x), std::min(mn.y, c[i].y)};
        mx = {std::max(mx.x, c[i].x), std::max(mx.y, c[i].y)};
    }
    return Rect::fromMinMax(mn, mx);
}

void RectTransform::worldCorners(Vec2 out[4]) const {
    // rect() comes first because its ensure() may move the Transform, which changes the world
    // matrix.
    Rect r = rect();
    const Affine2D& m = transform().worldMatrix();
    out[0] = m.apply({r.xMin(), r.yMin()});
    out[1] = m.apply({r.xMin(), r.yMax()});
    out[2] = m.apply({r.xMax(), r.yMax()});
    out[3] = m.apply({r.xMax(), r.yMin()});
}

Vec2 RectTransform::worldCenter() const {
    return transform().worldMatrix().apply(rect().center());
}

Vec2 RectTransform::screenToLocal(Vec2 screen) const {
    return screenMatrix().inverse().apply(screen);
}

// Tests in the element's own space, so a rotated element is matched by its true shape and not by
// its screen bounds. A determinant near zero is refused because such a matrix has no usable
// inverse.
bool RectTransform::containsScreenPoint(Vec2 screen) const {
    Affine2D m = screenMatrix();
    if (std::fabs(m.determinant()) < 1e-12f) return false;  // scaled to nothing
    return rect().contains(m.inverse().apply(screen));
}

}  // namespace eng
