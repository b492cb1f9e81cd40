#pragma once
// A thick polyline through its points, in world space or in the object's local space, with a width
// and colour that run from the start to the end of the line. Drawn among the sprites by sorting order.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class LineRenderer final : public Component {
  public:
    LineRenderer();
    ~LineRenderer() override;

    int positionCount() const { return static_cast<int>(points_.size()); }
    // New points start at the origin; existing ones are kept.
    void setPositionCount(int count);
    Vec3 getPosition(int index) const;
    // Out-of-range indices are ignored.
    void setPosition(int index, Vec3 p);
    void setPositions(std::initializer_list<Vec3> points);
    void setPositions(const std::vector<Vec3>& points);
    const std::vector<Vec3>& positions() const { return points_; }

    bool useWorldSpace() const { return useWorldSpace_; }
    void setUseWorldSpace(bool world) { useWorldSpace_ = world; }
    float startWidth() const { return startWidth_; }
    float endWidth() const { return endWidth_; }
    void setStartWidth(float w) { startWidth_ = w; }
    void setEndWidth(float w) { endWidth_ = w; }
    void setWidth(float w) { startWidth_ = endWidth_ = w; }
    Color startColor() const { return startColor_; }
    Color endColor() const { return endColor_; }
    void setStartColor(Color c) { startColor_ = c; }
    void setEndColor(Color c) { endColor_ = c; }
    void setColor(Color c) { startColor_ = endColor_ = c; }
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

    bool isVisible() const;
    // Point i in world space.
    Vec2 worldPoint(int index) const;
    uint64_t creationSequence() const { return sequence_; }

    static const std::vector<LineRenderer*>& all();

  private:
    friend class Renderer;
    uint64_t canvasFrame_ = 0;  // the frame a canvas drew it (it is then not drawn with the world)
    std::vector<Vec3> points_;
    bool useWorldSpace_ = true;
    float startWidth_ = 0.1f, endWidth_ = 0.1f;
    Color startColor_ = Color::white(), endColor_ = Color::white();
    int sortingOrder_ = 0;
    bool enabled_ = true;
    uint64_t sequence_ = 0;
};

}  // namespace eng
