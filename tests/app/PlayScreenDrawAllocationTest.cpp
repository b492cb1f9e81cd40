// Drawing the real play screen on the software renderer allocates nothing, also in the frames that
// first show a new number (the score after a hit, the coin counter, a damage figure) or a new enemy
// (the next round's, the boss with its bar): the bot plays the "GamePlay" scene, every frame is
// drawn, and each draw's heap allocations (malloc and new, through the program's own counting) are
// counted once the first round has warmed up. Counted, never timed.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/AllocationCount.h"
#include "app/AutoplaySession.h"
#include "content/ContentData.h"
#include "content/gameplay/GameplayScene.h"
#include "content/sound/Sounds.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/FindObject.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "game/fighters/Enemy.h"
#include "game/fighters/Hero.h"
#include "game/match/GameManager.h"
#include "game/screens/UIController.h"

using namespace eng;

namespace {

class PlayScreenDrawAllocationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AudioSystem::useNullBackend();
        PlayerPrefs::deleteAll();
        Random::seed(20261224);
        renderer = &engine.system<Renderer>();
        Screen::setWindowSize(540, 960);
        renderer->setDrawEachFrame(false);
        registerContentData();
        content::registerSounds();
        content::registerGameplayScene();
    }
    void TearDown() override {
        GameManager::is_gameStart = false;
        Screen::setWindowSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    }

    static std::string textOf(const Ref<Text>& t) { return t ? t->text() : std::string(); }

    Engine engine;
    Renderer* renderer = nullptr;
};

TEST_F(PlayScreenDrawAllocationTest, FramesShowingANewNumberOrANewEnemyDrawWithoutAllocating) {
    if (!app::mallocCounted()) GTEST_SKIP() << "this build's allocator cannot be counted (a sanitizer's)";
    ASSERT_TRUE(renderer->openOffscreen(540, 960));
    ASSERT_TRUE(engine.loadSceneNow(std::string(content::kGamePlayScene)));

    // The first round's opening frames bake the screen as it is first seen; after them nothing may.
    constexpr int kWarmFrames = 240;
    int roundFrames = 0, counted = 0, newNumbers = 0, newEnemies = 0, missions = 0;
    uint64_t allocationsOnNews = 0;
    std::string firstAllocating;
    std::string score, coins;
    const Enemy* enemy = nullptr;
    Ref<GameManager> gm;
    app::AutoplaySession session(engine, 1.f, 7, [&] {
        engine.step(1.f / 60.f);
        if (!GameManager::is_gameStart) return true;
        ++roundFrames;
        if (!gm) gm = findObjectOfType<GameManager>();
        const UIController* ui = gm ? gm->ui_Controller.get() : nullptr;
        const std::string nowScore = ui ? textOf(ui->txtScore) : std::string();
        const std::string nowCoins = ui ? textOf(ui->txtCoin) : std::string();
        const Enemy* nowEnemy = gm ? gm->enemyIns.get() : nullptr;
        const bool newNumber = nowScore != score || nowCoins != coins;
        const bool newEnemy = nowEnemy != enemy;
        score = nowScore;
        coins = nowCoins;
        enemy = nowEnemy;

        const uint64_t before = app::allocationCount();
        renderer->drawFrame();
        const uint64_t made = app::allocationCount() - before;
        if (roundFrames <= kWarmFrames) return true;
        ++counted;
        if (newNumber || newEnemy) {
            newNumbers += newNumber;
            newEnemies += newEnemy;
            allocationsOnNews += made;
        }
        if (made && (newNumber || newEnemy) && firstAllocating.empty())
            firstAllocating = "round frame " + std::to_string(roundFrames) + " (" + std::to_string(made) +
                              " allocations; score " + nowScore + ", coins " + nowCoins +
                              (newEnemy ? ", a new enemy" : "") + ", " +
                              std::to_string(renderer->stats().bakes) + " bakes, " +
                              std::to_string(renderer->stats().labelsRerendered) + " labels shaped)";
        return true;
    });
    ASSERT_TRUE(session.begin());
    app::MissionResult r;
    // Two missions: the second brings enemies, bows and a boss the first did not show.
    for (; missions < 2; ++missions) {
        ASSERT_TRUE(session.playMission(r));
        ASSERT_TRUE(r.finished) << r.line();
    }
    EXPECT_GT(counted, 600);
    EXPECT_GT(newNumbers, 3) << "the score and the coins changed while counted";
    EXPECT_GT(newEnemies, 2) << "enemies came in while counted";
    EXPECT_EQ(allocationsOnNews, 0u) << "first: " << firstAllocating;
}

TEST_F(PlayScreenDrawAllocationTest, FramesShowingAHealDrawWithoutAllocating) {
    // The hero is wounded and healed now and then in the rounds the bot fights: the heal's pop grows
    // the health bar, the body plays its heal and the heal's sparkle shows. From the first heal on,
    // every frame it shows draws from what the mission start baked.
    if (!app::mallocCounted()) GTEST_SKIP() << "this build's allocator cannot be counted (a sanitizer's)";
    ASSERT_TRUE(renderer->openOffscreen(540, 960));
    ASSERT_TRUE(engine.loadSceneNow(std::string(content::kGamePlayScene)));

    constexpr int kWarmFrames = 240, kHealEvery = 150, kHealFrames = 70;
    int roundFrames = 0, heals = 0, healFrames = 0, sinceHeal = kHealFrames, bakes = 0;
    uint64_t allocations = 0;
    std::string firstAllocating;
    Ref<GameManager> gm;
    app::AutoplaySession session(engine, 1.f, 11, [&] {
        engine.step(1.f / 60.f);
        if (!GameManager::is_gameStart) {
            roundFrames = 0;
            return true;
        }
        ++roundFrames;
        if (!gm) gm = findObjectOfType<GameManager>();
        Hero* hero = gm ? gm->hero.get() : nullptr;
        if (hero && roundFrames > kWarmFrames && roundFrames % kHealEvery == 0 && !hero->is_die &&
            hero->is_idle && hero->HP > 1) {
            hero->HP_current = static_cast<float>(hero->HP) * 0.4f;
            hero->healing();
            if (hero->HP_current == static_cast<float>(hero->HP)) {
                ++heals;
                sinceHeal = 0;
            }
        }
        const uint64_t before = app::allocationCount();
        renderer->drawFrame();
        const uint64_t made = app::allocationCount() - before;
        if (sinceHeal >= kHealFrames) return true;
        ++sinceHeal;
        ++healFrames;
        allocations += made;
        bakes += renderer->stats().bakes;
        if (made && firstAllocating.empty())
            firstAllocating = "heal " + std::to_string(heals) + ", its frame " + std::to_string(sinceHeal) +
                              " (" + std::to_string(made) + " allocations, " +
                              std::to_string(renderer->stats().bakes) + " bakes, " +
                              std::to_string(renderer->stats().labelsRerendered) + " labels shaped)";
        return true;
    });
    ASSERT_TRUE(session.begin());
    app::MissionResult r;
    for (int missions = 0; missions < 2 && heals < 3; ++missions) {
        ASSERT_TRUE(session.playMission(r));
        ASSERT_TRUE(r.finished) << r.line();
    }
    EXPECT_GE(heals, 2) << "the hero was healed while counted";
    EXPECT_GE(healFrames, kHealFrames) << "at least one heal was counted to its end";
    EXPECT_EQ(bakes, 0);
    EXPECT_EQ(allocations, 0u) << "first: " << firstAllocating;
}

}  // namespace
