/*
 * Runs the start-up scene on a live engine until it hands over to an empty "GamePlay" scene, once
 * with the Test back-end and once with the Android back-end answered by a ChannelSimulator. The
 * login flags, the GameTool and TimerTool values and PlayerPrefs are shared by the whole process,
 * so SetUp puts them into first-launch state before any scene loads. Each test then picks its
 * back-end before it loads the scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/services/StartupScene.h"
#include "content/services/ui/AdPlaceholderCanvases.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/FindObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/data/GameTool.h"
#include "game/framework/TimerTool.h"
#include "game/services/ChannelSimulator.h"
#include "game/services/FirstIn.h"
#include "game/services/NativeActivity.h"
#include "game/services/SDKManager.h"
#include "game/services/U8SDKCallback.h"
#include "game/services/U8SDKInterface.h"
#include "game/services/UiCanvas_RewardVideo.h"

namespace {

// The start-up scene as the program builds it, going on to a game scene of the test's own.
class StartupSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::PlayerPrefs::deleteAll();
        eng::Application::setInternetReachability(eng::NetworkReachability::ReachableViaLocalAreaNetwork);
        U8SDKCallback::IsLogin = false;
        U8SDKCallback::IsShowLogin = false;
        GameTool::IsFirstIntoGame = true;
        GameTool::ADTime = 0;
        TimerTool::IsFirstShowInters = true;
        content::registerStartupScene();
        engine.registerScene("GamePlay", [] {});
    }
    // Work still queued for the main thread runs first, while the back-end and activity are in
    // place, so it can't change the flags after they have been reset.
    void TearDown() override {
        while (eng::MainThreadDispatcher::pending() > 0) engine.step(1 / 60.f);
        U8SDKInterface::UseBackend(std::nullopt);
        NativeActivity::setCurrent(nullptr);
        U8SDKCallback::IsLogin = false;
        U8SDKCallback::IsShowLogin = false;
        GameTool::IsFirstIntoGame = true;
        GameTool::ADTime = 0;
        eng::PlayerPrefs::deleteAll();
    }
    // Steps in 1/60 s frames. The 1e-4 margin keeps rounding in the summed t from adding a frame:
    // run(0.2f) gives 12 frames, not 13.
    void run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 1 / 60.f) engine.step(1 / 60.f);
    }
    eng::Engine engine;
};

TEST_F(StartupSceneTest, TheTestBackEndsPlaceholdersComeAlongAndPayARewardedVideo) {
    U8SDKInterface::UseBackend(U8SDKInterface::Backend::Test);
    engine.loadSceneNow(std::string(content::kStartupSceneName));
    run(2.1f);
    ASSERT_EQ(engine.activeSceneName(), "GamePlay");
    EXPECT_TRUE(U8SDKCallback::IsLogin) << "the test back-end's login";
    EXPECT_EQ(GameTool::ADTime, 120) << "the ad countdown starts with the game scene";

    int paid = 0;
    SDKManager::Instance().ShowReward([&] { ++paid; });
    auto* canvas = eng::findObjectOfType<UiCanvas_RewardVideo>();
    ASSERT_NE(canvas, nullptr) << "the reward placeholder survived into the game scene";
    EXPECT_EQ(eng::Time::timeScale(), 0.f);
    // Closing the placeholder counts as a finished video: the click pays, restores the time scale
    // and hides the canvas.
    canvas->BtnClose->click();
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(eng::Time::timeScale(), 1.f);
    EXPECT_FALSE(canvas->isShown());
}

TEST_F(StartupSceneTest, OverTheSimulatorTheLoginIsAnsweredBeforeTheGameScene) {
    NativeActivity::setCurrent(std::make_shared<ChannelSimulator>());
    U8SDKInterface::UseBackend(U8SDKInterface::Backend::Android);
    engine.loadSceneNow(std::string(content::kStartupSceneName));
    // Long enough for the login answer but too short for the scene change, which shows the order
    // of the two.
    run(0.2f);
    EXPECT_TRUE(U8SDKCallback::IsLogin);
    EXPECT_EQ(engine.activeSceneName(), content::kStartupSceneName);
    run(2.0f);
    EXPECT_EQ(engine.activeSceneName(), "GamePlay");
    ASSERT_NE(eng::GameObject::find("FirstIn"), nullptr);
}

}  // namespace
