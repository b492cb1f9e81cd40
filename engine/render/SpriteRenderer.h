#pragma once
// Draws a sprite at its object's transform: a textured quad with the full world pose (rotation,
// mirroring by negative scale, non-uniform scale), tinted by colour, in sorting order (lower first;
// equal orders draw farther z first, then creation order).
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace eng {

class SpriteRenderer final : public Component {
  public:
    SpriteRenderer();
    explicit SpriteRenderer(SpritePtr sprite);
    ~SpriteRenderer() override;

    const SpritePtr& sprite() const { return sprite_; }
    void setSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool flipX() const { return flipX_; }
    void setFlipX(bool flip) { flipX_ = flip; }
    bool flipY() const { return flipY_; }
    void setFlipY(bool flip) { flipY_ = flip; }

    // Drawn this frame: enabled, with a sprite, on an active object that is not being destroyed.
    bool isVisible() const;
    // The sprite's rectangle in the object's local space (pivot at the origin), flips applied.
    void localCorners(Vec2 out[4]) const;
    uint64_t creationSequence() const { return sequence_; }

    // Every live sprite renderer, in creation order.
    static const std::vector<SpriteRenderer*>& all();

  private:
    friend class Renderer;
    uint64_t canvasFrame_ = 0;  // the frame a canvas drew it (it is then not drawn with the world)
    SpritePtr sprite_;
    Color color_ = Color::white();
    int sortingOrder_ = 0;
    bool enabled_ = true;
    bool flipX_ = false;
    bool flipY_ = false;
    uint64_t sequence_ = 0;
};

}  // namespace eng
