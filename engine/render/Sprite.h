#pragma once
// A picture placed in the world or the UI: a size in world units, a pivot, and either vector art
// (drawn at the pixel size it is shown at) or fixed pixels. Sprites are shared assets.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

typedef struct _cairo cairo_t;

namespace eng {

struct PixelImage {
    int width = 0, height = 0;
    std::vector<uint32_t> rgba;  // straight alpha, 0xAABBGGRR in memory order R,G,B,A
};

class Sprite {
  public:
    std::string name;
    Vec2 size{1, 1};         // world units at scale 1
    Vec2 pivot{0.5f, 0.5f};  // fraction of the size, from the bottom left
    float pixelsPerUnit = 100;
    // Vector art drawn into a surface of w × h pixels (y down, as cairo draws).
    std::function<void(cairo_t*, double w, double h)> draw;
    std::shared_ptr<const PixelImage> pixels;
    bool placeholder = false;  // stands in for a missing resource
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace eng
