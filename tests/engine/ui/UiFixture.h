#pragma once
// A canvas on a 1080 × 1920 screen (one pixel per canvas unit, so screen and canvas numbers agree)
// and helpers that drive the pointer through the real input queue and frame.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng {
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "{" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << "}";
}
inline void PrintTo(const Vec2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
}  // namespace eng

namespace uitest {

class UiFixture : public ::testing::Test {
  protected:
    UiFixture() {
        eng::Input::setScreenSize({1080, 1920});
        canvasObject = eng::GameObject::create("Canvas");
        canvas = canvasObject->addComponent<eng::Canvas>();
    }

    // An element under parent (the canvas when null) with fixed anchors at the point `anchor`.
    eng::GameObject* element(const char* name, eng::Transform* parent, eng::Vec2 anchor, eng::Vec2 position,
                             eng::Vec2 size) {
        return element(name, parent, anchor, anchor, position, size);
    }
    eng::GameObject* element(const char* name, eng::Transform* parent, eng::Vec2 anchorMin,
                             eng::Vec2 anchorMax, eng::Vec2 position, eng::Vec2 sizeDelta) {
        auto* go = eng::GameObject::create(name, parent ? parent : &canvasObject->transform());
        go->addComponent<eng::RectTransform>()->setLayout(anchorMin, anchorMax, position, sizeDelta);
        return go;
    }

    void step() { engine.step(1 / 60.f); }
    void tap(eng::Vec2 p) {
        eng::Input::injectPointerDown(p);
        eng::Input::injectPointerUp(p);
        step();
    }
    // Press, move in `moves` frames to `to`, release there.
    void drag(eng::Vec2 from, eng::Vec2 to, int moves = 4) {
        eng::Input::injectPointerDown(from);
        step();
        for (int i = 1; i <= moves; ++i) {
            eng::Input::injectPointerMove(from + (to - from) * (static_cast<float>(i) / moves));
            step();
        }
        eng::Input::injectPointerUp(to);
        step();
    }

    eng::Engine engine;  // first: everything below lives in it
    eng::GameObject* canvasObject = nullptr;
    eng::Canvas* canvas = nullptr;
};

}  // namespace uitest
