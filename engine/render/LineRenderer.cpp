/*
 * Stores a polyline's points and settings and keeps a list of live lines, which the renderer walks
 * through all(). Constructing a line also draws its creation number, the last tie-breaker of the
 * draw order.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/DrawSequence.h"

namespace eng {
namespace {
std::vector<LineRenderer*>& registry() {
    static std::vector<LineRenderer*> list;
    return list;
}
}  // namespace

LineRenderer::LineRenderer() : sequence_(nextDrawSequence()) {
    registry().push_back(this);
}

LineRenderer::~LineRenderer() {
    auto& list = registry();
    auto it = std::find(list.rbegin(), list.rend(), this);
    // A reverse iterator's base() is one element further on, so the step to next makes it point at
    // the element found.
    if (it != list.rend()) list.erase(std::next(it).base());
}

const std::vector<LineRenderer*>& LineRenderer::all() {
    return registry();
}

void LineRenderer::setPositionCount(int count) {
    points_.resize(static_cast<size_t>(std::max(0, count)));
}

Vec3 LineRenderer::getPosition(int index) const {
    // An index out of range reads as the origin, so worldPoint() needs no check of its own.
    if (index < 0 || index >= positionCount()) return {};
    return points_[static_cast<size_t>(index)];
}

void LineRenderer::setPosition(int index, Vec3 p) {
    if (index < 0 || index >= positionCount()) return;
    points_[static_cast<size_t>(index)] = p;
}

void LineRenderer::setPositions(std::initializer_list<Vec3> points) {
    points_.assign(points.begin(), points.end());
}
void LineRenderer::setPositions(const std::vector<Vec3>& points) {
    points_ = points;
}

bool LineRenderer::isVisible() const {
    // Fewer than two points make no segment.
    return enabled_ && points_.size() >= 2 && !pendingDestroy() && !gameObject().isPendingDestroy() &&
           gameObject().activeInHierarchy();
}

Vec2 LineRenderer::worldPoint(int index) const {
    Vec2 p = getPosition(index).xy();
    return useWorldSpace_ ? p : transform().transformPoint(p);
}

}  // namespace eng
