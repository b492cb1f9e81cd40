// The Android bridge over the desktop channel simulator allocates nothing once warm: the bot's missions
// on the sim back-end, every request the simulator answers, and every kind of message the receiver
// reads, well formed or dropped. Counted with the program's own allocation hooks, never timed.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/AllocationCount.h"
#include "app/AutoplaySession.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Random.h"
#include "game/fighters/ObjectPooling.h"
#include "game/match/GameManager.h"
#include "game/services/ChannelSimulator.h"
#include "game/services/NativeActivity.h"
#include "game/services/U8SDKCallback.h"
#include "game/services/U8SDKInterface.h"
#include "tests/app/FrameAllocationTally.h"
#include "tests/app/GameSceneTest.h"

namespace {

// Routes the game's channel calls through the Android back-end with a simulator as the activity
// behind it, so that requests and answers cross the same bridge code as with a real channel. The
// tests either let the bot produce the traffic, call the simulator directly, or hand texts
// straight to the receiver.
class SimBridgeAllocationTest : public qc_test::GameSceneTest {
  protected:
    void SetUp() override {
        qc_test::GameSceneTest::SetUp();
        sim = std::make_shared<ChannelSimulator>();
        // The simulator becomes the current activity before the Android back-end is selected, so
        // the back-end has an activity to talk to from its first call.
        NativeActivity::setCurrent(sim);
        U8SDKInterface::UseBackend(U8SDKInterface::Backend::Android);
    }
    void TearDown() override {
        // Nothing of this test's may reach the next one's receiver.
        while (eng::MainThreadDispatcher::pending() > 0) engine.step(1 / 60.f);
        // The back-end choice is dropped before the activity is cleared, the reverse of SetUp, so
        // the Android back-end is not left selected with no activity behind it. The base teardown
        // comes last because the draining above still steps the engine.
        U8SDKInterface::UseBackend(std::nullopt);
        NativeActivity::setCurrent(nullptr);
        qc_test::GameSceneTest::TearDown();
    }

    // Every result slot counts its calls, with nothing captured, so calling one allocates nothing.
    static inline int slotCalls = 0;
    // Replaces the handlers on the shared interface instance, so it has to run before the warm-up
    // and outside the counted stretch. The counter is not reset between tests or messages; callers
    // compare it before and after.
    static void countOnEverySlot() {
        U8SDKInterface& b = U8SDKInterface::Instance();
        b.OnRewardVideo = [](const std::string&) { ++slotCalls; };
        b.OnIntersClose = [](const std::string&) { ++slotCalls; };
        b.OnPayResult = [](int32_t, const std::string&, const std::string&) { ++slotCalls; };
        b.OnRedeemResult = [](int32_t, const std::string&, const std::string&) { ++slotCalls; };
        b.OnGameArchiveResult = [](const std::string&) { ++slotCalls; };
        b.OnResourceResult = [](const std::string&) { ++slotCalls; };
        b.OnBlockedWordsResult = [](bool, bool) { ++slotCalls; };
        b.OnInitSDKSuccessful = [] { ++slotCalls; };
        b.OnInitSDKFail = [] { ++slotCalls; };
        b.OnLoginSuccess = [] { ++slotCalls; };
        b.OnLoginFail = [] { ++slotCalls; };
        b.OnLoginOut = [] { ++slotCalls; };
        b.OnSwitchAccount = [] { ++slotCalls; };
        auto ad = [](const AdParams&) { ++slotCalls; };
        b.OnSplashResult = ad;
        b.OnBannerResult = ad;
        b.OnIntersResult = ad;
        b.OnVideoResult = ad;
        b.OnNativeResult = ad;
        b.OnFloatIconResult = ad;
    }

    // Kept by the fixture as well as handed to NativeActivity, so that tests can send requests to
    // it and read what it received.
    std::shared_ptr<ChannelSimulator> sim;
};

TEST_F(SimBridgeAllocationTest, WarmMissionsOnTheSimBackendAllocateNothingInsideTheRoundsOrBetweenThem) {
    if (!app::mallocCounted()) GTEST_SKIP() << "this build's allocator cannot be counted (a sanitizer's)";
    // A fixed seed makes the missions repeat from run to run, so a frame number printed by a
    // failure can be found again.
    eng::Random::seed(5);
    qc_test::FrameAllocationTally tally;
    // The session advances the engine through the tally, which is how the frames it plays are
    // counted and sorted into rounds and the time between them.
    app::AutoplaySession session(engine, 1.f, 5, [&] { return tally.step(engine); });
    ASSERT_TRUE(session.begin());
    app::MissionResult r;
    // As the warm test of the default back-end: the pools fill and every panel is shown once.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(session.playMission(r));
        ASSERT_TRUE(r.won) << "warm-up mission " << i + 1 << ": " << r.line();
    }
    // The baseline for the check that the simulator heard more requests during the counted
    // missions. Without it, a bot that never reached the bridge would pass with zero allocations.
    const size_t answered = sim->received().size();
    tally.counting = true;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(session.playMission(r));
        // The counted missions need only finish, while the warm-up ones must be won, so that the
        // panels of the winning flow have been shown before counting starts.
        ASSERT_TRUE(r.finished) << r.line();
    }
    EXPECT_GT(sim->received().size(), answered) << "the missions spoke to the simulator";
    // The lower bounds on frames, here and below, keep the zero counts from passing on an almost
    // empty run.
    EXPECT_GT(tally.roundFrames, 600);
    EXPECT_EQ(tally.inRounds, 0u) << "over " << tally.roundFrames
                                  << " frames inside rounds; the first in frame " << tally.firstInRound;
    EXPECT_GT(tally.boundaryFrames, 600);
    EXPECT_EQ(tally.between, 0u) << "over " << tally.boundaryFrames
                                 << " frames between rounds and missions; the first in frame "
                                 << tally.firstBetween;
}

TEST_F(SimBridgeAllocationTest, EveryRequestIsAnsweredWithoutAllocatingOnceWarm) {
    if (!app::mallocCounted()) GTEST_SKIP() << "this build's allocator cannot be counted (a sanitizer's)";
    // The receiver is set up before the first request, because the simulator's answers come back
    // through it to the slots.
    U8SDKCallback::InitCallback();
    countOnEverySlot();
    struct Request {
        int32_t code;
        std::string msg;
    };
    // A request that hides something follows the one that shows it, so the order matters: 4 before
    // 14, 19 before 16, 34 before 35. The strings are built here, ahead of the counting.
    const std::vector<Request> requests = {
        {1, ""},                                            // login
        {4, "0"},                                           // banner
        {14, ""},                                           // hide the banner
        {19, ""},                                           // big native
        {16, ""},                                           // hide it
        {34, R"({"PosX":0.699999988079071,"PosY":-1.0})"},  // floating icon
        {35, ""},                                           // hide it
        {11, ""},                                           // splash
        {3, ""},                                            // interstitial
        {5, ""},                                            // rewarded video
        {32, ""},                                           // hidden video
        {2, R"({"Price":600,"ProductId":"quiverclash.099","ProductName":"金币","ProductDesc":"600 coins"})"},
        {6, "GIFT-CODE"},
        {12, "https://example.invalid/data"},
        {25, "1_{\"records\":{}}"},
        {26, "1"},
        {30, "some words"},
        {20, "level_start"},  // noted only
    };
    // Shared by all the calls, so that any capacity it gains in the warm-up is still there when
    // the counting begins.
    std::string error;
    // Sends one request and then runs 75 frames of 1/60 s, that is 1.25 s of game time, so that
    // answers which arrive later are delivered within the same call and charged to the right
    // request.
    auto answerAll = [&](const Request& r) {
        sim->ReciveMessageFromGame(r.code, r.msg, error);
        // A video's answers come after its real seconds.
        for (int i = 0; i < 75; ++i) engine.step(1 / 60.f);
    };
    // In the first pass a request may meet a fresh bridge; in the second it meets the state left
    // by the whole list, which is also how the counted pass finds it.
    for (int pass = 0; pass < 2; ++pass)
        for (const Request& r : requests) answerAll(r);
    for (const Request& r : requests) {
        const int callsBefore = slotCalls;
        // Read again for each request, so what the checks on the previous one allocate is not
        // charged to this one.
        const uint64_t before = qc_test::playAllocations();
        answerAll(r);
        EXPECT_EQ(qc_test::playAllocations() - before, 0u) << "request " << r.code;
        // Request 20 gets no answer, so only its allocations are checked. For the others a slot
        // must have been called, or silence would pass as an answer that costs nothing.
        if (r.code != 20) {
            EXPECT_GT(slotCalls, callsBefore) << "request " << r.code << " was answered";
        }
    }
}

TEST_F(SimBridgeAllocationTest, TheReceiverReadsEveryKindOfMessageWithoutAllocatingOnceWarm) {
    if (!app::mallocCounted()) GTEST_SKIP() << "this build's allocator cannot be counted (a sanitizer's)";
    U8SDKCallback& receiver = U8SDKCallback::InitCallback();
    countOnEverySlot();
    // One text as the channel would send it. The flag says which of two outcomes is due: a result
    // slot is called, or the message is counted as dropped.
    struct Message {
        const char* what;
        std::string text;
        bool reachesASlot;
    };
    // The envelope holds a type and a msg, and msg is often a string that holds JSON of its own,
    // hence the layers of escaping. The type may be a number or a quoted number, as in "2", and
    // msg may be a bare number such as 1.5e3; both must still reach a slot.
    const std::vector<Message> messages = {
        {"init", R"({"type":0,"msg":""})", true},
        {"init failed", R"({"type":1,"msg":""})", true},
        {"login", R"({"type":"2","msg":""})", true},
        {"login failed", R"({"type":3,"msg":""})", true},
        {"payment",
         R"({"type":5,"msg":"{\"payResult\":0,\"productId\":\"quiverclash.099\",\"orderId\":\"GPA.3378-9912-0042-77513\"}"})",
         true},
        {"redeem", R"({"type":6,"msg":"{\"propNumber\":100,\"propType\":\"coin\",\"msg\":\"兑换成功\"}"})",
         true},
        {"video outcome", R"({"type":7,"msg":"1"})", true},
        {"resource", R"({"type":8,"msg":"{\"url\":\"https://example.invalid/data\",\"data\":\"\"}"})", true},
        {"logout", R"({"type":9,"msg":""})", true},
        {"account switch", R"({"type":10,"msg":""})", true},
        {"archive", R"({"type":12,"msg":"{\"gameArchive\":\"{\\\"version\\\":1,\\\"records\\\":{}}\"}"})",
         true},
        {"blocked words", R"({"type":13,"msg":"true_false"})", true},
        {"ad result",
         R"({"type":14,"msg":"{\"adCode\":\"945123456\",\"adSource\":3,\"adType\":4,\"adStatus\":509,\"error\":\"\"}"})",
         true},
        {"ad result, a code in numbers", R"({"type":14,"msg":"{\"adCode\":945123456,\"adType\":\"2\"}"})",
         true},
        {"a numeric msg", R"({"type":8,"msg":1.5e3})", true},
        {"not JSON", "type=7&msg=1", false},
        {"a payment that does not decode", R"({"type":5,"msg":"{\"payResult\":\"ok\"}"})", false},
        {"an unknown code", R"({"type":11,"msg":""})", false},
    };
    // The bad messages are warmed up along with the good ones, since refusing a message must be as
    // free of allocations as delivering it.
    for (int pass = 0; pass < 2; ++pass)
        for (const Message& m : messages) receiver.onMessage(U8SDKCallback::kMethod, m.text);
    for (const Message& m : messages) {
        const int callsBefore = slotCalls;
        const size_t droppedBefore = U8SDKCallback::DroppedMessages();
        const uint64_t before = qc_test::playAllocations();
        // No engine step follows, so the receiver must call the slot, or count the drop, before
        // onMessage returns.
        receiver.onMessage(U8SDKCallback::kMethod, m.text);
        EXPECT_EQ(qc_test::playAllocations() - before, 0u) << m.what;
        // Compared in both directions: a good message must move the slot counter and leave the
        // drop counter alone, and a bad one the other way round.
        EXPECT_EQ(slotCalls > callsBefore, m.reachesASlot) << m.what;
        EXPECT_EQ(U8SDKCallback::DroppedMessages() > droppedBefore, !m.reachesASlot) << m.what;
    }
}

}  // namespace
