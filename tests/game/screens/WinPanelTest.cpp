// The win panel's multiplier needle in the real game scene: it runs over ×2…×5 on a won mission's
// panel only, the video button stops it, and the watched video pays 100 × the segment it stopped on
// through the match, once, into the store file.
#include <filesystem>
#include <set>
#include <string>

#include "engine/core/FindObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/data/GameTool.h"
#include "game/framework/EventManager.h"
#include "game/screens/CoinReward_2.h"
#include "game/screens/UIController.h"
#include "game/services/U8SDKInterface.h"
#include "game/services/UiCanvas_RewardVideo.h"
#include "tests/game/match/MatchFlowFixture.h"

namespace {

using eng::GameObject;

// Stands in for the reward placeholder: holds each video open until the test answers it.
class VideoHeld final : public IClientEventListener {
  public:
    VideoHeld() {
        EventManager::Instance().RegisterClientEventListener(ClientEventType::OpenRewardVideo, this);
    }
    ~VideoHeld() override {
        if (EventManager::HasInstance())
            EventManager::Instance().UnRegisterClientEventListener(ClientEventType::OpenRewardVideo, this);
    }
    void OnClientEventHandler(ClientEventType, ClientEventParams) override { ++shown; }
    // "1" watched to the end, "0" closed early.
    static void answer(const char* code) {
        U8SDKInterface::call(U8SDKInterface::Instance().OnRewardVideo, std::string(code));
    }
    int shown = 0;
};

constexpr const char* kTwoMissions =
    R"({"missions":[{"enemyInfos":[{"id":1,"_name":"Poacher","level":0,"obstacles":0}]},)"
    R"({"enemyInfos":[{"id":1,"_name":"Poacher","level":0,"obstacles":0}]}]})";

class WinPanelTest : public MatchFlowFixture {
  protected:
    void SetUp() override {
        MatchFlowFixture::SetUp();
        file = std::filesystem::path(testing::TempDir()) /
               ("win_panel_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
                ".sqlite");
        std::filesystem::remove(file);
        eng::PlayerPrefs::open(file);
        loadWith(kTwoMissions, [] {});
        // These tests answer the video themselves; the scene's placeholder would stay up over the panel.
        if (auto* canvas = eng::findObjectOfType<UiCanvas_RewardVideo>(true))
            eng::GameObject::destroy(&canvas->gameObject());
        frame();
        ui = match->ui_Controller.get();
        ASSERT_NE(ui, nullptr);
        needle = ui->gameResult->getComponentInChildren<CoinReward_2>(true);
        ASSERT_NE(needle, nullptr) << "the result panel carries the needle";
    }
    void TearDown() override {
        MatchFlowFixture::TearDown();
        eng::PlayerPrefs::close();
        std::filesystem::remove(file);
    }

    bool panelShown() const { return ui->gameResult && ui->gameResult->activeSelf(); }
    bool needleShown() const { return needle->gameObject().activeInHierarchy(); }
    // The mission's one enemy falls; its coins land before the panel opens 3 s after the win.
    void winMission() {
        ASSERT_TRUE(waitForRound());
        killEnemy();
        ASSERT_TRUE(stepUntil([&] { return panelShown(); }, 5.f));
        step(0.5f);
    }
    // The coins in the store file, as the next start reads them.
    int storedCoins() {
        eng::PlayerPrefs::close();
        eng::PlayerPrefs::open(file);
        GameData g;
        EXPECT_TRUE(g.overwriteFromText(eng::PlayerPrefs::getString(g.namePre), nullptr));
        return g.coin;
    }
    eng::Button* videoButton() const { return match->_objBtnWatchVideo->getComponent<eng::Button>(); }
    // A tap on the button's centre through the pointer, as a finger would.
    void tap(GameObject& target) {
        eng::Vec2 c = target.getComponent<eng::RectTransform>()->screenRect().center();
        eng::Input::injectPointerDown(c);
        frame();
        eng::Input::injectPointerUp(c);
        frame();
    }
    // Frames until the running needle stands on `segment`.
    bool untilNeedleOn(int segment) {
        return stepUntil([&] { return needle->getIndex() == segment; }, 2.f);
    }

    std::filesystem::path file;
    UIController* ui = nullptr;
    CoinReward_2* needle = nullptr;
};

TEST_F(WinPanelTest, AWonMissionsPanelRunsTheNeedleOverTheFourSegmentsAndTheDefeatHasNone) {
    winMission();
    ASSERT_TRUE(needleShown());
    EXPECT_TRUE(needle->isRun);
    EXPECT_FALSE(needle->effStar->gameObject().activeSelf()) << "no segment is marked while it runs";
    std::set<int> visited;
    for (int i = 0; i < 60; ++i) {
        visited.insert(needle->getIndex());
        frame();
    }
    EXPECT_EQ(visited.size(), 4u) << "it swings over every segment";

    // Replay the mission and lose it: the defeat panel shows no needle.
    ui->onClickReplay();
    step(2.f);
    ASSERT_TRUE(waitForRound());
    match->enemyIns->rateHit = -1;
    killHero();
    step(1.2f);
    ui->btn_cancelContinue();
    ASSERT_TRUE(panelShown());
    step(0.5f);
    EXPECT_FALSE(needleShown());
    EXPECT_FALSE(match->_objBtnWatchVideo->activeInHierarchy());
}

TEST_F(WinPanelTest, TheVideoButtonStopsTheNeedleAndAWatchedVideoPaysThatSegmentOnce) {
    VideoHeld video;
    winMission();
    const int before = match->coin;
    ASSERT_EQ(storedCoins(), before);
    const int videos = GameTool::GetTotalVideoCount();

    tap(*match->_objBtnWatchVideo);
    ASSERT_EQ(video.shown, 1);
    EXPECT_FALSE(needle->isRun);
    const int segment = needle->getIndex();
    const int rate = needle->coinReward[static_cast<size_t>(segment)];
    EXPECT_EQ(GameTool::RewardRate, rate);
    EXPECT_TRUE(needle->effStar->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(needle->effStar->anchoredPosition().x, needle->posX[static_cast<size_t>(segment)]);
    EXPECT_EQ(eng::Time::timeScale(), 0.f) << "the game stands still while the video shows";

    VideoHeld::answer("1");
    EXPECT_EQ(match->coin, before + 100 * rate);
    EXPECT_EQ(storedCoins(), before + 100 * rate);
    EXPECT_EQ(GameTool::GetTotalVideoCount(), videos + 1);
    EXPECT_EQ(eng::Time::timeScale(), 1.f);
    EXPECT_FALSE(panelShown()) << "on to the next mission";
    step(2.f);
    EXPECT_EQ(storedCoins(), before + 100 * rate) << "paid once";
}

TEST_F(WinPanelTest, EachSegmentTheNeedleStopsOnSetsWhatTheVideoPays) {
    VideoHeld video;
    winMission();
    eng::Button* button = videoButton();
    ASSERT_NE(button, nullptr);
    // Stopped by the button itself on each segment in turn; each stop names the rate the video pays.
    for (int segment = 0; segment < 4; ++segment) {
        SCOPED_TRACE(segment);
        needle->gameObject().setActive(false);  // shown again: the needle restarts from the left
        needle->gameObject().setActive(true);
        ASSERT_TRUE(untilNeedleOn(segment));
        button->click();
        EXPECT_FALSE(needle->isRun);
        EXPECT_EQ(needle->getIndex(), segment);
        EXPECT_EQ(GameTool::RewardRate, segment + 2);
        VideoHeld::answer("0");  // not watched: nothing paid, the panel stays
        ASSERT_TRUE(panelShown());
    }
    const int before = match->coin;
    button->click();
    VideoHeld::answer("1");
    EXPECT_EQ(storedCoins(), before + 500) << "the last stop was x5";
}

TEST_F(WinPanelTest, AFailedVideoPaysNothingAndThePanelStaysUsableWithTheGameRunning) {
    VideoHeld video;
    winMission();
    const int before = match->coin;
    tap(*match->_objBtnWatchVideo);
    ASSERT_EQ(video.shown, 1);
    step(0.5f);
    VideoHeld::answer("0");
    EXPECT_EQ(eng::Time::timeScale(), 1.f);
    EXPECT_EQ(match->coin, before);
    EXPECT_EQ(storedCoins(), before);
    ASSERT_TRUE(panelShown());
    EXPECT_TRUE(match->_objBtnWatchVideo->activeInHierarchy());

    // The buttons still come, and the video can be asked for again and pays at the stopped rate.
    ASSERT_TRUE(stepUntil([&] { return match->_objBtnGroup->activeSelf(); }, 4.f));
    const int rate = GameTool::RewardRate;
    tap(*match->_objBtnWatchVideo);
    ASSERT_EQ(video.shown, 2);
    EXPECT_EQ(GameTool::RewardRate, rate) << "the needle stays where it stopped";
    VideoHeld::answer("1");
    EXPECT_EQ(storedCoins(), before + 100 * rate);
}

TEST_F(WinPanelTest, TheNextMissionsPanelStartsAgainAtRateOneWithTheNeedleRunning) {
    VideoHeld video;
    winMission();
    ASSERT_TRUE(untilNeedleOn(3));
    videoButton()->click();
    ASSERT_EQ(GameTool::RewardRate, 5);
    VideoHeld::answer("1");  // paid, and on to the next mission, which starts by itself
    ASSERT_EQ(holder->gameData.missionNum, 1);

    ASSERT_TRUE(match->rewardParrent->activeSelf()) << "the grant's banner";
    winMission();
    EXPECT_FALSE(match->rewardParrent->activeSelf()) << "the last mission's banner is gone";
    EXPECT_EQ(GameTool::RewardRate, 1);
    EXPECT_TRUE(needle->isRun);
    EXPECT_FALSE(needle->effStar->gameObject().activeSelf());
    const int before = match->coin;
    ASSERT_TRUE(untilNeedleOn(0));
    videoButton()->click();
    VideoHeld::answer("1");
    EXPECT_EQ(storedCoins(), before + 200);
}

}  // namespace
