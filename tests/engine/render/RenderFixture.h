#pragma once
// An engine with a camera and an offscreen software renderer, plus helpers to read what was drawn.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/render/VectorArt.h"

namespace qc_test {

inline constexpr eng::Color kBackground = eng::Color::hex(0x000000);
inline constexpr eng::Color kRed = eng::Color::hex(0xFF0000);
inline constexpr eng::Color kGreen = eng::Color::hex(0x00FF00);
inline constexpr eng::Color kBlue = eng::Color::hex(0x0000FF);

// A sprite filled edge to edge with one colour.
inline eng::SpritePtr solidSprite(eng::Color c, eng::Vec2 size = {1, 1}) {
    return eng::VectorArt::makeSprite("solid", size,
                                      [c](eng::VectorArt& a) { a.rect(0, 0, 100, 100).fill(c); });
}

// Left half one colour, right half another: shows mirroring and rotation.
inline eng::SpritePtr twoToneSprite(eng::Color left, eng::Color right, eng::Vec2 size) {
    return eng::VectorArt::makeSprite("two-tone", size, [left, right](eng::VectorArt& a) {
        a.rect(0, 0, 50, 100).fill(left);
        a.rect(50, 0, 50, 100).fill(right);
    });
}

inline bool near(eng::Color a, eng::Color b, float tolerance = 0.06f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance;
}

// How two frames of one scene differ: the pixels the software one drew (not background) and the
// pixels whose colours are further apart than the tolerance.
struct FrameDifference {
    int inked = 0, differing = 0;
};
inline FrameDifference compareFrames(const eng::Texture2D& software, const eng::Texture2D& other,
                                     float tolerance) {
    FrameDifference d;
    EXPECT_EQ(other.width(), software.width());
    EXPECT_EQ(other.height(), software.height());
    if (other.width() != software.width() || other.height() != software.height()) return d;
    for (int y = 0; y < software.height(); ++y)
        for (int x = 0; x < software.width(); ++x) {
            const eng::Color s = software.getPixel(x, y);
            d.inked += near(s, kBackground) ? 0 : 1;
            d.differing += near(s, other.getPixel(x, y), tolerance) ? 0 : 1;
        }
    return d;
}

class RenderFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        renderer = &engine.system<eng::Renderer>();
        ASSERT_TRUE(renderer->openOffscreen(540, 960));
        eng::GameObject* cam = eng::GameObject::create("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({0, 0, -10});
        camera = cam->addComponent<eng::Camera>();
        camera->setOrthographicSize(5);
        camera->setBackgroundColor(kBackground);
    }
    void TearDown() override {
        eng::Screen::setWindowSize(eng::Screen::kDefaultWidth, eng::Screen::kDefaultHeight);
    }

    // Draws the frame and reads it back.
    const eng::Texture2D& draw() {
        renderer->drawFrame();
        EXPECT_TRUE(renderer->readFrame(frame));
        return frame;
    }
    // The drawn colour at a world point.
    eng::Color at(eng::Vec2 world) const {
        eng::Vec3 s = camera->worldToScreenPoint({world, 0});
        return frame.getPixel(static_cast<int>(std::floor(s.x)), static_cast<int>(std::floor(s.y)));
    }

    eng::Engine engine;
    eng::Renderer* renderer = nullptr;
    eng::Camera* camera = nullptr;
    eng::Texture2D frame;
};

}  // namespace qc_test
