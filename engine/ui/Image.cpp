/*
 * Works out which part of a rect a picture covers and which part of the picture shows there.
 * drawRect() fits the aspect ratio first, then crops by the fill amount, so the fill is a fraction
 * of the fitted picture.
 */
#include "engine/ui/Image.h"

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void Image::setFillAmount(float amount) {
    if (!(amount >= 0)) {
        if (amount != amount) QC_LOG_WARN("Fill amount NaN on '{}'; shown empty", name());
        amount = 0;
    }
    fillAmount_ = std::min(amount, 1.f);
}

Vec2 Image::nativeSize() const {
    if (!sprite_) return {};
    return sprite_->size * sprite_->pixelsPerUnit;
}

void Image::setNativeSize() {
    if (!sprite_) return;
    rectTransform().setSizeWithCurrentAnchors(nativeSize());
}

void Image::drawRect(Rect& local, Rect& uv) const {
    local = rectTransform().rect();
    uv = {0, 0, 1, 1};
    Vec2 native = nativeSize();
    if (preserveAspect_ && native.x > 0 && native.y > 0 && local.width > 0 && local.height > 0) {
        float aspect = native.x / native.y;
        // The rect is wider than the picture: a square picture in a 200x100 rect becomes 100 wide,
        // shifted right by 50.
        if (local.width / local.height > aspect) {
            float w = local.height * aspect;
            local.x += (local.width - w) * 0.5f;
            local.width = w;
        } else {
            float h = local.width / aspect;
            local.y += (local.height - h) * 0.5f;
            local.height = h;
        }
    }
    float f = fillAmount_;
    // Must run before the width shrinks: with fill 0.25 and width 200, x moves by 150 and uv
    // starts at 0.75.
    if (fillOrigin_ == FillOrigin::Right) {
        local.x += local.width * (1 - f);
        uv.x = 1 - f;
    }
    local.width *= f;
    uv.width = f;
}

}  // namespace eng
