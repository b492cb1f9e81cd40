#include <memory>
#include <string>
#include <vector>

#include "ServiceTestBed.h"
#include "game/services/ChannelSimulator.h"

namespace {

// The Android bridge end to end over the desktop simulator: request, native answer, result slot.
class ChannelSimulatorTest : public ServiceTestBed {
  protected:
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

TEST_F(ChannelSimulatorTest, ArchiveAndBlockedWordsRoundTrip) {
    start();
    std::vector<std::string> archive;
    auto note = [&](const std::string& a) { archive.push_back(a); };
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
    EXPECT_EQ(sim->received()[sim->received().size() - 5],
              (std::pair<int32_t, std::string>{25, "3_abc_def \"x\""}));

    std::vector<std::pair<bool, bool>> words;
    sdk->GetBlockedWords("", [&](bool ok, bool contains) { words.emplace_back(ok, contains); });
    run(0.05f);
    sdk->GetBlockedWords("no cheat here", [&](bool ok, bool contains) { words.emplace_back(ok, contains); });
    run(0.05f);
    EXPECT_EQ(words, (std::vector<std::pair<bool, bool>>{{true, false}, {true, true}}));
}

TEST_F(ChannelSimulatorTest, ExitEndsTheGame) {
    start();
    sdk->Exit();
    EXPECT_TRUE(eng::Application::isQuitting());
}

}  // namespace
