#pragma once
// The game scene for the match-flow tests: each test loads it itself (often with a mission table or a
// saved value of its own), pays videos through the chosen channel back-end, and puts every
// process-wide flag back afterwards.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "game/data/DataHolder.h"
#include "game/data/GameData.h"
#include "game/data/GameTool.h"
#include "game/data/MyInitData.h"
#include "game/framework/EventManager.h"
#include "game/screens/UIController.h"
#include "game/services/SDKManager.h"
#include "game/services/U8SDKInterface.h"
#include "tests/content/gameplay/GameplaySceneFixture.h"

// Stands in for the reward placeholder of the test back-end: every video it is shown is watched.
class VideoWatcher final : public IClientEventListener {
  public:
    VideoWatcher() {
        EventManager::Instance().RegisterClientEventListener(ClientEventType::OpenRewardVideo, this);
    }
    ~VideoWatcher() override {
        if (EventManager::HasInstance())
            EventManager::Instance().UnRegisterClientEventListener(ClientEventType::OpenRewardVideo, this);
    }
    void OnClientEventHandler(ClientEventType, ClientEventParams) override {
        ++shown;
        SDKManager::Instance().RewardVideoCallBack();
    }
    int shown = 0;
};

class MatchFlowFixture : public GameplaySceneFixture {
  protected:
    // The test back-end: videos open its placeholder (a VideoWatcher answers for it) or, with none
    // listening, end as not watched.
    void SetUp() override {
        resetFlags();
        U8SDKInterface::UseBackend(U8SDKInterface::Backend::Test);
    }
    void TearDown() override {
        GameplaySceneFixture::TearDown();
        resetFlags();
        U8SDKInterface::UseBackend(std::nullopt);
        eng::Application::setInternetReachability(eng::NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    static void resetFlags() {
        GameTool::RewardRate = 1;
        GameTool::IsAutoStart = false;
        GameTool::IsStartGame = false;
        GameTool::IsGameFailed = false;
        GameTool::IsGameSuccess = false;
        eng::Time::setTimeScale(1);
    }

    // Loads the scene over `missions` (the mission table's text) after `prepare` ran on the store.
    template <class F>
    void loadWith(std::string missions, F prepare) {
        load([missions, prepare] {
            eng::Resources::registerText("Data/Missions", missions);
            prepare();
        });
    }
    using GameplaySceneFixture::load;

    // Before the scene reads the store: the shipped GameData with one field replaced, as if saved.
    // Before the scene reads the store: every shipped record written, as by an earlier first run.
    static void storeShipped() {
        MyInitData init;
        init.loadFromResources();
        const std::pair<const char*, const std::string*> records[] = {
            {"HeroData", &init.HeroData},
            {"GameData", &init.GameData},
            {"ArcheryData", &init.ArcheryData},
            {"AchievementData", &init.AchievementData},
            {"DailyGiftData", &init.DailyGiftData}};
        for (const auto& [key, text] : records) eng::PlayerPrefs::setString(key, *text);
        eng::PlayerPrefs::setInt(DataHolder::kInitKey, DataHolder::kInitDone);
    }
    static void setStored(std::string_view field, int value) {
        storeShipped();
        MyInitData init;
        init.loadFromResources();
        GameData g;
        ASSERT_TRUE(g.overwriteFromText(init.GameData, nullptr));
        const std::string patch = "{\"" + std::string(field) + "\":" + std::to_string(value) + "}";
        ASSERT_TRUE(g.overwriteFromText(patch, nullptr));
        eng::PlayerPrefs::setString(g.namePre, g.toText());
    }
    static std::string storedGameData() { return eng::PlayerPrefs::getString("GameData"); }

    void killEnemy() {
        Enemy* e = match->enemyIns.get();
        ASSERT_NE(e, nullptr);
        e->HP_current = 0;
        e->die();
    }
    void killHero() {
        hero->HP_current = 0;
        hero->die();
    }
    bool bossBarShown() const {
        UIController* ui = match->ui_Controller.get();
        eng::Image* fill = ui ? ui->fillHpBoss.get() : nullptr;
        eng::Transform* bar = fill ? fill->transform().parent() : nullptr;
        return bar && bar->gameObject().activeSelf();
    }
    void pressKey(eng::Key key) {
        eng::Input::injectKeyPress(key);
        frame();
    }
};
