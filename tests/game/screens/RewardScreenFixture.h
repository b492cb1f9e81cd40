#pragma once
// The real "GamePlay" scene over a store file of its own, with a fixed local date and the no-ad
// back-end (every video is watched to the end), and helpers to build a reward screen under the
// canvas and to read what reached the store file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/gameplay/GameplaySceneFixture.h"
#include "engine/core/Clock.h"
#include "game/data/GameTool.h"
#include "game/services/U8SDKInterface.h"
#include "support/LogCapture.h"

class RewardScreenFixture : public GameplaySceneFixture {
  protected:
    void SetUp() override {
        autoStart = false;
        dir = std::filesystem::temp_directory_path() /
              ("qc_rewards_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        eng::PlayerPrefs::open(dir / "prefs.db");
        setDate(2026, 12, 23);  // a Wednesday
        U8SDKInterface::UseBackend(U8SDKInterface::Backend::NoAd);
        load();
        canvas = &eng::GameObject::find("Canvas")->transform();
    }
    void TearDown() override {
        eng::Clock::setOverride(std::nullopt);
        U8SDKInterface::UseBackend(std::nullopt);
        GameTool::RewardRate = 1;
        eng::PlayerPrefs::close();
        std::filesystem::remove_all(dir);
        GameplaySceneFixture::TearDown();
    }

    static void setDate(int y, int m, int d, int hour = 12) {
        eng::Clock::setOverride(eng::Clock::fromDate(y, m, d, hour));
    }

    // Builds a screen with `build`, shows it and lets it start.
    template <class T, class Build>
    T* open(Build build) {
        eng::GameObject* root = build(*canvas);
        EXPECT_NE(root, nullptr);
        root->setActive(true);
        frame();
        return root->getComponent<T>();
    }

    // Re-reads the store file (what survives the process) and returns the text under `key`.
    std::string fromFile(std::string_view key) {
        eng::PlayerPrefs::close();
        eng::PlayerPrefs::open(dir / "prefs.db");
        return eng::PlayerPrefs::getString(key);
    }
    int intFromFile(std::string_view key) {
        fromFile(key);
        return eng::PlayerPrefs::getInt(key);
    }
    // The counters a reward can change, copied out of a record.
    struct Stock {
        int coin, numEarnGolds, numProtect, numHealing, numSpin, numFireArrow, numX3, numWatchVideo;
    };
    static Stock stockOf(const GameData& g) {
        return {g.coin,    g.numEarnGolds, g.numProtect, g.numHealing,
                g.numSpin, g.numFireArrow, g.numX3,      g.numWatchVideo};
    }
    Stock gameDataFromFile() {
        GameData g;
        EXPECT_TRUE(g.overwriteFromText(fromFile("GameData"), nullptr));
        return stockOf(g);
    }
    // Runs frames until the no-ad back-end's answers have arrived.
    void settle() { step(0.2f); }

    GameData& game() { return holder->gameData; }
    Stock stock() const { return stockOf(holder->gameData); }

    std::filesystem::path dir;
    eng::Transform* canvas = nullptr;
};
