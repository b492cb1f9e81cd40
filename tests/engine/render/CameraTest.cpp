/*
 * Pins down the arithmetic between screen pixels, viewport fractions and world units, which camera
 * counts as the main one, and how a window size becomes the visible view. The camera tests share a
 * fixture whose numbers give 96 pixels a unit, while the view test drives Screen alone. Screen's
 * size is static, so it carries over from test to test unless set again.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

using namespace eng;

namespace {

class CameraTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::setWindowSize(540, 960);
        GameObject* go = GameObject::create("Main Camera");
        go->setTag("MainCamera");
        go->transform().setPosition({1, 2, -10});
        camera = go->addComponent<Camera>();
        camera->setOrthographicSize(5);
    }
    void TearDown() override { Screen::setWindowSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }
    // GoogleTest builds a new fixture for each test, so this engine exists before SetUp creates
    // objects and is new every time.
    Engine engine;
    Camera* camera = nullptr;
};

void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST_F(CameraTest, ScreenAndWorldPointsMapBothWays) {
    // 10 units tall over 960 pixels; the screen's centre is the camera's position.
    expectNear(camera->screenToWorldPoint({270, 480, 10}), {1, 2, 0});
    // Half the view is 5 units high and 5 * 540 / 960 = 2.8125 wide, so the corner is (-1.8125,
    // -3). The point's z is the distance ahead of the camera: -10 + 10 = 0.
    expectNear(camera->screenToWorldPoint({0, 0, 10}), {1 - 5 * 540.f / 960.f, -3, 0});
    expectNear(camera->screenToWorldPoint({540, 960, 0}), {1 + 5 * 540.f / 960.f, 7, -10});
    // One unit right of and above the camera is 96 pixels each way, and the returned z is the
    // depth, 0 - (-10) = 10.
    expectNear(camera->worldToScreenPoint({2, 3, 0}), {270 + 96, 480 + 96, 10});
    expectNear(camera->worldToViewportPoint({1, 7, 0}), {0.5f, 1, 10});
    expectNear(camera->viewportToWorldPoint({0.25f, 0.5f, 10}), {1 - 2.5f * 540.f / 960.f, 2, 0});
    for (Vec3 p : {Vec3{13, 400, 10}, Vec3{539, 1, 10}})
        expectNear(camera->worldToScreenPoint(camera->screenToWorldPoint(p)), p);
}

TEST_F(CameraTest, SizeIsHalfTheViewHeightWhateverTheScreenShape) {
    camera->setOrthographicSize(5.6f);
    Screen::setWindowSize(1080, 2340);
    EXPECT_NEAR(camera->viewSize().y, 11.2f, 1e-4f);
    EXPECT_NEAR(camera->viewSize().x, 11.2f * 1080 / 2340, 1e-4f);
    EXPECT_NEAR(camera->pixelsPerUnit(), 2340 / 11.2f, 1e-3f);
}

TEST_F(CameraTest, ARotatedCameraTurnsTheView) {
    // A quarter turn takes up (0, 1) to (-1, 0), so 96 pixels above the centre moves one unit from
    // (1, 2) to (0, 2).
    camera->transform().setRotationZ(90);
    // The screen's up is the world's -x now.
    Vec3 above = camera->screenToWorldPoint({270, 480 + 96, 10});
    EXPECT_NEAR(above.x, 0, 1e-3f);
    EXPECT_NEAR(above.y, 2, 1e-3f);
}

TEST_F(CameraTest, MainPrefersTheTaggedActiveCamera) {
    GameObject* other = GameObject::create("Other");
    Camera* second = other->addComponent<Camera>();
    EXPECT_EQ(Camera::main(), camera);
    camera->gameObject().setActive(false);
    EXPECT_EQ(Camera::main(), second);  // untagged, but the only one left
    second->setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(ScreenTest, TheViewIsTheWindowInPortraitAndACentredPortraitInLandscape) {
    struct Case {
        int w, h;
        PixelRect view;
    };
    // Landscape views are 9:16 at full height, rounded: 1080 * 9 / 16 = 607.5 gives 608, leaving
    // (1920 - 608) / 2 = 656 on the left. Portrait windows are used whole, even 900 x 1000.
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},      {1080, 2340, {0, 0, 1080, 2340}}, {900, 1000, {0, 0, 900, 1000}},
        {1920, 1080, {656, 0, 608, 1080}}, {1000, 999, {219, 0, 562, 999}},
    };
    for (const Case& c : cases) {
        Screen::setWindowSize(c.w, c.h);
        EXPECT_EQ(Screen::viewRect(), c.view) << c.w << "x" << c.h;
        EXPECT_EQ(Screen::width(), c.view.w);
        EXPECT_EQ(Screen::height(), c.view.h);
    }
    // Window pixels (y down) to screen pixels (y up, inside the view) and back.
    Screen::setWindowSize(1920, 1080);
    Vec2 s = Screen::windowToScreen({656 + 10, 1080 - 20});
    EXPECT_FLOAT_EQ(s.x, 10);
    EXPECT_FLOAT_EQ(s.y, 20);
    EXPECT_EQ(Screen::screenToWindow(s), (Vec2{666, 1060}));
    unsigned g = Screen::generation();
    Screen::setWindowSize(1920, 1080);
    EXPECT_EQ(Screen::generation(), g);  // same size: no change
    Screen::setWindowSize(540, 960);
    EXPECT_NE(Screen::generation(), g);
}

}  // namespace
