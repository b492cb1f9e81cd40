// The match's pure rules: the drag's force and angle, and the play view's size for a screen shape.
#include <gtest/gtest.h>

#include "game/match/CameraMove.h"
#include "game/match/GameManager.h"

namespace {

TEST(AimingRules, ForceIsTwiceTheDragAndTheAngleIsUnsignedFromStraightUp) {
    struct Case {
        eng::Vec2 drag;
        float force, angle;
    };
    const Case cases[] = {
        {{0, 0}, 0.f, 0.f},         // a tap: no direction, angle 0 (never NaN)
        {{0, 0.175f}, 0.35f, 0.f},  // at the threshold: looses nothing
        {{0, 1.05f}, 2.1f, 0.f},    // the full draw
        {{2, 0}, 4.f, 90.f},        // beyond the draw: the fighter clamps it
        {{-2, 0}, 4.f, 90.f},       // the side is not kept
        {{0, -1}, 2.f, 180.f},      // straight down
        {{0.5f, -0.5f}, 1.41421f, 135.f},
        {{-0.5f, -0.5f}, 1.41421f, 135.f},
        {{0.1736f, 0.9848f}, 2.f, 10.f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(GameManager::dragForce(c.drag), c.force, 1e-4f) << c.drag.x << "," << c.drag.y;
        EXPECT_NEAR(GameManager::dragAngle(c.drag), c.angle, 0.05f) << c.drag.x << "," << c.drag.y;
    }
}

TEST(CameraRules, TallScreensGetTheWiderPlayView) {
    EXPECT_FLOAT_EQ(CameraMove::orthoForScreen(1080, 1920), 5.0f);  // r = 1
    EXPECT_FLOAT_EQ(CameraMove::orthoForScreen(1080, 2340), 5.6f);  // r = 2
    EXPECT_FLOAT_EQ(CameraMove::orthoForScreen(1920, 1080), 5.0f);  // landscape, r = 0
    EXPECT_FLOAT_EQ(CameraMove::orthoForScreen(540, 960), 5.0f);
    EXPECT_FLOAT_EQ(CameraMove::orthoForScreen(0, 0), 5.0f);  // no screen yet
}

}  // namespace
