/*
 * Loads the start-up scene over a recording activity and checks what it sends, what it logs and
 * when it moves on. The GamePlay scene merely counts its loads, so a test can see how often the
 * game was entered. Time advances in steps that fall on either side of the 2 s entry wait and the
 * 5 s banner delay.
 */
#include <string>
#include <vector>

#include "ServiceTestBed.h"
#include "engine/core/SceneManager.h"
#include "game/framework/EventManager.h"
#include "game/framework/Localization.h"
#include "game/services/FirstIn.h"
#include "support/LogCapture.h"

namespace {

class FirstInTest : public ServiceTestBed {
  protected:
    void SetUp() override {
        ServiceTestBed::SetUp();
        activity = &useRecordingActivity();
        // Runs on each load of Start, so tip points at the hint of the latest entry.
        engine.registerScene("Start", [this] {
            eng::BuildScope build;
            eng::GameObject::create("GameSetting")->addComponent<GameSetting>();
            tip = eng::GameObject::create("ObjTip");
            eng::GameObject::create("FirstIn")->addComponent<FirstIn>()->ObjTip = tip;
        });
        engine.registerScene("GamePlay", [this] { ++gamePlayLoads; });
    }
    int sent(int32_t code) const {
        int n = 0;
        for (auto& [c, msg] : activity->sent) n += c == code;
        return n;
    }
    RecordingActivity* activity = nullptr;
    eng::GameObject* tip = nullptr;
    int gamePlayLoads = 0;
};

TEST_F(FirstInTest, TheFirstEntryLogsInOnceWaitsTwoSecondsAndLaterEntriesGoStraightOn) {
    engine.loadSceneNow("Start");
    EXPECT_EQ(sent(1), 1) << "login";
    EXPECT_EQ(sent(11), 1) << "splash";
    EXPECT_TRUE(U8SDKCallback::IsShowLogin);
    EXPECT_TRUE(Localization::IsLoaded());
    // 1.9 s falls short of the 2 s wait and 2.1 s passes it. The later run of 3.0 s makes 5.1 s in
    // all, just past the banner's 5 s.
    run(1.9f);
    EXPECT_EQ(gamePlayLoads, 0) << "the first entry waits 2 s";
    run(0.2f);
    EXPECT_EQ(gamePlayLoads, 1);
    EXPECT_EQ(engine.activeSceneName(), "GamePlay");
    EXPECT_FALSE(GameTool::IsFirstIntoGame);
    EXPECT_EQ(GameTool::ADTime, 120);
    EXPECT_NE(eng::GameObject::find("FirstIn"), nullptr) << "the first start-up object survives";

    // Its banner still comes 5 s after it woke, now in the game scene.
    EXPECT_EQ(sent(4), 0);
    run(3.0f);
    EXPECT_EQ(sent(4), 1);

    activity->sent.clear();
    engine.loadSceneNow("Start");
    EXPECT_EQ(sent(1), 0) << "no second login in the process";
    EXPECT_EQ(sent(11), 0) << "no second splash";
    EXPECT_FALSE(tip->activeSelf()) << "the hint is hidden on later entries";
    run(0.05f);
    EXPECT_EQ(gamePlayLoads, 2) << "at once on later entries";
}

TEST_F(FirstInTest, ItsHandlersReplaceEarlierOnesAndLogTheStartUpAnswers) {
    // Fails the test if it is still installed when answer 2 arrives.
    U8SDKInterface::Instance().OnLoginSuccess = [] { FAIL() << "replaced by the start-up scene"; };
    engine.loadSceneNow("Start");
    // Started after the load, so the lines found come from the delivered answers.
    LogCapture log;
    deliver(0, "");
    deliver(2, "");
    EXPECT_TRUE(log.contains("初始化成功，登录游戏"));
    EXPECT_TRUE(log.contains("登录成功,进入游戏..."));
    EXPECT_TRUE(U8SDKCallback::IsLogin);
    deliver(1, "");
    deliver(3, "");
    EXPECT_TRUE(log.contains("SDK初始化失败！"));
    EXPECT_TRUE(log.contains("登录失败！"));
}

TEST_F(FirstInTest, StopShowBannerWithinFiveSecondsDropsTheBanner) {
    engine.loadSceneNow("Start");
    run(4.0f);
    // The event comes at 4 s, before the banner is due; running on to 7 s shows that the banner
    // was dropped and not merely late.
    EventManager::Instance().DispatchClientEvent(ClientEventType::StopShowBanner);
    run(3.0f);
    EXPECT_EQ(sent(4), 0);
    EXPECT_EQ(gamePlayLoads, 1) << "the game scene loads regardless";
}

TEST_F(FirstInTest, LoginFailureStillLoadsTheGame) {
    engine.loadSceneNow("Start");
    deliver(3, "");
    run(2.1f);
    EXPECT_FALSE(U8SDKCallback::IsLogin);
    EXPECT_EQ(gamePlayLoads, 1);
}

}  // namespace
