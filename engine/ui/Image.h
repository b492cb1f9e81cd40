#pragma once
// A picture (or, without a sprite, a plain coloured rectangle) filling its rect. The fill amount
// crops it horizontally, for bars; it is always applied, and 1 shows the whole picture.
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace eng {

class Image : public Graphic {
  public:
    enum class FillOrigin : uint8_t { Left, Right };

    const SpritePtr& sprite() const { return sprite_; }
    void setSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);  // clamped to [0, 1]
    FillOrigin fillOrigin() const { return fillOrigin_; }
    void setFillOrigin(FillOrigin o) { fillOrigin_ = o; }
    // Keep the picture's proportions: it is fitted inside the rect and centred.
    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool on) { preserveAspect_ = on; }

    // The picture's own size in canvas units (its pixel size: world size × pixels per unit).
    Vec2 nativeSize() const;
    // Sizes the rect to the picture; nothing without a sprite.
    void setNativeSize();

    // Where to draw: the part of the rect the picture covers (own space, canvas units) and the
    // part of the picture shown there, as fractions of it (y up). Empty when the fill is 0.
    void drawRect(Rect& local, Rect& uv) const;

  private:
    SpritePtr sprite_;
    float fillAmount_ = 1;
    FillOrigin fillOrigin_ = FillOrigin::Left;
    bool preserveAspect_ = false;
};

}  // namespace eng
