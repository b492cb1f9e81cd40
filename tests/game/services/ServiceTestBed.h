#pragma once
// What the service tests share: a fresh engine per test, every process-wide flag of the service
// layer back at its start value, a native activity that records what the game sends, and helpers to
// deliver native answers and read the toast.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/data/GameSetting.h"
#include "game/data/GameTool.h"
#include "game/data/Version.h"
#include "game/framework/TimerTool.h"
#include "game/services/NativeActivity.h"
#include "game/services/SDKManager.h"
#include "game/services/ToastMgr.h"
#include "game/services/U8SDKCallback.h"
#include "game/services/U8SDKInterface.h"
#include "game/services/UiCanvas_RewardVideo.h"

// Records every request and answers the queries from its fields; can be made to fail every call.
class RecordingActivity final : public NativeActivity {
  public:
    std::vector<std::pair<int32_t, std::string>> sent;
    bool flags = true;
    int32_t channelValue = 7;
    bool failing = false;

    bool ReciveMessageFromGame(int32_t code, const std::string& msg, std::string& error) override {
        if (failing) return fail(error);
        sent.emplace_back(code, msg);
        return true;
    }
    bool queryBool(std::string_view, bool& out, std::string& error) override {
        if (failing) return fail(error);
        out = flags;
        return true;
    }
    bool queryInt(std::string_view, int32_t& out, std::string& error) override {
        if (failing) return fail(error);
        out = channelValue;
        return true;
    }

  private:
    static bool fail(std::string& error) {
        error = "java.lang.IllegalStateException: activity gone";
        return false;
    }
};

class ServiceTestBed : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::PlayerPrefs::deleteAll();
        drainQueuedMessages();
        resetFlags();
    }
    void TearDown() override {
        drainQueuedMessages();
        resetFlags();
        U8SDKInterface::UseBackend(std::nullopt);
        NativeActivity::setCurrent(nullptr);
        eng::PlayerPrefs::deleteAll();
    }

    static void resetFlags() {
        U8SDKCallback::IsLogin = false;
        U8SDKCallback::IsShowLogin = false;
        U8SDKCallback::ResetDroppedMessages();
        TimerTool::IsFirstShowInters = true;
        TimerTool::IsFirstShowSplash = false;
        GameTool::ADTime = 0;
        GameTool::IsFirstIntoGame = true;
        Version::overrideBuildForTests(std::nullopt);
        eng::Application::setInternetReachability(eng::NetworkReachability::ReachableViaLocalAreaNetwork);
        if (eng::Engine::exists()) eng::Time::setTimeScale(1);
    }

    // Native answers queued by an earlier test must not reach this one.
    static void drainQueuedMessages() {
        if (!eng::Engine::exists()) return;
        while (eng::MainThreadDispatcher::pending() > 0) eng::Engine::get().step(1 / 60.f);
    }

    // The Android bridge over a recording activity.
    RecordingActivity& useRecordingActivity() {
        auto activity = std::make_shared<RecordingActivity>();
        NativeActivity::setCurrent(activity);
        U8SDKInterface::UseBackend(U8SDKInterface::Backend::Android);
        recording_ = activity;
        return *activity;
    }

    GameSetting& channel(ChannelType type) {
        GameSetting& setting = GameSetting::Instance();
        setting.appChannelType = type;
        return setting;
    }

    // A native answer as the platform delivers it: queued, then handled at the next frame.
    void deliver(const std::string& envelope) {
        eng::MainThreadDispatcher::sendMessage("ZunReceive", "recieveMessageFromAndroid", envelope);
        frame();
    }
    void deliver(int type, const std::string& msg) {
        std::string escaped;
        for (char c : msg) {
            if (c == '"' || c == '\\') escaped += '\\';
            escaped += c;
        }
        deliver("{\"type\":" + std::to_string(type) + ",\"msg\":\"" + escaped + "\"}");
    }

    void frame(float seconds = 1 / 60.f) { engine.step(seconds); }
    void run(float seconds, float step = 1 / 60.f) {
        for (float t = 0; t < seconds - 1e-4f; t += step) engine.step(step);
    }

    std::string toastText() {
        ToastMgr* toast = ToastMgr::Find();
        return toast && toast->isShowing() ? std::string(toast->shownText()) : std::string();
    }

    // The reward placeholder as the start-up scene builds it, close button under Panel/AD/Close.
    UiCanvas_RewardVideo& rewardPlaceholder() {
        eng::GameObject* root = eng::GameObject::create("UiCanvas_RewardVideo");
        eng::GameObject* panel = eng::GameObject::create("Panel", &root->transform());
        eng::GameObject* ad = eng::GameObject::create("AD", &panel->transform());
        eng::GameObject::create("Close", &ad->transform())->addComponent<eng::Button>();
        return *root->addComponent<UiCanvas_RewardVideo>();
    }

    eng::Engine engine;
    std::shared_ptr<RecordingActivity> recording_;
};
