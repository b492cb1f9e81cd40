#include <gtest/gtest.h>

#include <algorithm>

#include "app/CoinSpender.h"
#include "content/ContentData.h"
#include "content/gameplay/GameplayScene.h"
#include "content/sound/Sounds.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "game/data/DataHolder.h"
#include "game/match/GameManager.h"
#include "game/screens/ShopController.h"
#include "support/LogCapture.h"
#include "tests/app/GameSceneTest.h"

using namespace eng;
using app::CoinSpender;
using app::Purchase;
using Kind = app::Purchase::Kind;

namespace {

// The real game scene on a fresh store, so the records and prices are the shipped ones.
class CoinSpenderTest : public qc_test::GameSceneTest {
  protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        load();
    }

    // The scene again from the store, as after the home button; its first frame loads the match's coins.
    void load() {
        ASSERT_TRUE(engine.loadSceneNow(std::string(content::kGamePlayScene)));
        engine.step(1.f / 60.f);
        holder = DataHolder::Instance();
        GameObject* go = GameObject::find("GameManager");
        match = go ? go->getComponent<GameManager>() : nullptr;
        ASSERT_TRUE(holder && match);
    }
    void setCoins(int coins) {
        match->addCoin(coins - match->getCoin());
        match->saveData();
    }

    DataHolder* holder = nullptr;
    GameManager* match = nullptr;
};

TEST_F(CoinSpenderTest, ChoosesTheCheapestUsefulStepAtTheGamesPrices) {
    const HeroData& heroes = holder->heroData;
    const int level1 = heroes.heroPoints[0].points[1].coinUpgrade;
    const int bow1 = holder->archeryData.listArchery[1].prince;
    ASSERT_LT(level1, bow1) << "the shipped first hero level is the cheapest first step";
    GameData& game = holder->gameData;
    ArcheryData& bows = holder->archeryData;

    // Short of the cheapest step by one coin: nothing; with it: that step.
    EXPECT_EQ(CoinSpender::choose(level1 - 1, game, heroes, bows), std::nullopt);
    EXPECT_EQ(CoinSpender::choose(level1, game, heroes, bows), (Purchase{Kind::HeroLevel, 0, level1, 1}));

    // The shipped bows' bare worth (damage + defence + hit points): 8, 11, 14, 17, 22, 29 for bows 0-5
    // at 0, 200, 300, 400, 500, 650 coins; bow upgrades cost 200, 400, 650, ...
    struct Case {
        const char* what;
        int heroLevel, bow, bowLevel;
        Purchase expected;
    };
    const auto& price = ShopController::kCoinUpgradeArchery;
    const Case cases[] = {
        {"a new hero: its first level", 0, 0, 0, {Kind::HeroLevel, 0, level1, 1}},
        {"a bow and an upgrade at one price: the bow", 9, 0, 0, {Kind::Bow, 1, bow1, 0}},
        {"bows 1 and 2 add no more than bow 0 at level 1", 9, 0, 1, {Kind::Bow, 3, 400, 0}},
        {"a better bow below the upgrade's price", 9, 0, 2, {Kind::Bow, 4, 500, 0}},
        {"cheaper but weaker bows are skipped", 9, 4, 0, {Kind::BowUpgrade, 4, price[0], 1}},
    };
    for (const Case& c : cases) {
        holder->heroData.heroPoints[0].level = c.heroLevel;
        for (ArcheryD& b : bows.listArchery) b.bought = b.id == 0 || b.id == c.bow, b.level = 0;
        bows.listArchery[static_cast<size_t>(c.bow)].level = c.bowLevel;
        game.ArcheryId = c.bow;
        std::optional<Purchase> p = CoinSpender::choose(100000, game, heroes, bows);
        ASSERT_TRUE(p) << c.what;
        EXPECT_EQ(*p, c.expected) << c.what << ": " << p->line(heroes);
    }

    // Everything at its top and every bow owned: nothing is worth buying.
    holder->heroData.heroPoints[0].level = 9;
    for (ArcheryD& b : bows.listArchery) b.bought = true, b.level = ShopController::kMaxLevel;
    EXPECT_EQ(CoinSpender::choose(1000000, game, heroes, bows), std::nullopt);
}

TEST_F(CoinSpenderTest, AnUnownedEquippedBowCountsAsBowZero) {
    GameData& game = holder->gameData;
    game.ArcheryId = 5;  // a damaged save: bow 5 is not owned
    holder->heroData.heroPoints[0].level = 9;
    std::optional<Purchase> p = CoinSpender::choose(100000, game, holder->heroData, holder->archeryData);
    ASSERT_TRUE(p);
    EXPECT_EQ(*p, (Purchase{Kind::Bow, 1, holder->archeryData.listArchery[1].prince, 0}));
}

TEST_F(CoinSpenderTest, SpendingPaysThroughTheMatchAndSavesEveryRecord) {
    const int level1 = holder->heroData.heroPoints[0].points[1].coinUpgrade;
    const int level2 = holder->heroData.heroPoints[0].points[2].coinUpgrade;
    const int bow1 = holder->archeryData.listArchery[1].prince;
    const int up0 = ShopController::kCoinUpgradeArchery[0];
    ASSERT_LT(std::max(bow1, up0), level2);
    // The first hero level, then bow 1, then its first upgrade (each the cheapest step in turn); what is
    // left falls one coin short of the second hero level.
    const int left = level2 - 1;
    setCoins(level1 + bow1 + up0 + left);
    const int earned = holder->gameData.numEarnGolds;
    const int unlocked = holder->gameData.unlockArchery;

    const std::vector<Purchase> bought = CoinSpender::spendAll(*match, *holder);
    ASSERT_EQ(bought.size(), 3u);
    EXPECT_EQ(bought[0], (Purchase{Kind::HeroLevel, 0, level1, 1}));
    EXPECT_EQ(bought[1], (Purchase{Kind::Bow, 1, bow1, 0}));
    EXPECT_EQ(bought[2], (Purchase{Kind::BowUpgrade, 1, up0, 1}));
    EXPECT_EQ(match->getCoin(), left);
    EXPECT_EQ(holder->gameData.numEarnGolds, earned) << "payments are no earnings";

    // What the next launch of the scene reads back.
    load();
    EXPECT_EQ(holder->gameData.coin, left);
    EXPECT_EQ(match->getCoin(), left);
    EXPECT_EQ(holder->heroData.heroPoints[0].level, 1);
    EXPECT_TRUE(holder->archeryData.listArchery[1].bought);
    EXPECT_EQ(holder->archeryData.listArchery[1].level, 1);
    EXPECT_EQ(holder->gameData.ArcheryId, 1) << "a bow bought is equipped";
    EXPECT_EQ(holder->gameData.unlockArchery, unlocked + 1);
    EXPECT_TRUE(CoinSpender::spendAll(*match, *holder).empty());
}

TEST_F(CoinSpenderTest, AStepThatCannotBePaidOrNoLongerAppliesChangesNothing) {
    setCoins(100);
    const std::string before = PlayerPrefs::getString("GameData", "");
    LogCapture log;
    EXPECT_FALSE(CoinSpender::buy({Kind::HeroLevel, 0, 150, 1}, *match, *holder));
    EXPECT_FALSE(CoinSpender::buy({Kind::Bow, 0, 0, 0}, *match, *holder)) << "bow 0 is owned";
    EXPECT_FALSE(CoinSpender::buy({Kind::BowUpgrade, 3, 50, 1}, *match, *holder)) << "bow 3 is not owned";
    EXPECT_FALSE(CoinSpender::buy({Kind::HeroLevel, 7, 10, 1}, *match, *holder)) << "no such hero";
    EXPECT_EQ(log.count("Balance:"), 4);
    EXPECT_EQ(match->getCoin(), 100);
    EXPECT_EQ(PlayerPrefs::getString("GameData", ""), before);
    EXPECT_EQ(holder->heroData.heroPoints[0].level, 0);
}

}  // namespace
