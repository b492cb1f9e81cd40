#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/DrawSequence.h"

namespace eng {
namespace {
std::vector<SpriteRenderer*>& registry() {
    static std::vector<SpriteRenderer*> list;
    return list;
}
}  // namespace

SpriteRenderer::SpriteRenderer() : sequence_(nextDrawSequence()) {
    registry().push_back(this);
}

SpriteRenderer::SpriteRenderer(SpritePtr sprite) : SpriteRenderer() {
    sprite_ = std::move(sprite);
}

SpriteRenderer::~SpriteRenderer() {
    auto& list = registry();
    // Creation order is kept, so the newest renderers (destroyed most often) sit at the back.
    auto it = std::find(list.rbegin(), list.rend(), this);
    if (it != list.rend()) list.erase(std::next(it).base());
}

const std::vector<SpriteRenderer*>& SpriteRenderer::all() {
    return registry();
}

bool SpriteRenderer::isVisible() const {
    return enabled_ && sprite_ && !pendingDestroy() && !gameObject().isPendingDestroy() &&
           gameObject().activeInHierarchy();
}

void SpriteRenderer::localCorners(Vec2 out[4]) const {
    Vec2 size = sprite_ ? sprite_->size : Vec2{1, 1};
    Vec2 pivot = sprite_ ? sprite_->pivot : Vec2{0.5f, 0.5f};
    float x0 = -pivot.x * size.x, x1 = (1.f - pivot.x) * size.x;
    float y0 = -pivot.y * size.y, y1 = (1.f - pivot.y) * size.y;
    // A flip mirrors the picture about the pivot: each edge moves to the other side.
    if (flipX_) x0 = -x0, x1 = -x1;
    if (flipY_) y0 = -y0, y1 = -y1;
    // Top left, top right, bottom right, bottom left: the texture's rows run top down.
    out[0] = {x0, y1};
    out[1] = {x1, y1};
    out[2] = {x1, y0};
    out[3] = {x0, y0};
}

}  // namespace eng
