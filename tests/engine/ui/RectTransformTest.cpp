/*
 * Checks where RectTransform puts a rectangle in canvas, screen and world space. A table of anchor
 * and pivot setups is run at two screen sizes, and further tests change a parent, the screen, the
 * transform or the camera and read the position again. Canvas units become pixels through the
 * canvas's scale factor, and pixels become world units through the mapping given to eng::Input.
 * Changes to a rectangle are read back at once, while a new screen size or camera position is
 * followed by a step so that the canvas can catch up.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFixture.h"

using eng::Rect;
using eng::RectTransform;
using eng::Vec2;

namespace {

// Uses EXPECT rather than ASSERT, so one failure reports all the wrong components, and what tells
// which case they belong to.
void expectRectNear(const Rect& got, const Rect& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.width, want.width, 0.01f) << what;
    EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

struct AnchorCase {
    const char* name;
    // Runs on an element that is already centre-anchored at 100 × 100. A case that sets no pivot
    // relies on the default, the centre.
    std::function<void(RectTransform&)> setup;
    // The expected rect in canvas units from the canvas's bottom-left corner, for a canvas W × H.
    std::function<Rect(float W, float H)> expected;
};

const AnchorCase kCases[] = {
    {"centre",
     [](RectTransform& r) {
         // The arguments are the two anchors, the position of the pivot relative to them, and the
         // size added to the anchor span.
         r.setLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
     },
     [](float W, float H) {
         return Rect{W / 2 - 100, H / 2 - 50, 200, 100};
     }},
    {"centre with a bottom-left pivot",
     [](RectTransform& r) {
         r.setPivot({0, 0});
         r.setLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
     },
     [](float W, float H) {
         return Rect{W / 2, H / 2, 100, 100};
     }},
    {"top-left corner",
     [](RectTransform& r) {
         r.setPivot({0, 1});
         r.setLayout({0, 1}, {0, 1}, {20, -30}, {100, 50});
     },
     [](float, float H) {
         // The pivot is the top edge, 30 below the canvas top, and the height is 50, so the bottom
         // is at H - 30 - 50 = H - 80.
         return Rect{20, H - 80, 100, 50};
     }},
    {"bottom-right corner",
     [](RectTransform& r) {
         r.setPivot({1, 0});
         r.setLayout({1, 0}, {1, 0}, {-10, 10}, {100, 50});
     },
     [](float W, float) {
         return Rect{W - 110, 10, 100, 50};
     }},
    {"top-right corner, centre pivot",
     [](RectTransform& r) {
         r.setLayout({1, 1}, {1, 1}, {-100, -100}, {100, 100});
     },
     [](float W, float H) {
         // With a centre pivot the position marks the middle, so half the size comes off as well:
         // W - 100 - 50 = W - 150.
         return Rect{W - 150, H - 150, 100, 100};
     }},
    {"stretch with offsets",
     [](RectTransform& r) {
         r.setAnchors({0, 0}, {1, 1});
         // Offsets move the two corners inward from their anchors: the width is W - 30 - 10 = W -
         // 40 and the height H - 40 - 20 = H - 60.
         r.setOffsets({10, 20}, {-30, -40});
     },
     [](float W, float H) {
         return Rect{10, 20, W - 40, H - 60};
     }},
    {"top bar stretched across",
     [](RectTransform& r) {
         r.setPivot({0.5f, 1});
         // The anchors span the full width, so a size of 0 there means exactly W. Vertically they
         // coincide, so 150 is the whole height.
         r.setLayout({0, 1}, {1, 1}, {0, 0}, {0, 150});
     },
     [](float W, float H) {
         return Rect{0, H - 150, W, 150};
     }},
    {"full cover", [](RectTransform& r) { r.stretchToParent(); },
     [](float W, float H) {
         return Rect{0, 0, W, H};
     }},
};

// The width sets the scale: 540 / 1080 = 0.5, although 1170 / 1920 is about 0.61. The canvas
// height then grows to 1170 / 0.5 = 2340.
struct ScreenCase {
    Vec2 screen;
    float scale;  // pixels per canvas unit
    Vec2 canvas;  // canvas size in canvas units
};

class RectTransformTest : public uitest::UiFixture {};

TEST_F(RectTransformTest, AnchorsAndPivotPlaceTheRectAtTwoScreenSizes) {
    const ScreenCase screens[] = {
        {{1080, 1920}, 1.f, {1080, 1920}},
        {{540, 1170}, 0.5f, {1080, 2340}},  // a tall phone: the same width, more height
    };
    for (const ScreenCase& sc : screens) {
        eng::Input::setScreenSize(sc.screen);
        step();
        // These stop the test early, because with a wrong canvas size all the cases below would
        // fail for the same reason.
        ASSERT_FLOAT_EQ(canvas->scaleFactor(), sc.scale);
        ASSERT_NEAR(canvas->size().x, sc.canvas.x, 0.01f);
        ASSERT_NEAR(canvas->size().y, sc.canvas.y, 0.01f);
        for (const AnchorCase& c : kCases) {
            auto* go = element(c.name, nullptr, {0.5f, 0.5f}, {}, {100, 100});
            auto* rt = go->getComponent<RectTransform>();
            c.setup(*rt);
            // For "centre" on the tall phone: canvas (440, 1120, 200, 100) times 0.5 gives screen
            // (220, 560, 100, 50).
            Rect want = c.expected(sc.canvas.x, sc.canvas.y);
            expectRectNear(
                rt->screenRect(),
                {want.x * sc.scale, want.y * sc.scale, want.width * sc.scale, want.height * sc.scale},
                c.name);
            // rect() is measured from the pivot and stays in canvas units, so a 200 × 100 element
            // with a centre pivot gives (-100, -50, 200, 100) on both screens.
            expectRectNear(
                rt->rect(),
                {-rt->pivot().x * want.width, -rt->pivot().y * want.height, want.width, want.height}, c.name);
            eng::GameObject::destroy(go);
        }
        step();
    }
}

TEST_F(RectTransformTest, ChildFollowsParentResizeAndScreenResize) {
    auto* panel = element("Panel", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 400});
    auto* corner = element("Corner", &panel->transform(), {1, 1}, {0, 0}, {50, 50});
    auto* cr = corner->getComponent<RectTransform>();
    cr->setPivot({1, 1});
    expectRectNear(cr->screenRect(), {540 + 200 - 50, 960 + 200 - 50, 50, 50}, "inside the panel");

    // The panel's top-right corner moves from (740, 1160) to (840, 1060), and the child follows
    // without a step.
    panel->getComponent<RectTransform>()->setSizeDelta({600, 200});
    expectRectNear(cr->screenRect(), {540 + 300 - 50, 960 + 100 - 50, 50, 50}, "after the panel grew");

    eng::Input::setScreenSize({540, 960});
    step();
    expectRectNear(cr->screenRect(), {(540 + 300 - 50) * 0.5f, (960 + 100 - 50) * 0.5f, 25, 25},
                   "half-size screen");
}

TEST_F(RectTransformTest, ScaleAndRotationOfTheTransformShowOnScreen) {
    auto* go = element("Spin", nullptr, {0.5f, 0.5f}, {0, 0}, {200, 100});
    go->transform().setLocalScale({1.5f, 1.5f, 1});
    auto* rt = go->getComponent<RectTransform>();
    expectRectNear(rt->screenRect(), {540 - 150, 960 - 75, 300, 150}, "scaled");
    // A quarter turn swaps the sides of the 300 × 150 rectangle. A point 140 from the centre is
    // now inside vertically (half 150) and outside horizontally (half 75), the reverse of before
    // the turn.
    go->transform().setLocalRotationZ(90);
    expectRectNear(rt->screenRect(), {540 - 75, 960 - 150, 150, 300}, "turned a quarter");
    EXPECT_TRUE(rt->containsScreenPoint({540, 960 + 140}));
    EXPECT_FALSE(rt->containsScreenPoint({540 + 140, 960}));
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    auto* go = element("Slide", nullptr, {0.5f, 0.5f}, {10, 0}, {100, 100});
    auto* rt = go->getComponent<RectTransform>();
    auto lp = go->transform().localPosition();
    // Writing the local position directly has to feed back into the anchored position: 10 + 25 =
    // 35.
    go->transform().setLocalPosition({lp.x + 25, lp.y, lp.z});  // a tween moving the panel
    EXPECT_EQ(rt->anchoredPosition(), Vec2(35, 0));
    // A later layout pass keeps the moved place instead of snapping back.
    canvas->rectTransform().refresh();
    EXPECT_NEAR(rt->screenRect().center().x, 540 + 35, 0.01f);
}

TEST_F(RectTransformTest, ReparentedElementTakesItsPlaceInTheNewParent) {
    auto* a = element("A", nullptr, {0, 0}, {100, 100}, {100, 100});
    auto* b = element("B", nullptr, {1, 1}, {-100, -100}, {100, 100});
    auto* cell = element("Cell", &a->transform(), {0.5f, 0.5f}, {0, 0}, {20, 20});
    EXPECT_NEAR(cell->getComponent<RectTransform>()->screenRect().center().x, 100, 0.01f);
    // The cell keeps its anchored layout, not its place on screen, so its centre jumps from A's at
    // (100, 100) to B's at (980, 1820).
    cell->transform().setParent(&b->transform());
    EXPECT_NEAR(cell->getComponent<RectTransform>()->screenRect().center().x, 1080 - 100, 0.01f);
    EXPECT_NEAR(cell->getComponent<RectTransform>()->screenRect().center().y, 1920 - 100, 0.01f);
}

// An orthographic camera over a 540 × 960 screen: half height 5 world units, at cam.
class CanvasWorldTest : public uitest::UiFixture {
  protected:
    CanvasWorldTest() {
        eng::Input::setScreenSize({540, 960});
        // Maps the screen centre to cam, with 960 pixels spanning 10 world units. It reads cam
        // through this at the time of the call, so a test moves the camera by assigning the field.
        eng::Input::setScreenToWorld([this](Vec2 s) { return cam + (s - Vec2{270, 480}) * (10.f / 960.f); });
        step();
    }
    Vec2 cam{0, -2.5f};
};

TEST_F(CanvasWorldTest, ElementWorldPositionFollowsTheCamera) {
    auto* counter = element("CoinCounter", nullptr, {1, 1}, {-20, -20}, {200, 80});
    counter->getComponent<RectTransform>()->setPivot({1, 1});
    // Its pivot is the top-right corner: canvas (1060, 1900) = screen (530, 950).
    Vec2 screen{530, 950};
    // That is 260 / 96 ≈ 2.71 across and -2.5 + 470 / 96 ≈ 2.40 up.
    Vec2 want = cam + (screen - Vec2{270, 480}) * (10.f / 960.f);
    EXPECT_NEAR(counter->transform().position().x, want.x, 1e-4f);
    EXPECT_NEAR(counter->transform().position().y, want.y, 1e-4f);

    cam = {1, 0};  // the camera follows the hero
    // Without a step the canvas would have no chance to follow the moved camera.
    step();
    want = cam + (screen - Vec2{270, 480}) * (10.f / 960.f);
    EXPECT_NEAR(counter->transform().position().x, want.x, 1e-4f);
    EXPECT_NEAR(counter->transform().position().y, want.y, 1e-4f);
    // On screen nothing moved.
    auto r = counter->getComponent<RectTransform>()->screenRect();
    EXPECT_NEAR(r.xMax(), 530, 0.01f);
    EXPECT_NEAR(r.yMax(), 950, 0.01f);
    Vec2 corners[4];
    counter->getComponent<RectTransform>()->worldCorners(corners);
    // Index 2 is the top-right corner, which is also the pivot, so it has to match the transform's
    // position.
    EXPECT_NEAR(corners[2].x, want.x, 1e-4f);
}

TEST_F(CanvasWorldTest, WorldSpriteUnderAPanelMovesAndScalesWithIt) {
    auto* panel = element("HeroPanel", nullptr, {0.5f, 0.5f}, {0, 200}, {400, 400});
    // The figure is given no RectTransform. It sits at the panel's pivot and takes on the canvas's
    // scale through its parents.
    auto* figure = eng::GameObject::create("HeroFigure", &panel->transform());
    figure->transform().setLocalScale({35, 35, 1});
    // World units per pixel times pixels per canvas unit, about 0.0052, so a scale of 35 comes to
    // roughly 0.18.
    float worldPerCanvasUnit = (10.f / 960.f) * 0.5f;
    EXPECT_NEAR(figure->transform().lossyScale().x, 35 * worldPerCanvasUnit, 1e-5f);
    Vec2 want = cam + Vec2{0, 200 * 0.5f} * (10.f / 960.f);
    EXPECT_NEAR(figure->transform().position().x, want.x, 1e-4f);
    EXPECT_NEAR(figure->transform().position().y, want.y, 1e-4f);
}

TEST_F(CanvasWorldTest, ScreenPointsMapToTheCanvasAndTheWorld) {
    // Canvas coordinates here start at the centre, unlike the table above: (540, 960) is the
    // top-right corner, 540 × 0.5 + 270 = 540 and 960 × 0.5 + 480 = 960.
    EXPECT_EQ(canvas->screenToCanvas({270, 480}), Vec2(0, 0));
    EXPECT_EQ(canvas->canvasToScreen({540, 960}), Vec2(540, 960));
    Vec2 w = canvas->screenToWorld({270, 960});
    EXPECT_NEAR(w.x, 0, 1e-5f);
    EXPECT_NEAR(w.y, 2.5f, 1e-5f);
}

}  // namespace

// Creates its own engine instead of using the fixture, whose canvas already exists when a test
// body starts.
TEST(RectTransformBuild, PanelBuiltWithItsCanvasInOneScopeStretchesToTheCanvas) {
    eng::Engine engine;
    eng::Input::setScreenSize({1080, 1920});
    eng::RectTransform* panel = nullptr;
    {
        eng::BuildScope scope;  // as a scene builder does: the canvas has not woken yet
        auto* canvasObject = eng::GameObject::create("Canvas");
        canvasObject->addComponent<eng::Canvas>();
        auto* go = eng::GameObject::create("Panel", &canvasObject->transform());
        panel = go->addComponent<eng::RectTransform>();
        // Stretched anchors with a size of -40 leave 1080 - 40 = 1040 by 1920 - 40 = 1880. The
        // layout is given before the canvas has woken, so it must be worked out again afterwards.
        panel->setLayout({0, 0}, {1, 1}, {0, 0}, {-40, -40});
    }
    // The scope has to close before this step, so that the canvas can wake and the panel gets its
    // final size.
    engine.step(1 / 60.f);
    EXPECT_FLOAT_EQ(panel->rect().width, 1040.f);
    EXPECT_FLOAT_EQ(panel->rect().height, 1880.f);
}
