// The camera rig: follow only while the match allows it, never sideways, the zoom into play, the shake.
#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "game/match/CameraMove.h"
#include "tests/content/gameplay/GameplaySceneFixture.h"

namespace {

// Moves the hero or the rig and checks where the camera ends up. Two movements are layered:
// CameraMove shifts the rig's height towards the hero, while the shake clip moves the Main Camera
// inside the rig, so neither disturbs the other. is_camMove is static and gates the following that
// runs in each frame; follow can also be called directly with a chosen frame time.
class GameplayCameraTest : public GameplaySceneFixture {
  protected:
    eng::Transform& rig() { return match->_camera->transform(); }
    CameraMove& follow() { return *match->_camera->getComponent<CameraMove>(); }
};

TEST_F(GameplayCameraTest, TheCameraFollowsTheHeroOnlyWhileTheMatchLetsIt) {
    ASSERT_TRUE(waitForRound());
    EXPECT_TRUE(GameManager::is_camMove);
    EXPECT_FLOAT_EQ(eng::Camera::main()->orthographicSize(), CameraMove::cameraOrtho) << "zoomed into play";
    GameManager::is_camMove = false;
    const float parked = rig().position().y;
    eng::Vec3 at = hero->transform().position();
    hero->transform().setPosition({at.x, at.y + 3.f, 0});
    step(1.f);
    EXPECT_FLOAT_EQ(rig().position().y, parked);
    GameManager::is_camMove = true;
    // A quarter of a second is too short to arrive, so the height has to lie between the parked
    // one and the target, one unit above the hero.
    step(0.25f);
    const float y = rig().position().y;
    EXPECT_GT(y, parked);
    EXPECT_LT(y, at.y + 3.f + 1.f);
    EXPECT_FLOAT_EQ(rig().position().x, 0.f) << "never sideways, though the hero stands off-centre";
    EXPECT_NE(hero->transform().position().x, 0.f);
    EXPECT_FLOAT_EQ(rig().position().z, -10.f);
}

TEST_F(GameplayCameraTest, EachFrameClosesTheGapBySpeedTimesTheFrameTime) {
    GameManager::is_camMove = false;
    hero->transform().setPosition({1.5f, 3.f, 0});
    rig().setPosition({0, 0, -10});
    // Called by hand while is_camMove is off, so the flag is not checked inside follow. The target
    // is 3 + 1 = 4 and the step is 4 × 2 / 60, about 0.133.
    follow().follow(1.f / 60.f);
    EXPECT_NEAR(rig().position().y, 4.f / 30.f, 1e-5f) << "speed 2 at 60 Hz: a thirtieth of the gap";
    // 0.6 × 2 is 1.2 of the gap; the share is held at 1, so a slow frame does not overshoot the
    // target.
    follow().follow(0.6f);
    EXPECT_FLOAT_EQ(rig().position().y, 4.f) << "a frame over 0.5 s lands on the target";
}

TEST_F(GameplayCameraTest, AHeadShotShakesTheCameraAndVibratesWhenAllowed) {
    ASSERT_TRUE(waitForRound());
    // The count may already hold earlier vibrations, so the test compares against this starting
    // value.
    const int before = eng::Application::vibrationCount();
    holder->gameData.is_vibrate = true;
    match->camVibrate();
    EXPECT_TRUE(match->camAnim->isPlaying("cameraVir"));
    EXPECT_EQ(eng::Application::vibrationCount(), before + 1);
    frame();
    frame();
    // The offset is read in the rig's space, so the rig's own following cannot be mistaken for the
    // shake.
    eng::Transform* cam = rig().find("Main Camera");
    EXPECT_NE(cam->localPosition(), (eng::Vec3{})) << "the camera moved within the rig";
    step(0.5f);
    EXPECT_EQ(cam->localPosition(), (eng::Vec3{})) << "and came back";
    holder->gameData.is_vibrate = false;
    match->camVibrate();
    EXPECT_TRUE(match->camAnim->isPlaying("cameraVir")) << "the shake plays without vibration";
    EXPECT_EQ(eng::Application::vibrationCount(), before + 1);
}

}  // namespace
