#pragma once
// The real "GamePlay" scene over a store file of its own, with the channel back-end chosen per test
// (test back-end with its placeholder, no-ad, the Android bridge over the desktop simulator, or iOS
// without its native side) and the ways a video can go: watched, no ad to show, offline, closed
// early. What the player owns is read both from memory and from the store file, so a flow can be
// checked for goods it granted without payment and for payments it lost.

#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "content/services/ui/AdPlaceholderCanvases.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/FindObject.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/data/ArcheryData.h"
#include "game/data/DailyGiftData.h"
#include "game/data/GameData.h"
#include "game/data/GameTool.h"
#include "game/data/HeroData.h"
#include "game/screens/UIController.h"
#include "game/services/ChannelSimulator.h"
#include "game/services/NativeActivity.h"
#include "game/services/ToastMgr.h"
#include "game/services/U8SDKCallback.h"
#include "game/services/U8SDKInterface.h"
#include "game/services/UiCanvas_RewardVideo.h"
#include "tests/content/gameplay/GameplaySceneFixture.h"
#include "tests/support/StoreFile.h"

enum class FlowBackend { Test, NoAd, Sim, Ios };
// Watched: the video plays to the end. NoAd: the back-end has no video to show (the test back-end
// without its placeholder, the simulator with ads off). Offline: no network. ClosedEarly: the
// simulator's video is closed before its end.
enum class FlowCondition { Watched, NoAd, Offline, ClosedEarly };

inline const char* backendName(FlowBackend b) {
    switch (b) {
        case FlowBackend::Test:
            return "test";
        case FlowBackend::NoAd:
            return "noad";
        case FlowBackend::Sim:
            return "sim";
        case FlowBackend::Ios:
            return "ios";
    }
    return "?";
}
inline const char* conditionName(FlowCondition c) {
    switch (c) {
        case FlowCondition::Watched:
            return "watched";
        case FlowCondition::NoAd:
            return "no_ad";
        case FlowCondition::Offline:
            return "offline";
        case FlowCondition::ClosedEarly:
            return "closed_early";
    }
    return "?";
}

// Everything a reward can grant or a payment can take, as one comparable text.
struct Owned {
    std::string text;
    bool operator==(const Owned&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Owned& o) {
    return os << o.text;
}

class RewardFlowBed : public GameplaySceneFixture {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("qc_flows_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        eng::PlayerPrefs::open(dir_ / "prefs.db");
        eng::Clock::setOverride(eng::Clock::fromDate(2026, 12, 23, 12));  // a Wednesday
        resetFlags();
    }
    void TearDown() override {
        GameplaySceneFixture::TearDown();
        resetFlags();
        eng::Clock::setOverride(std::nullopt);
        U8SDKInterface::UseBackend(std::nullopt);
        NativeActivity::setCurrent(nullptr);
        eng::PlayerPrefs::deleteAll();
        eng::PlayerPrefs::close();
        std::filesystem::remove_all(dir_);
    }
    static void resetFlags() {
        GameTool::RewardRate = 1;
        GameTool::IsAutoStart = false;
        GameTool::IsStartGame = false;
        GameTool::IsGameFailed = false;
        GameTool::IsGameSuccess = false;
        GameTool::IsShowSpecialRewardPanel = false;
        U8SDKCallback::IsLogin = false;
        eng::Application::setInternetReachability(eng::NetworkReachability::ReachableViaLocalAreaNetwork);
        if (eng::Engine::exists()) eng::Time::setTimeScale(1);
    }

    // Chooses the back-end before the scene is built; the condition is applied after (apply()).
    void chooseBackend(FlowBackend b) {
        backend_ = b;
        if (b == FlowBackend::Sim) {
            sim_ = std::make_shared<ChannelSimulator>(simSettings(FlowCondition::Watched));
            NativeActivity::setCurrent(sim_);
            U8SDKInterface::UseBackend(U8SDKInterface::Backend::Android);
        } else {
            U8SDKInterface::UseBackend(b == FlowBackend::Test   ? U8SDKInterface::Backend::Test
                                       : b == FlowBackend::NoAd ? U8SDKInterface::Backend::NoAd
                                                                : U8SDKInterface::Backend::Ios);
        }
    }
    static ChannelSimulator::Settings simSettings(FlowCondition c) {
        ChannelSimulator::Settings s;
        s.videoSeconds = 0.3f;
        s.adsAvailable = c != FlowCondition::NoAd;
        s.videoOutcome = c == FlowCondition::ClosedEarly ? "0" : "1";
        if (c == FlowCondition::Offline) s.network = eng::NetworkReachability::NotReachable;
        return s;
    }
    // Puts the running scene under `c`: the network, the simulator's answers, and for the test
    // back-end whether its reward placeholder is there to be closed.
    void apply(FlowCondition c) {
        condition_ = c;
        eng::Application::setInternetReachability(
            c == FlowCondition::Offline ? eng::NetworkReachability::NotReachable
                                        : eng::NetworkReachability::ReachableViaLocalAreaNetwork);
        if (sim_) sim_->setSettings(simSettings(c));
        UiCanvas_RewardVideo* canvas = placeholder();
        if (backend_ == FlowBackend::Test && c == FlowCondition::NoAd && canvas) {
            eng::GameObject::destroy(&canvas->gameObject());
            frame();
        } else if (!canvas) {
            content::buildRewardVideoPlaceholder();
            frame();
        }
    }
    // Whether a video request under the current condition pays out. The no-ad back-end pays every
    // rewarded video at once and never shows a hidden one; the iOS back-end without its native side
    // has no video to show.
    bool pays(bool hiddenVideo) const {
        if (backend_ == FlowBackend::Ios) return false;
        if (backend_ == FlowBackend::NoAd) return !hiddenVideo && condition_ != FlowCondition::Offline;
        return condition_ == FlowCondition::Watched;
    }

    static UiCanvas_RewardVideo* placeholder() { return eng::findObjectOfType<UiCanvas_RewardVideo>(true); }

    // Lets the video run its course: the test back-end's placeholder is closed by a tap once it shows,
    // the simulator's answer arrives after its video's seconds, toasts reach the screen.
    void finishVideo() {
        if (backend_ == FlowBackend::Test && condition_ == FlowCondition::Watched) {
            frame();
            UiCanvas_RewardVideo* canvas = placeholder();
            if (canvas && canvas->isShown() && canvas->BtnClose) tap(canvas->BtnClose->gameObject());
        }
        step(0.6f);
    }

    // A tap on the element's centre through the headless pointer, as a finger would.
    void tap(eng::GameObject& target) {
        auto* rt = target.getComponent<eng::RectTransform>();
        ASSERT_NE(rt, nullptr) << target.name();
        ASSERT_TRUE(target.activeInHierarchy())
            << target.name() << " under " << target.transform().root()->gameObject().name()
            << " is not shown";
        const eng::Vec2 c = rt->screenRect().center();
        eng::Input::injectPointerDown(c);
        frame();
        eng::Input::injectPointerUp(c);
        frame();
    }
    // A tap on the first descendant of `root` with that name.
    void tapNamed(eng::GameObject& root, std::string_view name) {
        eng::GameObject* found = findNamed(root.transform(), name);
        ASSERT_NE(found, nullptr) << name << " under " << root.name();
        tap(*found);
    }
    static eng::GameObject* findNamed(eng::Transform& t, std::string_view name) {
        for (eng::Transform* c : t.children()) {
            if (c->gameObject().name() == name) return &c->gameObject();
            if (eng::GameObject* found = findNamed(*c, name)) return found;
        }
        return nullptr;
    }
    void tapPath(eng::GameObject& root, std::string_view path) {
        eng::Transform* t = root.transform().find(std::string(path));
        ASSERT_NE(t, nullptr) << path;
        tap(t->gameObject());
    }
    void pressKey(eng::Key key) {
        eng::Input::injectKeyPress(key);
        frame();
    }

    std::string toast() const {
        ToastMgr* t = ToastMgr::Find();
        return t && t->isShowing() ? std::string(t->shownText()) : std::string();
    }

    UIController& ui() { return *match->ui_Controller; }

    // What the player owns as memory holds it (the running coin count is the match's).
    Owned ownedInMemory() const {
        return describe(match->coin, holder->gameData, holder->heroData, holder->archeryData,
                        holder->dailyGiftData,
                        [](std::string_view key) { return eng::PlayerPrefs::getInt(key); });
    }
    // ... and as the store file holds it, read through a connection of its own.
    Owned ownedInFile() const {
        GameData g;
        HeroData h;
        ArcheryData a;
        DailyGiftData d;
        const auto read = [this](auto& record, std::string key) {
            if (auto text = stored(key)) {
                EXPECT_TRUE(record.overwriteFromText(*text, nullptr)) << key;
            }
        };
        read(g, g.namePre);
        read(h, HeroData::rosterKey());
        read(a, a.namePre);
        read(d, d.namePre);
        return describe(g.coin, g, h, a, d, [this](std::string_view key) {
            const auto v = stored(key);
            return v ? std::stoi(*v) : 0;
        });
    }

    std::optional<std::string> stored(std::string_view key) const {
        return qc_test::storedText(dir_ / "prefs.db", key);
    }

    FlowBackend backend_ = FlowBackend::Test;
    FlowCondition condition_ = FlowCondition::Watched;
    std::shared_ptr<ChannelSimulator> sim_;

  private:
    template <class Counter>
    static Owned describe(int coin, const GameData& g, const HeroData& h, const ArcheryData& a,
                          const DailyGiftData& d, Counter counter) {
        std::ostringstream s;
        s << "coin " << coin << " spin " << g.numSpin << " protect " << g.numProtect << " healing "
          << g.numHealing << " fire " << g.numFireArrow << " x3 " << g.numX3 << " videos(game) "
          << g.numWatchVideo << " bows " << g.unlockArchery << " | heroes";
        for (const HeroPoints& p : h.heroPoints) s << ' ' << p.nameHero << (p.isUnlock ? "+" : "-");
        s << " | bows";
        for (const ArcheryD& b : a.listArchery)
            if (b.bought || b.numWatchVideo) s << ' ' << b.id << (b.bought ? "+" : "-") << b.numWatchVideo;
        s << " | days ";
        for (const GiftDay& day : d.giftDays) s << "WDMG"[static_cast<int>(day.typeOfDaily) & 3];
        s << " | videos " << counter(GameTool::kTotalVideoCount) << " pack "
          << counter(GameTool::kStarPackage) << " ladder " << counter(GameTool::kIndexRewardVideo);
        for (int id = 1; id <= 3; ++id)
            s << " bundle" << id << ' '
              << counter(std::string(GameTool::kCoinItemPrefix) + std::to_string(id));
        return {s.str()};
    }

    std::filesystem::path dir_;
};
