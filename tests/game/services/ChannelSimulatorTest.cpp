/*
 * Exercises the simulator from both ends: several tests call the SDK manager and watch the game's
 * callbacks, while two call the simulator directly. A request enters the simulator's history at
 * once and its answer comes on a later frame, so the tests run some time before they look. The
 * fixture keeps hold of the simulator, which lets a test change its settings or read the history
 * midway.
 */
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ServiceTestBed.h"
#include "game/services/ChannelSimulator.h"

namespace {

// Stands where the receiver stands and keeps every text the simulator sends it.
class Inbox final : public eng::Behaviour {
  public:
    std::vector<std::string> texts;
    bool onMessage(std::string_view method, const std::string& argument) override {
        // Other methods are declined, so texts holds receiver-method arguments and nothing else.
        if (method != NativeActivity::kReceiverMethod) return false;
        texts.push_back(argument);
        return true;
    }
};

// An answer as the JSON library writes it, invalid UTF-8 replaced.
std::string envelope(int type, const std::string& msg) {
    // ordered_json keeps insertion order; a plain json object would sort msg before type and fail
    // the byte comparison.
    nlohmann::ordered_json j;
    j["type"] = type;
    j["msg"] = msg;
    // Indent -1 gives one compact line, and false leaves characters such as 中 as raw UTF-8. The
    // default handler would throw on broken bytes.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
// Builds the inner document of an answer. It goes into envelope as a string, so its quotes are
// escaped a second time there.
std::string payload(const nlohmann::ordered_json& j) {
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// The Android bridge end to end over the desktop simulator: request, native answer, result slot.
class ChannelSimulatorTest : public ServiceTestBed {
  protected:
    // The simulator becomes the current activity before the backend is switched, and the manager
    // is fetched after backend and channel are chosen. The closing run lets the start-up answer
    // arrive before a test sends its own request.
    void start(ChannelSimulator::Settings s = {}) {
        sim = std::make_shared<ChannelSimulator>(std::move(s));
        NativeActivity::setCurrent(sim);
        U8SDKInterface::UseBackend(U8SDKInterface::Backend::Android);
        channel(ChannelType::XiaoMi);
        sdk = &SDKManager::Instance();
        run(0.1f);
    }
    std::shared_ptr<ChannelSimulator> sim;
    SDKManager* sdk = nullptr;
};

// Delivery is confirmed from inside the payment callback: the answer carries order SIM-000001, the
// handler passes that id on, and request 7 with the same id must end the history.
TEST_F(ChannelSimulatorTest, LoginPaymentAndDeliveryConfirmation) {
    start();
    int inits = 0;
    U8SDKInterface::Instance().OnLoginSuccess = [&] { ++inits; };
    sdk->Login();
    run(0.1f);
    EXPECT_EQ(inits, 1);
    EXPECT_TRUE(U8SDKCallback::IsLogin);

    std::vector<std::string> results;
    U8SDKInterface::Instance().OnPayResult = [&](int32_t code, const std::string& product,
                                                 const std::string& order) {
        results.push_back(std::to_string(code) + " " + product + " " + order);
        sdk->SetPropDeliveredComplete(order);
    };
    sdk->Pay(600, "quiverclash.099", "金币", "600 coins");
    run(0.1f);
    EXPECT_EQ(results, (std::vector<std::string>{"0 quiverclash.099 SIM-000001"}));
    EXPECT_EQ(sim->received().back(), (std::pair<int32_t, std::string>{7, "SIM-000001"}));
}

TEST_F(ChannelSimulatorTest, RefusedLoginLeavesThePlayerLoggedOut) {
    ChannelSimulator::Settings s;
    s.loginSucceeds = false;
    start(s);
    int failed = 0;
    U8SDKInterface::Instance().OnLoginSuccess = [] {};
    U8SDKInterface::Instance().OnLoginFail = [&] { ++failed; };
    sdk->Login();
    run(0.1f);
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(U8SDKCallback::IsLogin);
}

// A 1.5 s video is sampled at 1.0 s, still playing, and at 1.7 s, finished. If the simulator
// counted scaled time, its clock would stand still and the video would not end.
TEST_F(ChannelSimulatorTest, VideosPlayInRealTimeWhileTheGameIsFrozen) {
    ChannelSimulator::Settings s;
    s.videoSeconds = 1.5f;
    start(s);
    std::string result;
    int rewarded = 0;
    AdCallbacks life;
    life.OnAdReward = [&] { ++rewarded; };
    sdk->ShowReward([&] { result += "success"; }, [&] { result += "fail"; }, life);
    run(1.0f);
    EXPECT_EQ(eng::Time::timeScale(), 0.f);
    EXPECT_TRUE(result.empty());
    run(0.7f);
    EXPECT_EQ(result, "success");
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(eng::Time::timeScale(), 1.f);

    // s is a copy the running simulator does not see, so the new outcome has to go through
    // setSettings. The time scale must return to 1 after a failed video too.
    s.videoOutcome = "0";
    sim->setSettings(s);
    result.clear();
    sdk->ShowReward([&] { result += "success"; }, [&] { result += "fail"; });
    run(2.0f);
    EXPECT_EQ(result, "fail");
    EXPECT_EQ(eng::Time::timeScale(), 1.f);
}

TEST_F(ChannelSimulatorTest, InterstitialsCloseWith106) {
    start();
    int closed = 0;
    sdk->ShowInters([&] { ++closed; });
    run(1.2f);
    EXPECT_EQ(closed, 1);
}

// Each request gets its own run, so its answer arrives before the next goes out: the saved text,
// the same text read back, then nothing for slot 4, for the clear and for the cleared slot 3.
TEST_F(ChannelSimulatorTest, ArchiveAndBlockedWordsRoundTrip) {
    start();
    std::vector<std::string> archive;
    auto note = [&](const std::string& a) { archive.push_back(a); };
    // Slot and text travel joined by an underscore, as 3_abc_def "x". The text has an underscore
    // of its own, so splitting anywhere but at the first one would damage it.
    sdk->SetGameArchive("3", "abc_def \"x\"", note);
    run(0.05f);
    sdk->GetGameArchive("3", note);
    run(0.05f);
    sdk->GetGameArchive("4", note);
    run(0.05f);
    sdk->ClearGameArchive("3", note);
    run(0.05f);
    sdk->GetGameArchive("3", note);
    run(0.05f);
    EXPECT_EQ(archive, (std::vector<std::string>{"abc_def \"x\"", "abc_def \"x\"", "", "", ""}));
    // Five archive requests were sent, so the save is fifth from the end.
    EXPECT_EQ(sim->received()[sim->received().size() - 5],
              (std::pair<int32_t, std::string>{25, "3_abc_def \"x\""}));

    std::vector<std::pair<bool, bool>> words;
    sdk->GetBlockedWords("", [&](bool ok, bool contains) { words.emplace_back(ok, contains); });
    run(0.05f);
    sdk->GetBlockedWords("no cheat here", [&](bool ok, bool contains) { words.emplace_back(ok, contains); });
    run(0.05f);
    EXPECT_EQ(words, (std::vector<std::pair<bool, bool>>{{true, false}, {true, true}}));
}

// The bridge is left out: start is not called, and Inbox sits on an object with the receiver's
// name. The first frame brings the start-up answer, which must be out of the way before requests
// are compared.
TEST_F(ChannelSimulatorTest, AnswersAreWrittenByteForByteAsTheJsonLibraryWritesThem) {
    Inbox* inbox =
        eng::GameObject::create(std::string(NativeActivity::kReceiverObject))->addComponent<Inbox>();
    ChannelSimulator::Settings s;
    s.network = eng::NetworkReachability::NotReachable;  // so a payment is refused and its answer simple
    sim = std::make_shared<ChannelSimulator>(s);
    frame();
    ASSERT_EQ(inbox->texts, (std::vector<std::string>{envelope(0, "")}));

    // Quotes, backslashes, control characters, DEL, Chinese and every kind of broken UTF-8: a lone
    // continuation, an overlong form, a surrogate, past U+10FFFF, a lead cut short inside and at the end.
    const std::string awkward = std::string("q\"b\\s/\b\f\n\r\t\x01\x1f\x7f 中 \x80|\xc0\x80|\xed\xa0\x80|") +
                                "\xf4\x90\x80\x80|\xe4\xb8x|\xf0\x9f\x98|\xf5|\xe4\xb8";
    struct Case {
        int32_t code;
        std::string msg;
        std::string expected;
    };
    // Order matters: request 25 stores the awkward text under 7 and request 26 reads it back.
    // Request 30 answers with bare text, so its envelope has no inner payload.
    const std::vector<Case> cases = {
        {25, "7_" + awkward, envelope(12, payload({{"gameArchive", awkward}}))},
        {26, "7", envelope(12, payload({{"gameArchive", awkward}}))},
        {12, awkward, envelope(8, payload({{"url", awkward}, {"data", ""}}))},
        {2, payload({{"Price", 6}, {"ProductId", "q\"\\中"}}),
         envelope(5, payload({{"payResult", 1}, {"productId", "q\"\\中"}, {"orderId", ""}}))},
        {2, "not json", envelope(5, payload({{"payResult", 1}, {"productId", ""}, {"orderId", ""}}))},
        {6, "", envelope(6, payload({{"propNumber", 0}, {"propType", "coin"}, {"msg", "兑换码无效"}}))},
        {30, "a cheat", envelope(13, "true_true")},
        {4, "0",
         envelope(14, payload({{"adCode", "sim"},
                               {"adSource", 0},
                               {"adType", 2},
                               {"adStatus", 502},
                               {"error", "no fill"}}))},
        {14, "",
         envelope(
             14,
             payload({{"adCode", "sim"}, {"adSource", 0}, {"adType", 2}, {"adStatus", 508}, {"error", ""}}))},
        {1, "", envelope(3, "")},
    };
    std::string error;
    for (const Case& c : cases) {
        // Emptied for each request, so the comparison also fails if an answer comes twice or late.
        inbox->texts.clear();
        ASSERT_TRUE(sim->ReciveMessageFromGame(c.code, c.msg, error));
        EXPECT_TRUE(inbox->texts.empty()) << "answered at the next frame, not inside the request";
        frame();
        EXPECT_EQ(inbox->texts, (std::vector<std::string>{c.expected})) << "request " << c.code;
    }
}

// Seventy requests meet a limit of 64: events 0 to 5 drop out, so index i holds event i + 6, up to
// 69 at index 63.
TEST_F(ChannelSimulatorTest, TheRequestHistoryKeepsTheLatestInOrder) {
    start();
    std::string error;
    for (int i = 0; i < 70; ++i) sim->ReciveMessageFromGame(20, "event " + std::to_string(i), error);
    ASSERT_EQ(sim->received().size(), ChannelSimulator::kHistory);
    EXPECT_EQ(sim->received().front(), (std::pair<int32_t, std::string>{20, "event 6"}));
    EXPECT_EQ(sim->received().back(), (std::pair<int32_t, std::string>{20, "event 69"}));
    for (size_t i = 1; i < sim->received().size(); ++i)
        EXPECT_EQ(sim->received()[i].second, "event " + std::to_string(i + 6));
}

// No frame runs after Exit, so the quit flag has to be set by the time it returns.
TEST_F(ChannelSimulatorTest, ExitEndsTheGame) {
    start();
    sdk->Exit();
    EXPECT_TRUE(eng::Application::isQuitting());
}

}  // namespace
