#pragma once
// Turns a vector sprite into pixels at a given size: cairo draws it antialiased (premultiplied), and
// the result is converted to the straight alpha SDL textures blend with. Fully transparent pixels
// take the colour of an opaque neighbour, so filtering at the edges does not bleed dark fringes.
#include <cstdint>
#include <vector>

#include "engine/render/Sprite.h"

namespace eng {

class SpriteBaker {
  public:
    // Bakes the sprite's art at width × height pixels into rgba (bytes R, G, B, A, rows top down).
    // A sprite without art bakes the placeholder. False (rgba emptied) when cairo fails.
    static bool bake(const Sprite& sprite, int width, int height, std::vector<uint32_t>& rgba);
    // Converts cairo's premultiplied ARGB32 rows to straight RGBA, with the edge colour bleed.
    static void unpremultiply(const uint8_t* argb, int width, int height, int stride,
                              std::vector<uint32_t>& rgba);
};

}  // namespace eng
