/*
 * Puts the test, no-ad, iOS and simulated Android back-ends behind the same front and checks what
 * the game gets back. UseBackend picks the implementation, requests go in through SDKManager or
 * U8SDKInterface, and answers return as callbacks, bus events, log lines or a toast; on iOS they
 * arrive as text messages addressed to the OSEvent object. The back-end, the native activity, the
 * login state and the time scale are shared, so a back-end test makes its choice first and the
 * looped cases undo what they changed.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ServiceTestBed.h"
#include "engine/core/FindObject.h"
#include "game/framework/EventManager.h"
#include "game/services/ChannelSimulator.h"
#include "game/services/Helper.h"
#include "game/services/IOSSDKManager.h"
#include "game/services/IosGameCallBack.h"
#include "support/LogCapture.h"

namespace {

class ChannelBackendTest : public ServiceTestBed {};

// Every back-end, every way a rewarded video can go: the flow ends (a callback or a toast) and the
// game is never left at time scale 0.
TEST_F(ChannelBackendTest, EveryRewardFlowEndsAndNothingStaysFrozen) {
    using B = U8SDKInterface::Backend;
    // A null finish means the flow must end by itself. A non-null one also makes the loop put up
    // the placeholder, which is what separates the first two cases, as both use the test back-end.
    struct Case {
        const char* what;
        std::function<void(ServiceTestBed&)> setUp;
        std::function<void()> finish;  // what ends the video once it shows, if anything has to
        const char* outcome;           // "success", "fail" or the toast
    };
    const std::vector<Case> cases = {
        {"test back-end, placeholder closed", [](ServiceTestBed&) { U8SDKInterface::UseBackend(B::Test); },
         [] {
             auto* canvas = eng::findObjectOfType<UiCanvas_RewardVideo>();
             ASSERT_NE(canvas, nullptr);
             canvas->BtnClose->click();
         },
         "success"},
        {"test back-end without its placeholder",
         [](ServiceTestBed&) { U8SDKInterface::UseBackend(B::Test); }, nullptr, "fail"},
        {"no-ad back-end", [](ServiceTestBed&) { U8SDKInterface::UseBackend(B::NoAd); }, nullptr, "success"},
        {"iOS back-end has no video", [](ServiceTestBed&) { U8SDKInterface::UseBackend(B::Ios); }, nullptr,
         "暂时没有广告！"},
        {"simulator, watched",
         [](ServiceTestBed&) {
             ChannelSimulator::Settings s;
             // Short enough that the video ends before the loop reads the result after run(2).
             s.videoSeconds = 0.5f;
             NativeActivity::setCurrent(std::make_shared<ChannelSimulator>(s));
             U8SDKInterface::UseBackend(B::Android);
         },
         nullptr, "success"},
        {"simulator, closed early",
         [](ServiceTestBed&) {
             ChannelSimulator::Settings s;
             // A video that ends with code "0" counts as not watched, so the fail callback runs
             // and the result is not a toast.
             s.videoOutcome = "0";
             NativeActivity::setCurrent(std::make_shared<ChannelSimulator>(s));
             U8SDKInterface::UseBackend(B::Android);
         },
         nullptr, "fail"},
        {"simulator, no ad",
         [](ServiceTestBed&) {
             ChannelSimulator::Settings s;
             // With no ad to show, neither callback runs; the player gets a toast, and the result
             // is read from it.
             s.adsAvailable = false;
             NativeActivity::setCurrent(std::make_shared<ChannelSimulator>(s));
             U8SDKInterface::UseBackend(B::Android);
         },
         nullptr, "暂时没有广告！"},
        {"simulator, offline",
         [](ServiceTestBed&) {
             ChannelSimulator::Settings s;
             s.network = eng::NetworkReachability::NotReachable;
             NativeActivity::setCurrent(std::make_shared<ChannelSimulator>(s));
             U8SDKInterface::UseBackend(B::Android);
         },
         nullptr, "请连接网络！"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        resetFlags();
        c.setUp(*this);
        channel(ChannelType::XiaoMi);
        if (c.finish) rewardPlaceholder();
        std::string result;
        // Appending instead of assigning exposes a flow that ends twice: it would give
        // "successsuccess" or "successfail" and match no outcome.
        SDKManager::Instance().ShowReward([&] { result += "success"; }, [&] { result += "fail"; });
        frame();
        if (c.finish) {
            EXPECT_EQ(eng::Time::timeScale(), 0.f) << "frozen while the placeholder shows";
            c.finish();
        }
        run(2);
        // The toast is read only when no callback ran, so a case that expects a toast also proves
        // that neither callback was called.
        if (result.empty()) result = toastText();
        EXPECT_EQ(result, c.outcome);
        EXPECT_EQ(eng::Time::timeScale(), 1.f);
        // The next case starts without the placeholder and with the toast gone.
        if (auto* canvas = eng::findObjectOfType<UiCanvas_RewardVideo>(true))
            eng::GameObject::destroy(&canvas->gameObject());
        // Takes the simulator away so the next case cannot inherit it; the run that follows gives
        // the toast time to go.
        NativeActivity::setCurrent(nullptr);
        run(3);
    }
}

TEST_F(ChannelBackendTest, TestBackendPaysAtOnceAndStandsInWithPlaceholderEvents) {
    U8SDKInterface::UseBackend(U8SDKInterface::Backend::Test);
    U8SDKInterface& b = U8SDKInterface::Instance();
    std::vector<std::string> paid;
    b.OnPayResult = [&](int32_t code, const std::string& product, const std::string& order) {
        paid.push_back(std::to_string(code) + "," + product + "," + order);
    };
    LogCapture log;
    channel(ChannelType::XiaoMi);
    // The same request is made twice: the first finds no login and only logs in, the second is
    // paid. A caller therefore has to ask again after the login.
    SDKManager::Instance().Pay(600, "P", "N", "D");
    EXPECT_TRUE(paid.empty()) << "not logged in: the test login runs instead";
    EXPECT_TRUE(U8SDKCallback::IsLogin);
    EXPECT_TRUE(log.contains("登录"));
    SDKManager::Instance().Pay(600, "P", "N", "D");
    EXPECT_EQ(paid, (std::vector<std::string>{"0,P,testid"}));
    EXPECT_TRUE(log.contains("支付==价格600 产品Id:P 产品名称:N 产品描述：D"));

    EXPECT_TRUE(b.getVideoFlag() && b.getIntersFlag() && b.getBigNativeFlag() && b.getNativeIntersFlag() &&
                b.getHiddenVideoFlag() && b.isSupportExit() && b.getCustomSwitch());
    EXPECT_EQ(b.requestChannelValue(), 0);
    b.setGameArchive("3", "abc");
    b.getBlockedWords("w");
    b.UmCustomEvents("n", "t");
    EXPECT_TRUE(log.contains("设置游戏数据：3 abc"));
    EXPECT_TRUE(log.contains("getBlockedWords:w"));
    EXPECT_TRUE(log.contains("打点事件：n t"));

    struct Probe final : IClientEventListener {
        std::vector<std::pair<ClientEventType, std::vector<float>>> seen;
        void OnClientEventHandler(ClientEventType type, ClientEventParams param) override {
            std::vector<float> floats;
            // Arguments of another type are skipped, so an empty list means that no floats came
            // with the event, not necessarily that it had no arguments.
            for (size_t i = 0; i < param.size(); ++i)
                if (const float* f = clientEventParam<float>(param, i)) floats.push_back(*f);
            seen.emplace_back(type, floats);
        }
    } probe;
    auto& bus = EventManager::Instance();
    for (auto t : {ClientEventType::OpenBanner, ClientEventType::HiddenBanner, ClientEventType::OpenBigNative,
                   ClientEventType::HidenBigNative, ClientEventType::OpenInters, ClientEventType::OpenIcon,
                   ClientEventType::HiddenIcon})
        bus.RegisterClientEventListener(t, &probe);
    b.ShowBanner("0");
    b.HideBanner();
    b.showBigNative();
    b.hideBigNative();
    b.ShowInters();
    b.ShowFloatIcon(0.7f, 0.15f);
    b.HideFloatIcon();
    // The probe lives on this test's stack while the bus outlives the test, so it must be taken
    // off the bus before the function returns.
    for (auto t : {ClientEventType::OpenBanner, ClientEventType::HiddenBanner, ClientEventType::OpenBigNative,
                   ClientEventType::HidenBigNative, ClientEventType::OpenInters, ClientEventType::OpenIcon,
                   ClientEventType::HiddenIcon})
        bus.UnRegisterClientEventListener(t, &probe);
    using E = ClientEventType;
    const std::vector<std::pair<ClientEventType, std::vector<float>>> expected{
        {E::OpenBanner, {}}, {E::HiddenBanner, {}},        {E::OpenBigNative, {}}, {E::HidenBigNative, {}},
        {E::OpenInters, {}}, {E::OpenIcon, {0.7f, 0.15f}}, {E::HiddenIcon, {}}};
    EXPECT_EQ(probe.seen, expected);
}

TEST_F(ChannelBackendTest, NoAdBackendPaysInsideTheCallAndNeverShowsAHiddenVideo) {
    U8SDKInterface::UseBackend(U8SDKInterface::Backend::NoAd);
    channel(ChannelType::XiaoMi);
    U8SDKInterface& b = U8SDKInterface::Instance();
    EXPECT_TRUE(b.getVideoFlag());
    // The flag reports a hidden video as available although the request below ends in fail, so the
    // flag alone is no promise of a reward.
    EXPECT_TRUE(b.getHiddenVideoFlag());
    EXPECT_FALSE(b.getIntersFlag() || b.getBigNativeFlag() || b.getNativeIntersFlag());
    int success = 0, fail = 0;
    SDKManager::Instance().ShowReward([&] { ++success; });
    EXPECT_EQ(success, 1) << "paid within the call";
    EXPECT_EQ(eng::Time::timeScale(), 1.f);
    SDKManager::Instance().ShowHidenVideo([&] { ++success; }, [&] { ++fail; });
    EXPECT_EQ(success, 1) << "a hidden video is never paid";
    EXPECT_EQ(fail, 1) << "its flow ends as not watched";
    EXPECT_EQ(eng::Time::timeScale(), 1.f);
}

TEST_F(ChannelBackendTest, IosBackendBringsUpItsManagerAndAnswersItsFlags) {
    U8SDKInterface::UseBackend(U8SDKInterface::Backend::Ios);
    U8SDKInterface& b = U8SDKInterface::Instance();
    LogCapture log;
    EXPECT_FALSE(b.getBigNativeFlag());
    EXPECT_TRUE(log.contains("判断是否有原生贴片"));
    EXPECT_FALSE(b.getIntersFlag() || b.getVideoFlag());
    EXPECT_TRUE(b.getHiddenVideoFlag() && b.getNativeIntersFlag() && b.isSupportExit() &&
                b.getCustomSwitch());
    // Asking for the flags does not create the manager. The banner request does, and afterwards
    // the OSEvent object that native messages are addressed to exists as well.
    EXPECT_FALSE(IOSSDKManager::HasInstance());
    b.ShowBanner("0");
    EXPECT_TRUE(IOSSDKManager::HasInstance());
    EXPECT_NE(eng::GameObject::find("IOSSDKManager"), nullptr);
    EXPECT_NE(eng::GameObject::find("OSEvent"), nullptr);
    IOSSDKManager::Instance().Pay("id", "name", "desc", 6, 1);
    EXPECT_TRUE(log.contains("productId:id,productName:name,productDesc:desc,price:6,buyNum:1"));
    EXPECT_EQ(IOSSDKManager::Instance().GetCloudValue("k"), "");
}

TEST_F(ChannelBackendTest, IosReceiverHandlesEveryCallback) {
    U8SDKInterface::UseBackend(U8SDKInterface::Backend::Ios);
    IosGameCallBack& receiver = IosGameCallBack::Instance();
    int in = 0, failed = 0;
    receiver.OnLoginSuccessful = [&] { ++in; };
    receiver.OnLoginFailed = [&] { ++failed; };
    std::string video;
    U8SDKInterface::Instance().OnRewardVideo = [&](const std::string& c) { video += c; };
    LogCapture log;
    // One frame follows each message so that its handler has run before the next line checks the
    // result.
    auto send = [&](const char* method, const char* text) {
        eng::MainThreadDispatcher::sendMessage("OSEvent", method, text);
        frame();
    };
    // "200" logs in and stores 100 under Logo, while "500" counts as a failed login. The default
    // of -1 tells a missing key from the 0 that a logout stores.
    send("LogoInCallBack", "200");
    EXPECT_EQ(eng::PlayerPrefs::getInt("Logo", -1), 100);
    EXPECT_TRUE(log.contains("回调登录成功"));
    send("LogoInCallBack", "500");
    EXPECT_TRUE(log.contains("回调登录失败"));
    EXPECT_EQ(in, 1);
    EXPECT_EQ(failed, 1);
    send("LogoOutCallBack", "");
    EXPECT_EQ(eng::PlayerPrefs::getInt("Logo", -1), 0);
    EXPECT_TRUE(log.contains("回调登出"));
    // The message carries no text, yet the reward callback receives "1", the same code a watched
    // video gives elsewhere.
    send("ShowVideoCallBack", "");
    EXPECT_EQ(video, "1");
    EXPECT_TRUE(log.contains("播放激励视频回调"));
    // The first part between the "&" signs is the order and the third the product. Without those
    // separators, as in the next message, the text is logged as faulty and not as an order.
    send("SendPropsCallBack", "A1&ZUN&coins100");
    EXPECT_TRUE(log.contains("订单号:A1 商品id:coins100"));
    send("SendPropsCallBack", "A1-coins100");
    EXPECT_TRUE(log.contains("下发道具数据有误：A1-coins100"));
    // Both codes are sent before the checks, so these lines establish that one fails and one
    // succeeds, not which is which.
    send("PayCallBack", "0");
    send("PayCallBack", "1");
    EXPECT_TRUE(log.contains("支付失败"));
    EXPECT_TRUE(log.contains("支付成功"));
    send("GameCenterCallBack", "0");
    EXPECT_EQ(log.count("失败"), 3);  // login failed, payment failed, Game Center failed
    EXPECT_TRUE(IosGameCallBack::IsLogin());
}

// An over-long native argument reaches no handler, whichever method it names; one at the limit does.
TEST_F(ChannelBackendTest, IosReceiverDropsArgumentsOver64KiB) {
    U8SDKInterface::UseBackend(U8SDKInterface::Backend::Ios);
    IosGameCallBack& receiver = IosGameCallBack::Instance();
    int logins = 0, videos = 0;
    // Both login results raise the same counter, so either handler running would show.
    receiver.OnLoginSuccessful = [&] { ++logins; };
    receiver.OnLoginFailed = [&] { ++logins; };
    U8SDKInterface::Instance().OnRewardVideo = [&](const std::string&) { ++videos; };
    // Set beforehand, since a logout would overwrite it with 0 and so be noticed.
    eng::PlayerPrefs::setInt("Logo", 100);
    LogCapture log;
    // The limit is 65536 bytes, so this is 65537, the smallest length that is dropped.
    const std::string tooLong(IosGameCallBack::kMaxMessageBytes + 1, '0');
    for (const char* method : {"LogoInCallBack", "LogoOutCallBack", "ShowVideoCallBack", "SendPropsCallBack",
                               "PayCallBack", "GameCenterCallBack"}) {
        eng::MainThreadDispatcher::sendMessage("OSEvent", method, tooLong);
        frame();
        EXPECT_EQ(log.count(std::string("OSEvent: native message to ") + method + " (65537 bytes) dropped"),
                  1)
            << method;
    }
    EXPECT_EQ(logins, 0);
    EXPECT_EQ(videos, 0);
    EXPECT_EQ(eng::PlayerPrefs::getInt("Logo", -1), 100) << "no logout";
    EXPECT_FALSE(log.contains("下发道具数据有误") || log.contains("支付") || log.contains("成功"))
        << "no handler ran";

    const std::string order = "A1&zun&";
    // The prefix takes 7 bytes and leaves 65529 for the product, 65536 in all, which is exactly
    // the limit and still handled. The middle part is lower case here and upper case in the
    // callback test; both are accepted.
    const std::string atLimit = order + std::string(IosGameCallBack::kMaxMessageBytes - order.size(), 'c');
    eng::MainThreadDispatcher::sendMessage("OSEvent", "SendPropsCallBack", atLimit);
    frame();
    EXPECT_TRUE(log.contains("订单号:A1 商品id:ccc"));
}

TEST_F(ChannelBackendTest, ASecondHelperRemovesItself) {
    auto* first = eng::GameObject::create("Helper A")->addComponent<Helper>();
    auto* second = eng::GameObject::create("Helper B")->addComponent<Helper>();
    // After this frame the second helper is gone, so its pointer must not be used again. Only the
    // component is removed; its object can still be found by name.
    frame();
    EXPECT_EQ(Helper::Instance(), first);
    EXPECT_EQ(eng::GameObject::find("Helper B")->getComponent<Helper>(), nullptr);
    EXPECT_TRUE(eng::GameObject::find("Helper A")->isPersistent());
    (void)second;
}

}  // namespace
