/*
 * Checks the Android backend from both sides of the activity: the code and payload sent for a
 * call, and the answers handed back to the game. A table runs the requests through a recording
 * activity, and the queries are asked with its flags on and off. The last two tests take the
 * activity's help away, by letting it raise or by removing it, and expect a logged line with false
 * or 0 as the answer.
 */
#include <functional>
#include <string>
#include <vector>

#include "ServiceTestBed.h"
#include "game/services/SDKInterfaceAndroid.h"
#include "support/LogCapture.h"

namespace {

// Adds nothing to the test bed; it gives these tests a suite name of their own.
class SDKInterfaceAndroidTest : public ServiceTestBed {};

TEST_F(SDKInterfaceAndroidTest, EveryRequestSendsItsCodeAndPayload) {
    RecordingActivity& activity = useRecordingActivity();
    U8SDKInterface& b = U8SDKInterface::Instance();
    struct Case {
        std::function<void()> call;
        int32_t code;
        std::string msg;
    };
    // Payloads with several fields are JSON with quotes and backslashes escaped and other
    // characters left as they are. Simple pairs are joined instead: setGameArchive("3", "abc")
    // sends "3_abc", and UmCustomEvents puts a space between its two texts and shares code 20 with
    // UmCustomEvent.
    const std::vector<Case> cases = {
        {[&] { b.Login(); }, 1, ""},
        {[&] { b.Pay(600, "P", "N", "D"); }, 2,
         R"({"Price":600,"ProductId":"P","ProductName":"N","ProductDesc":"D"})"},
        {[&] { b.Pay(1, "a\"b", "名", "x\\y"); }, 2,
         R"({"Price":1,"ProductId":"a\"b","ProductName":"名","ProductDesc":"x\\y"})"},
        {[&] { b.ShowInters(); }, 3, ""},
        {[&] { b.ShowBanner("0"); }, 4, "0"},
        {[&] { b.ShowReward(); }, 5, ""},
        {[&] { b.Gift("CODE1"); }, 6, "CODE1"},
        {[&] { b.SetPropDeliveredComplete("order-9"); }, 7, "order-9"},
        {[&] { b.Exit(); }, 8, ""},
        {[&] { b.ShowSplash(); }, 11, ""},
        {[&] { b.queryGameData("https://x/y"); }, 12, "https://x/y"},
        {[&] { b.Openforum(); }, 13, ""},
        {[&] { b.HideBanner(); }, 14, ""},
        {[&] { b.hideBigNative(); }, 16, ""},
        {[&] { b.checkBigNative(); }, 17, ""},
        {[&] { b.OpenMoreGame(); }, 18, ""},
        {[&] { b.showBigNative(); }, 19, ""},
        {[&] { b.UmCustomEvent("MainUI_show"); }, 20, "MainUI_show"},
        {[&] { b.UmCustomEvents("name", "text"); }, 20, "name text"},
        {[&] { b.switchAccount(); }, 22, ""},
        {[&] { b.Logout(); }, 23, ""},
        {[&] { b.UmRegisterEvent("reg"); }, 24, "reg"},
        {[&] { b.setGameArchive("3", "abc"); }, 25, "3_abc"},
        {[&] { b.getGameArchive("3"); }, 26, "3"},
        {[&] { b.showNativeInters(); }, 27, ""},
        {[&] { b.setVibrator(250); }, 28, "250"},
        {[&] { b.getBlockedWords("words"); }, 30, "words"},
        {[&] { b.ClearGameArchive("3"); }, 31, "3"},
        {[&] { b.ShowHiddenVideo(); }, 32, ""},
        {[&] { b.ShowFloatIcon(0.7f, 0.3f); }, 34, R"({"PosX":0.699999988079071,"PosY":0.300000011920929})"},
        {[&] { b.ShowFloatIcon(1.f, 0.f); }, 34, R"({"PosX":1.0,"PosY":0.0})"},
        {[&] { b.HideFloatIcon(); }, 35, ""},
        {[&] { b.CentermutualPush(2); }, 37, "2"},
        {[&] { b.ShowNativeLucency(0.715f, 2.5f); }, 42, R"({"PosX":0.714999973773956,"PosY":2.5})"},
        {[&] { b.HideNativeLucency(); }, 43, ""},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // Emptied before each call, so a size of 1 proves that the call sent exactly one message.
        activity.sent.clear();
        cases[i].call();
        ASSERT_EQ(activity.sent.size(), 1u) << "case " << i;
        EXPECT_EQ(activity.sent[0].first, cases[i].code) << "case " << i;
        EXPECT_EQ(activity.sent[0].second, cases[i].msg) << "case " << i;
    }
    // Floats are widened to double and written with up to 15 significant digits, so 0.15f reads
    // 0.150000005960464. Whole values keep a ".0", and very small ones use an exponent.
    EXPECT_EQ(SDKInterfaceAndroid::WidenedFloatText(1e-20f), "9.99999968265523e-21");
    EXPECT_EQ(SDKInterfaceAndroid::WidenedFloatText(-2.f), "-2.0");
    EXPECT_EQ(SDKInterfaceAndroid::WidenedFloatText(0.15f), "0.150000005960464");
}

TEST_F(SDKInterfaceAndroidTest, QueriesAskTheActivity) {
    RecordingActivity& activity = useRecordingActivity();
    U8SDKInterface& b = U8SDKInterface::Instance();
    // Both values are tried, because a query that returned a constant would pass one of the two
    // rounds.
    for (bool flag : {true, false}) {
        activity.flags = flag;
        EXPECT_EQ(b.getVideoFlag(), flag);
        EXPECT_EQ(b.getIntersFlag(), flag);
        EXPECT_EQ(b.getBigNativeFlag(), flag);
        EXPECT_EQ(b.getNativeIntersFlag(), flag);
        EXPECT_EQ(b.getHiddenVideoFlag(), flag);
        EXPECT_EQ(b.isSupportExit(), flag);
        EXPECT_EQ(b.getCustomSwitch(), flag);
    }
    // Differs from the neutral 0 that the failing cases below return, so the value must come from
    // the activity.
    EXPECT_EQ(b.requestChannelValue(), 7);
}

TEST_F(SDKInterfaceAndroidTest, ACallTheActivityRaisesOnIsLoggedAndAnsweredNeutrally) {
    RecordingActivity& activity = useRecordingActivity();
    activity.failing = true;
    U8SDKInterface& b = U8SDKInterface::Instance();
    LogCapture log;
    EXPECT_FALSE(b.getVideoFlag());
    EXPECT_EQ(b.requestChannelValue(), 0);
    b.ShowReward();
    // Two queries and one request were made, and each failure is logged once.
    EXPECT_EQ(log.count("activity gone"), 3);
    EXPECT_TRUE(activity.sent.empty());
}

TEST_F(SDKInterfaceAndroidTest, WithoutANativeActivityEverythingIsNeutral) {
    // Cleared before the backend is chosen and used, so no call here has an activity to reach.
    NativeActivity::setCurrent(nullptr);
    U8SDKInterface::UseBackend(U8SDKInterface::Backend::Android);
    LogCapture log;
    U8SDKInterface& b = U8SDKInterface::Instance();
    EXPECT_FALSE(b.getVideoFlag());
    EXPECT_EQ(b.requestChannelValue(), 0);
    b.Login();
    EXPECT_TRUE(log.contains("no native activity"));
}

}  // namespace
