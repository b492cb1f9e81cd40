/*
 * Exercises SDKManager between the game and the native side: requests are read from the recording
 * activity and answers are fed back through deliver. Message 7 carries video and interstitial
 * results, 14 the ad life cycle, 12 the archives and 13 the blocked words. A request stores its
 * callbacks in a slot for its kind, where a later request replaces them, and much of the file
 * checks which callback an answer reaches. The rest covers when game time is stopped and
 * restarted, the ad countdown, what a resume shows and the events the menu buttons report.
 */
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "ServiceTestBed.h"
#include "game/framework/EventManager.h"
#include "game/services/GameButtons.h"
#include "support/LogCapture.h"

namespace {

// The texts RewardTimer carried, in order.
class RewardTimerProbe final : public IClientEventListener {
  public:
    RewardTimerProbe() {
        EventManager::Instance().RegisterClientEventListener(ClientEventType::RewardTimer, this);
    }
    ~RewardTimerProbe() override {
        if (EventManager::HasInstance())
            EventManager::Instance().UnRegisterClientEventListener(ClientEventType::RewardTimer, this);
    }
    void OnClientEventHandler(ClientEventType, ClientEventParams param) override {
        // A parameter that is absent or not a string yields null, which is recorded as "?" so that
        // the text comparison fails instead of crashing.
        const std::string* text = clientEventParam<std::string>(param, 0);
        texts.push_back(text ? *text : "?");
    }
    std::vector<std::string> texts;
};

class SDKManagerTest : public ServiceTestBed {
  protected:
    void SetUp() override {
        ServiceTestBed::SetUp();
        activity = &useRecordingActivity();
        channel(ChannelType::XiaoMi);
        sdk = &SDKManager::Instance();
        frame();  // the facade starts and registers for ReturnGame
        // Drops whatever start-up sent, so the code lists in the tests begin with their own
        // requests.
        activity->sent.clear();
    }
    // Keeps the codes in sending order and leaves out the payloads, for tests where the sequence
    // is what counts.
    std::vector<int32_t> codesSent() const {
        std::vector<int32_t> codes;
        for (auto& [code, msg] : activity->sent) codes.push_back(code);
        return codes;
    }
    RecordingActivity* activity = nullptr;
    SDKManager* sdk = nullptr;
};

TEST_F(SDKManagerTest, ASecondVideoRequestReplacesTheFirstsCallbacks) {
    int first = 0, second = 0;
    sdk->ShowReward([&] { ++first; }, [&] { ++first; });
    // The success callback adds 1 and the failure callback 10, so a result of 1 tells which of
    // them ran. Both requests still go out, as the two codes 5 show.
    sdk->ShowReward([&] { ++second; }, [&] { second += 10; });
    deliver(7, "1");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(codesSent(), (std::vector<int32_t>{5, 5}));
}

TEST_F(SDKManagerTest, ACallbackThatAsksAgainWhileItRunsFinishesAndTheNewRequestAnswersNext) {
    std::string seen;
    // A watched video that at once asks for another (a "watch again" offer); a long capture, so a
    // callback destroyed under its own call would show under a sanitizer.
    std::function<void()> again = [&, keep = std::string(100, 'x')] {
        seen += "first;";
        // Replaces the stored callback while that same callback is running. The line after it
        // reads the captured text, which must still be alive.
        sdk->ShowReward([&] { seen += "second;"; });
        seen += keep.substr(0, 1) + ";";
    };
    sdk->ShowReward(again);
    deliver(7, "1");
    EXPECT_EQ(seen, "first;x;");
    deliver(7, "1");
    EXPECT_EQ(seen, "first;x;second;") << "the new request's callback, not the first one again";
    deliver(7, "1");
    EXPECT_EQ(seen, "first;x;second;second;") << "a request stays until the next replaces it";

    // The same for an ad's life-cycle callbacks.
    int shown = 0, replaced = 0;
    AdCallbacks first;
    first.onAdShow = [&] {
        ++shown;
        AdCallbacks next;
        next.onAdShow = [&] { ++replaced; };
        sdk->ShowFloatIcon(0.5f, 0.5f, next);
    };
    sdk->ShowFloatIcon(0.1f, 0.9f, first);
    // Type 6 with status 503 reaches onAdShow of the float icon request. The first delivery runs
    // the outer callback, which installs another; the second delivery runs that one, so both
    // counters end at 1.
    deliver(14, R"({"adType":6,"adStatus":503})");
    deliver(14, R"({"adType":6,"adStatus":503})");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(replaced, 1);
}

TEST_F(SDKManagerTest, TheGameStandsStillWhileAVideoShowsAndEveryOutcomeRestartsIt) {
    struct Case {
        const char* code;
        int success, fail;
    };
    // "1" calls success and "0" calls fail. "2" and "106" call neither, yet they must restart time
    // too, or the game would stay frozen after the video.
    for (const Case& c : {Case{"1", 1, 0}, Case{"0", 0, 1}, Case{"2", 0, 0}, Case{"106", 0, 0}}) {
        int success = 0, fail = 0;
        sdk->ShowReward([&] { ++success; }, [&] { ++fail; });
        EXPECT_EQ(eng::Time::timeScale(), 0.f) << c.code;
        // Frames go by without an answer, and that alone must not bring the time scale back.
        run(0.5f);
        EXPECT_EQ(eng::Time::timeScale(), 0.f) << "still frozen without an answer";
        deliver(7, c.code);
        EXPECT_EQ(success, c.success) << c.code;
        EXPECT_EQ(fail, c.fail) << c.code;
        EXPECT_EQ(eng::Time::timeScale(), 1.f) << c.code;
    }
}

TEST_F(SDKManagerTest, ALaterInterstitialCloseDoesNotRestartAPausedGame) {
    int success = 0;
    sdk->ShowReward([&] { ++success; });
    deliver(7, "1");
    EXPECT_EQ(eng::Time::timeScale(), 1.f);
    // The reward request is finished, so the stop now belongs to the pause. The interstitial's 106
    // arrives through the same message as a video result and must not be taken for the end of a
    // video.
    eng::Time::setTimeScale(0);  // the pause panel, which asks for an interstitial
    sdk->ShowInters();
    deliver(7, "106");
    EXPECT_EQ(eng::Time::timeScale(), 0.f);
    EXPECT_EQ(success, 1);

    // Offline the video never froze the game, so its record leaves the time scale alone too.
    eng::Application::setInternetReachability(eng::NetworkReachability::NotReachable);
    // Nothing was frozen by this request, so the 106 that follows has no stop to undo and the
    // scale of 0 set above stays.
    sdk->ShowReward([&] { ++success; });
    deliver(7, "106");
    EXPECT_EQ(eng::Time::timeScale(), 0.f);
}

TEST_F(SDKManagerTest, AVideoThatCannotBeShownToastsAndNeverFreezes) {
    struct Case {
        eng::NetworkReachability network;
        bool adAvailable;
        const char* toast;  // empty: the video is requested
    };
    using R = eng::NetworkReachability;
    // The third row has neither network nor ad and expects the network toast, so the network is
    // checked first.
    const std::array<Case, 4> cases{{{R::NotReachable, true, "请连接网络！"},
                                     {R::ReachableViaLocalAreaNetwork, false, "暂时没有广告！"},
                                     {R::NotReachable, false, "请连接网络！"},
                                     {R::ReachableViaCarrierDataNetwork, true, ""}}};
    for (const Case& c : cases) {
        activity->sent.clear();
        activity->flags = c.adAvailable;
        eng::Application::setInternetReachability(c.network);
        int called = 0;
        LogCapture log;
        const bool asked = sdk->ShowReward([&] { ++called; }, [&] { ++called; });
        // The toast text is read after a frame, which gives it time to appear.
        frame();
        EXPECT_EQ(toastText(), c.toast);
        EXPECT_EQ(asked, !*c.toast) << "the caller learns that no answer will come";
        if (*c.toast) {
            EXPECT_TRUE(log.contains(c.toast));
            EXPECT_EQ(eng::Time::timeScale(), 1.f);
            EXPECT_TRUE(activity->sent.empty());
            EXPECT_EQ(called, 0);
        } else {
            EXPECT_EQ(codesSent(), (std::vector<int32_t>{5})) << "mobile data counts as online";
            // Answering the video sets time going again, which the three seconds below rely on.
            deliver(7, "1");
        }
        run(3);  // the toast goes again
    }
}

TEST_F(SDKManagerTest, ANoAdChannelNeverFreezesForAVideo) {
    channel(ChannelType::NoAd);
    int success = 0;
    // On this channel the request goes through without stopping time, and a result delivered for
    // it still reaches the success callback.
    sdk->ShowReward([&] { ++success; });
    EXPECT_EQ(eng::Time::timeScale(), 1.f);
    deliver(7, "1");
    EXPECT_EQ(success, 1);
}

TEST_F(SDKManagerTest, HiddenVideosLeaveTimeAloneAndEndAsNotWatchedWhenUnavailable) {
    int success = 0, fail = 0;
    sdk->ShowHidenVideo([&] { ++success; }, [&] { ++fail; });
    EXPECT_EQ(codesSent(), (std::vector<int32_t>{32}));
    EXPECT_EQ(eng::Time::timeScale(), 1.f);
    deliver(7, "1");
    EXPECT_EQ(success, 1);

    activity->sent.clear();
    activity->flags = false;
    // An unavailable hidden video calls fail at once, unlike ShowReward, which returns false and
    // calls nothing. The same holds offline, checked below with the ad flag back on, so fail goes
    // from 1 to 2.
    sdk->ShowHidenVideo([&] { ++success; }, [&] { ++fail; });
    EXPECT_TRUE(activity->sent.empty());
    EXPECT_EQ(fail, 1) << "the flow waiting on it goes on";
    activity->flags = true;
    eng::Application::setInternetReachability(eng::NetworkReachability::NotReachable);
    sdk->ShowHidenVideo([&] { ++success; }, [&] { ++fail; });
    EXPECT_EQ(fail, 2);
    EXPECT_EQ(success, 1);
}

TEST_F(SDKManagerTest, InterstitialCloseCountsOnlyForCode106) {
    int closed = 0;
    sdk->ShowInters([&] { ++closed; });
    EXPECT_EQ(codesSent(), (std::vector<int32_t>{3}));
    // A "1" belongs to videos and must not count as a closed interstitial, although both kinds of
    // result use message 7.
    deliver(7, "1");
    EXPECT_EQ(closed, 0);
    deliver(7, "106");
    EXPECT_EQ(closed, 1);
    activity->flags = false;
    activity->sent.clear();
    sdk->ShowInters();
    EXPECT_TRUE(activity->sent.empty()) << "no interstitial available: dropped silently";
}

TEST_F(SDKManagerTest, AdLifeCycleResultsReachTheRequestOfTheirOwnType) {
    int loaded = 0, clicked = 0;
    AdCallbacks callbacks;
    callbacks.onLoadSucess = [&] { ++loaded; };
    sdk->ShowReward({}, {}, callbacks);
    LogCapture log;
    // Type 4 is the rewarded video and status 501 its loading, so onLoadSucess of that request
    // runs and a line is logged. The two deliveries after it add no further line.
    deliver(14, R"({"adType":4,"adStatus":501})");
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(log.contains("======ShowReward==========onLoadSucess======="));
    deliver(14, R"({"adType":4,"adStatus":508})");
    deliver(14, R"({"adType":4,"adStatus":510})");
    EXPECT_EQ(log.count("======ShowReward"), 1) << "hide and skip are ignored";

    sdk->ShowBanner("0", [&] { ++clicked; });
    // Type 2 is the banner. Status 506 runs the click callback and 504 does not, so the counter
    // stays at 1.
    deliver(14, R"({"adType":2,"adStatus":506})");
    deliver(14, R"({"adType":2,"adStatus":504})");
    EXPECT_EQ(clicked, 1);
    EXPECT_TRUE(log.contains("======ShowBanner==========onAdClicked======="));
}

TEST_F(SDKManagerTest, AHuaweiTestBannerIsStoredButNotShown) {
    channel(ChannelType::HuaweiTest);
    int clicked = 0;
    sdk->ShowBanner("0", [&] { ++clicked; });
    sdk->ShowBigNative();
    EXPECT_TRUE(activity->sent.empty());
    // The banner was not sent, but a click result still finds the stored callback. That shows the
    // callbacks are kept before the channel is checked.
    deliver(14, R"({"adType":2,"adStatus":506})");
    EXPECT_EQ(clicked, 1) << "the request is in its slot";

    channel(ChannelType::XiaoMi);
    sdk->ShowBanner("0");
    EXPECT_EQ(codesSent(), (std::vector<int32_t>{14, 16, 4})) << "banner and big native hidden first";
}

TEST_F(SDKManagerTest, AccountPaymentArchiveAndBlockedWords) {
    LogCapture log;
    // Needs a logged-in player: code 1 goes out in place of the payment's code 2, and the payment
    // itself is not sent later.
    sdk->Pay(600, "P", "N", "D");
    EXPECT_EQ(codesSent(), (std::vector<int32_t>{1})) << "not logged in: a login instead of the payment";
    // Set by hand in place of a login answer. From here Login writes a log line and sends nothing,
    // so the codes are 2 for the payment and 23 for the logout.
    U8SDKCallback::IsLogin = true;
    activity->sent.clear();
    sdk->Login();
    EXPECT_TRUE(log.contains("玩家已经登录"));
    sdk->Pay(600, "P", "N", "D");
    sdk->LogOut();
    EXPECT_EQ(codesSent(), (std::vector<int32_t>{2, 23}));

    activity->sent.clear();
    std::vector<std::string> archives;
    sdk->GetGameArchive("3", [&](const std::string& a) { archives.push_back(a); });
    // Reading and writing an archive share one callback, so both answers below go to this later
    // one, marked "set:".
    sdk->SetGameArchive("3", "abc", [&](const std::string& a) { archives.push_back("set:" + a); });
    deliver(12, R"({"gameArchive":"abc"})");
    // An archive that arrives as a JSON object instead of a string is handed on as its JSON text.
    deliver(12, R"({"gameArchive":{"level":3}})");
    EXPECT_EQ(archives, (std::vector<std::string>{"set:abc", R"(set:{"level":3})"}));

    std::vector<std::pair<bool, bool>> words;
    sdk->GetBlockedWords("", [&](bool a, bool b) { words.emplace_back(a, b); });
    // An empty callback replaces the stored one as well, so the answer below reaches nobody and
    // must not fail.
    sdk->GetBlockedWords("hello", {});
    deliver(13, "true_false");
    EXPECT_TRUE(words.empty()) << "the second request replaced the first's callback";
    // The two archive requests take places 0 and 1, so the word checks are at 2 and 3. Empty text
    // is sent as "default".
    ASSERT_GE(activity->sent.size(), 4u);
    EXPECT_EQ(activity->sent[2], (std::pair<int32_t, std::string>{30, "default"}));
    EXPECT_EQ(activity->sent[3], (std::pair<int32_t, std::string>{30, "hello"}));
}

TEST_F(SDKManagerTest, TheAdCountdownStepsOnceASecondInEndlessCycles) {
    RewardTimerProbe probe;
    // One second takes 66 to 65, shown as one minute and five seconds. The run is slightly longer
    // than a second, so that exactly one step falls into it.
    GameTool::ADTime = 66;
    run(1.01f);
    EXPECT_EQ(probe.texts, (std::vector<std::string>{"01:05"}));
    EXPECT_EQ(GameTool::ADTime, 65);

    probe.texts.clear();
    // The last step shows 00:00, logs the reward line and starts over at 120, so listeners see the
    // zero although ADTime no longer holds it.
    GameTool::ADTime = 1;
    LogCapture log;
    run(1.01f);
    EXPECT_EQ(probe.texts, (std::vector<std::string>{"00:00"}));
    EXPECT_EQ(GameTool::ADTime, 120);
    EXPECT_TRUE(log.contains("发放奖励"));

    probe.texts.clear();
    // A count set to 0 from outside is at rest: it neither goes negative nor starts over at 120.
    GameTool::ADTime = 0;
    run(3);
    EXPECT_TRUE(probe.texts.empty()) << "at 0 nothing is counted";
    EXPECT_EQ(GameTool::ADTime, 0);

    GameTool::ADTime = 10;
    eng::Time::setTimeScale(0);
    run(3);
    EXPECT_EQ(GameTool::ADTime, 10) << "game time drives it";
}

TEST_F(SDKManagerTest, ResumeShowsTheChannelsAdAndReturnGameRearmsIt) {
    Version::overrideBuildForTests(Version::Build::XiaoMi);
    sdk->onApplicationPause(true);
    EXPECT_TRUE(activity->sent.empty()) << "going to the background shows nothing";
    sdk->onApplicationPause(false);
    EXPECT_EQ(codesSent(), (std::vector<int32_t>{3})) << "first resume on XiaoMi: an interstitial";

    activity->sent.clear();
    // Clears IsFirstShowInters. The next resume finds it clear, shows nothing and sets it again,
    // and the resume after that shows the interstitial.
    EventManager::Instance().DispatchClientEvent(ClientEventType::ReturnGame);
    EXPECT_FALSE(TimerTool::IsFirstShowInters);
    sdk->OnResume();
    EXPECT_TRUE(activity->sent.empty()) << "after ReturnGame the resume only re-arms";
    sdk->OnResume();
    EXPECT_EQ(codesSent(), (std::vector<int32_t>{3}));

    activity->sent.clear();
    channel(ChannelType::Oppo);
    // Oppo has a flag of its own that begins clear, so the first resume sets it and the second
    // asks for the splash, code 11.
    sdk->OnResume();
    EXPECT_TRUE(activity->sent.empty()) << "Oppo: the splash flag starts clear";
    sdk->OnResume();
    EXPECT_EQ(codesSent(), (std::vector<int32_t>{11}));

    activity->sent.clear();
    // On this channel a resume sends no request.
    channel(ChannelType::Huawei);
    sdk->OnResume();
    EXPECT_TRUE(activity->sent.empty());
}

TEST_F(SDKManagerTest, MenuButtonsReportByTheNameOfTheirObject) {
    struct Case {
        const char* objectName;
        const char* event;
    };
    // The name needs to contain a known part, not to equal it, so "btn StartGame_Bt (1)" still
    // reports the start click. With two known parts in one name, HomeReturn_Bt wins, and a name
    // with none of them sends nothing.
    const std::array<Case, 7> cases{{{"HomeReturn_Bt", "MainUI_show"},
                                     {"btn StartGame_Bt (1)", "MainUI_Start_Click"},
                                     {"SelectLv_Bt", "MainUI_GameSel_Click"},
                                     {"TiShi_Bt", "promote_Vclick"},
                                     {"GetAnswerTip_Bt", "video_promote_Vclick"},
                                     {"HomeReturn_Bt StartGame_Bt", "MainUI_show"},
                                     {"Settings_Bt", ""}}};
    for (const Case& c : cases) {
        activity->sent.clear();
        eng::GameObject* go = eng::GameObject::create(c.objectName);
        // The button goes on before GameButtons, and the click follows without a frame in between,
        // so the handler has to be in place as soon as the component is added.
        auto* button = go->addComponent<eng::Button>();
        go->addComponent<GameButtons>();
        button->click();
        if (*c.event)
            EXPECT_EQ(activity->sent, (std::vector<std::pair<int32_t, std::string>>{{20, c.event}}))
                << c.objectName;
        else
            EXPECT_TRUE(activity->sent.empty()) << c.objectName;
    }
}

}  // namespace
