/*
 * Drives the placeholder ad canvases, the settings canvas and the interstitial pacer on a live
 * engine, through bus events and button clicks. The canvas tests build a small object tree, send
 * the event that opens a canvas, then read its shown state and the listener count of its close
 * button. The reward canvas is opened through SDKManager, so closing it must also answer the
 * waiting video request and restart game time. The pacer tests step the engine in 0.02 s frames
 * and compare the times at which OpenInters arrived. Backend, network state, first-entry flag and
 * time scale are shared settings, which the fixture prepares around each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/data/GameTool.h"
#include "game/framework/EventManager.h"
#include "game/services/GameManagerAd.h"
#include "game/services/SDKManager.h"
#include "game/services/U8SDKInterface.h"
#include "game/services/UiCanvas_Banner.h"
#include "game/services/UiCanvas_BigNative.h"
#include "game/services/UiCanvas_Inters.h"
#include "game/services/UiCanvas_RewardVideo.h"
#include "game/services/UiCanvas_Setting.h"
#include "support/LogCapture.h"

namespace {

// Counts the events of one type on the client event bus, with the game time they came at.
class EventProbe final : public IClientEventListener {
  public:
    explicit EventProbe(ClientEventType type) : type_(type) {
        EventManager::Instance().RegisterClientEventListener(type, this);
    }
    // Checks for a live manager first, so a probe that outlives the event manager does not call
    // Instance() while being destroyed.
    ~EventProbe() override {
        if (EventManager::HasInstance()) EventManager::Instance().UnRegisterClientEventListener(type_, this);
    }
    void OnClientEventHandler(ClientEventType, ClientEventParams) override {
        times.push_back(eng::Time::time());
    }
    std::vector<float> times;

  private:
    ClientEventType type_;
};

class PlaceholderCanvasTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The reward tests need a reachable network: offline, SDKManager neither requests the
        // video nor stops time.
        eng::Application::setInternetReachability(eng::NetworkReachability::ReachableViaLocalAreaNetwork);
        U8SDKInterface::UseBackend(U8SDKInterface::Backend::Test);
        // With the flag true a canvas makes itself persistent. Tests about scene loads set it to
        // false before they build, because the canvas must then go with its scene.
        GameTool::IsFirstIntoGame = true;
    }
    void TearDown() override {
        U8SDKInterface::UseBackend(std::nullopt);
        // A test that stops while a video is open leaves the time scale at 0, so it is put back
        // here, while the engine member still exists.
        engine.setTimeScale(1);
    }

    // A canvas as the start-up scene builds it: the close button under Panel/AD/Close.
    template <class T>
    T* build(const char* name) {
        eng::BuildScope scope;
        eng::GameObject* root = eng::GameObject::create(name);
        root->addComponent<eng::Canvas>();
        // Starting at alpha 0 gives the later check for 1 its meaning: the canvas component has to
        // raise the value itself.
        root->addComponent<eng::CanvasGroup>()->setAlpha(0);
        eng::GameObject* panel = eng::GameObject::create("Panel", &root->transform());
        eng::GameObject* ad = eng::GameObject::create("AD", &panel->transform());
        // BtnClose is not assigned here. The tests expect the canvas to find this button by
        // itself, which is why the tree is complete before T is added.
        eng::GameObject::create("Close", &ad->transform())->addComponent<eng::Button>();
        return root->addComponent<T>();
    }

    static void send(ClientEventType type) { EventManager::Instance().DispatchClientEvent(type); }

    eng::Engine engine;
};

}  // namespace

TEST_F(PlaceholderCanvasTest, EachCanvasStartsHiddenShowsOnItsEventAndHidesOnClose) {
    struct Case {
        std::function<UiCanvas_Placeholder*()> make;
        ClientEventType show;
    };
    // Factories rather than finished canvases, so each one is built inside the loop, after the
    // canvas before it has been opened and closed.
    const Case cases[] = {
        {[this] { return build<UiCanvas_Banner>("Banner"); }, ClientEventType::OpenBanner},
        {[this] { return build<UiCanvas_BigNative>("BigNative"); }, ClientEventType::OpenBigNative},
        {[this] { return build<UiCanvas_Inters>("Inters"); }, ClientEventType::OpenInters},
        {[this] { return build<UiCanvas_RewardVideo>("RewardVideo"); }, ClientEventType::OpenRewardVideo},
    };
    for (const Case& c : cases) {
        UiCanvas_Placeholder* canvas = c.make();
        SCOPED_TRACE(canvas->gameObject().name());
        ASSERT_TRUE(canvas->BtnClose);
        EXPECT_FALSE(canvas->isShown());
        EXPECT_TRUE(canvas->gameObject().isPersistent());
        EXPECT_EQ(canvas->getComponent<eng::CanvasGroup>()->alpha(), 1.f);
        send(c.show);
        EXPECT_TRUE(canvas->isShown());
        // The close handler sits on the button just while the canvas is shown: 1 after the open
        // event, 0 after the click. A handler left behind would make the count 2 at the second
        // opening.
        EXPECT_EQ(canvas->BtnClose->onClick.listenerCount(), 1u);
        canvas->BtnClose->click();
        EXPECT_FALSE(canvas->isShown());
        EXPECT_EQ(canvas->BtnClose->onClick.listenerCount(), 0u);
        // Shown again later, it closes again with one handler.
        send(c.show);
        EXPECT_EQ(canvas->BtnClose->onClick.listenerCount(), 1u);
        canvas->BtnClose->click();
        EXPECT_FALSE(canvas->isShown());
    }
}

TEST_F(PlaceholderCanvasTest, HideEventsCloseTheBannerAndBigNativeAndAHiddenOneStaysHidden) {
    auto* banner = build<UiCanvas_Banner>("Banner");
    auto* native = build<UiCanvas_BigNative>("BigNative");
    // Neither canvas has been opened yet, so this hide event must change nothing and must not
    // leave a handler on the button.
    send(ClientEventType::HiddenBanner);
    EXPECT_FALSE(banner->isShown());
    EXPECT_EQ(banner->BtnClose->onClick.listenerCount(), 0u);

    send(ClientEventType::OpenBanner);
    send(ClientEventType::OpenBigNative);
    send(ClientEventType::HiddenBanner);
    EXPECT_FALSE(banner->isShown());
    EXPECT_EQ(banner->BtnClose->onClick.listenerCount(), 0u);
    // The two hide events are separate: hiding the banner leaves the big native canvas open until
    // its own event comes.
    EXPECT_TRUE(native->isShown());
    send(ClientEventType::HidenBigNative);
    EXPECT_FALSE(native->isShown());
    EXPECT_EQ(native->BtnClose->onClick.listenerCount(), 0u);
}

TEST_F(PlaceholderCanvasTest, TwoVideoRequestsShowTheRewardCanvasOnceAndOneCloseReportsOneVideo) {
    auto* canvas = build<UiCanvas_RewardVideo>("RewardVideo");
    int paid = 0, failed = 0;
    LogCapture log;
    // Both requests raise the same counters, so answering both would give 2. The second request
    // finds the canvas open already, hence one "show" in the log, one handler and one payment per
    // click.
    SDKManager::Instance().ShowReward([&] { ++paid; }, [&] { ++failed; });
    SDKManager::Instance().ShowReward([&] { ++paid; }, [&] { ++failed; });  // replaces the first's callbacks
    EXPECT_TRUE(canvas->isShown());
    EXPECT_EQ(eng::Time::timeScale(), 0.f);
    EXPECT_EQ(log.count("show"), 1);
    EXPECT_EQ(canvas->BtnClose->onClick.listenerCount(), 1u);

    canvas->BtnClose->click();
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_FALSE(canvas->isShown());
    EXPECT_EQ(eng::Time::timeScale(), 1.f);
    // A press on the hidden canvas and a close of it report nothing more.
    canvas->BtnClose->click();
    canvas->Close();
    EXPECT_EQ(paid, 1);
}

TEST_F(PlaceholderCanvasTest, ARewardCanvasTakenByASceneLoadEndsTheVideoUnwatched) {
    // Ties the canvas to the current scene, so that the load below destroys it while its video is
    // still open.
    GameTool::IsFirstIntoGame = false;
    auto* canvas = build<UiCanvas_RewardVideo>("RewardVideo");
    int paid = 0, failed = 0;
    SDKManager::Instance().ShowReward([&] { ++paid; }, [&] { ++failed; });
    ASSERT_TRUE(canvas->isShown());
    ASSERT_EQ(eng::Time::timeScale(), 0.f);
    engine.registerScene("Next", [] {});
    engine.loadSceneNow("Next");
    engine.step(0.02f);
    // Destroying an open reward canvas counts as a failed video, and time runs again. Without that
    // the game would stay at scale 0 with no close button left to press.
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(eng::Time::timeScale(), 1.f);

    // A hidden one goes quietly.
    auto* hidden = build<UiCanvas_RewardVideo>("RewardVideo");
    eng::GameObject::destroy(&hidden->gameObject());
    engine.step(0.02f);
    EXPECT_EQ(failed, 1);
}

TEST_F(PlaceholderCanvasTest, TheSettingsCanvasUsesItsOwnButtons) {
    UiCanvas_Setting* setting = nullptr;
    {
        // The buttons are assigned after addComponent but inside the scope, and the sound button
        // has its listener as soon as the block ends. The assignments therefore have to stay
        // within this block.
        eng::BuildScope scope;
        eng::GameObject* root = eng::GameObject::create("Setting");
        auto* close = eng::GameObject::create("Close", &root->transform())->addComponent<eng::Button>();
        auto* sound = eng::GameObject::create("Sound", &root->transform())->addComponent<eng::Button>();
        auto* vertical = eng::GameObject::create("Vertical", &root->transform())->addComponent<eng::Button>();
        setting = root->addComponent<UiCanvas_Setting>();
        setting->BtnClose = close;
        setting->BtnToggleSound = sound;
        setting->BtnToggleVertial = vertical;
    }
    EXPECT_FALSE(setting->isShown());
    EXPECT_EQ(setting->BtnToggleSound->onClick.listenerCount(), 1u);
    send(ClientEventType::OpenSettingPanel);
    EXPECT_TRUE(setting->isShown());
    // Toggling the sound must not close the panel; that is left to BtnClose.
    setting->BtnToggleSound->click();
    EXPECT_TRUE(setting->isShown());
    setting->BtnClose->click();
    EXPECT_FALSE(setting->isShown());
}

TEST_F(PlaceholderCanvasTest, CanvasesOfALaterSceneStayWithIt) {
    GameTool::IsFirstIntoGame = false;
    auto* canvas = build<UiCanvas_Inters>("Inters");
    EXPECT_FALSE(canvas->gameObject().isPersistent());
    // Taken before the load, because the raw pointer dangles afterwards. The Ref tests false once
    // the canvas is destroyed.
    const eng::Ref<UiCanvas_Inters> ref(canvas);
    engine.registerScene("Next", [] {});
    engine.loadSceneNow("Next");
    engine.step(0.02f);
    EXPECT_FALSE(ref);
    send(ClientEventType::OpenInters);  // unregistered with the canvas: nothing runs
}

// The member initialisers run after the base class has built the engine and before SetUp, so the
// pacer object has an engine to live in. The probe is likewise destroyed before the engine.
class GameManagerAdTest : public PlaceholderCanvasTest {
  protected:
    GameManagerAd* pacer = eng::GameObject::create("GameManagerAd")->addComponent<GameManagerAd>();
    EventProbe inters{ClientEventType::OpenInters};

    // Adding a half rounds to the nearest frame: 0.2 s gives 10 frames even if the float quotient
    // falls just below 10.
    void runSeconds(float seconds) { engine.run(static_cast<int>(seconds / 0.02f + 0.5f), 0.02f); }
};

TEST_F(GameManagerAdTest, AHundredSecondMatchAsksAt45And90Seconds) {
    const float start = eng::Time::time();
    send(ClientEventType::StartShowInters);
    runSeconds(100);
    ASSERT_EQ(inters.times.size(), 2u);
    // An interval can end up to one 0.02 s frame late, and the lateness may add up over two
    // intervals, so the second check allows more. A third request would be due at 135 s, beyond
    // this run.
    EXPECT_NEAR(inters.times[0] - start, 45.f, 0.03f);
    EXPECT_NEAR(inters.times[1] - start, 90.f, 0.05f);
}

TEST_F(GameManagerAdTest, StoppingAt44SecondsRestartsTheCountFromZero) {
    send(ClientEventType::StartShowInters);
    runSeconds(44);
    send(ClientEventType::EndShowInters);
    EXPECT_FALSE(pacer->CanShow);
    EXPECT_EQ(pacer->timer, 0.f);
    runSeconds(10);
    EXPECT_TRUE(inters.times.empty());

    const float restart = eng::Time::time();
    send(ClientEventType::StartShowInters);
    // Had the first 44 s been kept, a request would come one second after the restart. Silence up
    // to 44.9 s and a request by 45.1 s show that the count began at zero.
    runSeconds(44.9f);
    EXPECT_TRUE(inters.times.empty());
    runSeconds(0.2f);
    ASSERT_EQ(inters.times.size(), 1u);
    EXPECT_NEAR(inters.times[0] - restart, 45.f, 0.03f);
}

TEST_F(GameManagerAdTest, AStillGameDoesNotAdvanceTheCount) {
    send(ClientEventType::StartShowInters);
    runSeconds(40);
    // 40 s of play, 30 s at scale 0 and 5.1 s of play add up to 45.1 counted seconds, so one
    // request is due. Counting the still time would have raised it during the pause.
    engine.setTimeScale(0);
    runSeconds(30);
    EXPECT_TRUE(inters.times.empty());
    engine.setTimeScale(1);
    runSeconds(5.1f);
    EXPECT_EQ(inters.times.size(), 1u);
}
