// Service-layer figures: how many native answers a second the receiver parses and routes, how long a
// malformed one takes to refuse, the heap allocations one answer costs, and how many heap allocations
// a frame of the running facade (its ad countdown stepping every second) makes once warm. Prints one
// figure a line.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "bench/AllocationHooks.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/data/GameSetting.h"
#include "game/data/GameTool.h"
#include "game/services/SDKManager.h"
#include "game/services/U8SDKCallback.h"
#include "game/services/U8SDKInterface.h"

namespace {

double secondsOf(auto&& body, int n) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) body(i);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
    spdlog::set_level(spdlog::level::off);
    eng::Engine engine;
    U8SDKInterface::UseBackend(U8SDKInterface::Backend::Test);
    eng::GameObject::create("GameSetting")->addComponent<GameSetting>();
    SDKManager& sdk = SDKManager::Instance();
    U8SDKCallback& receiver = *U8SDKCallback::Instance();
    int rewards = 0;
    sdk.ShowHidenVideo([&] { ++rewards; });
    U8SDKInterface::Instance().OnVideoResult = [&](const AdParams& p) { rewards += p.adStatus == 509; };

    constexpr int kMessages = 200000;
    const std::string outcome = R"({"type":7,"msg":"1"})";
    const std::string adResult =
        R"({"type":14,"msg":"{\"adCode\":\"c\",\"adSource\":1,\"adType\":4,\"adStatus\":509,\"error\":\"\"}"})";
    const std::string garbage = R"({"type":14,"msg":"{\"adType\":\"four\"}"})";
    const unsigned long long messagesBefore = gNews.load();
    double tOutcome = secondsOf([&](int) { receiver.recieveMessageFromAndroid(outcome); }, kMessages);
    double tAd = secondsOf([&](int) { receiver.recieveMessageFromAndroid(adResult); }, kMessages);
    double tBad = secondsOf([&](int) { receiver.recieveMessageFromAndroid(garbage); }, kMessages);
    const unsigned long long messageAllocations = gNews.load() - messagesBefore;

    GameTool::ADTime = 120;
    engine.run(600, 1 / 60.f);  // warm-up: pools, the event bus's lists
    const unsigned long long before = gNews.load();
    constexpr int kFrames = 36000;  // ten minutes of play: five full countdown cycles
    engine.run(kFrames, 1 / 60.f);
    const unsigned long long allocations = gNews.load() - before;

    std::printf("outcome messages per second: %.0f\n", kMessages / tOutcome);
    std::printf("ad result messages per second: %.0f\n", kMessages / tAd);
    std::printf("malformed messages refused per second: %.0f\n", kMessages / tBad);
    std::printf("heap allocations per message (the three kinds above): %.3f\n",
                static_cast<double>(messageAllocations) / (3.0 * kMessages));
    std::printf("rewards routed: %d\n", rewards);
    std::printf("heap allocations in %d frames of the running facade: %llu\n", kFrames, allocations);
    return 0;
}
