// The match around the rounds, in the real game scene: rounds and the boss, the gift draw, coins and
// saves, the back key, and the bad saved values the match meets at scene start.
#include <cmath>
#include <string>

#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/GameTool.h"
#include "game/fighters/ItemEarn.h"
#include "game/match/GameConfig.h"
#include "game/screens/PopupBase.h"
#include "game/screens/UIController.h"
#include "tests/game/match/MatchFlowFixture.h"
#include "tests/support/LogCapture.h"

namespace {

// Two missions, one with three enemies and one with a single enemy, so a boss round that ends a
// series and a boss round that is also the first are both played.
constexpr const char* kThreeAndOne =
    R"({"missions":[{"enemyInfos":[{"id":0,"_name":"Scout","level":0,"obstacles":0},)"
    R"({"id":1,"_name":"Poacher","level":0,"obstacles":0},{"id":2,"_name":"Scout","level":0,"obstacles":0}]},)"
    R"({"enemyInfos":[{"id":1,"_name":"Poacher","level":0,"obstacles":0}]}]})";

class MatchFlowTest : public MatchFlowFixture {};

// Each enemy of a mission is one round. With three enemies the boss flag and the boss bar must
// read false, false, true; with one enemy they are true from round 0. After the last kill the
// whole match must end, not just the round.
TEST_F(MatchFlowTest, OnlyTheLastRoundIsTheBossRoundAndAOneEnemyMissionStartsWithIt) {
    struct Case {
        int missionNum;
        int rounds;
    };
    for (const Case c : {Case{0, 3}, Case{1, 1}}) {
        SCOPED_TRACE(c.missionNum);
        // The mission number goes into the store before the scene starts, because the match picks
        // its mission at that point.
        loadWith(kThreeAndOne, [&] { setStored("missionNum", c.missionNum); });
        for (int round = 0; round < c.rounds; ++round) {
            ASSERT_TRUE(waitForRound()) << round;
            Enemy* e = match->enemyIns.get();
            EXPECT_EQ(match->currentRound, round);
            const bool last = round == c.rounds - 1;
            EXPECT_EQ(e->is_Boss, last) << round;
            EXPECT_EQ(bossBarShown(), last) << round;
            killEnemy();
            // The round counter has to move on before the next pass, which compares it as soon as
            // a round is up. After the last enemy there is no further round, so the wait is
            // skipped.
            if (!last) {
                ASSERT_TRUE(stepUntil([&] { return match->currentRound == round + 1; }, 2.f));
            }
        }
        ASSERT_TRUE(stepUntil([&] { return !GameManager::is_gameStart; }, 2.f));
        // Mission 1 of 2 won moves on; the last mission won is played again.
        EXPECT_EQ(holder->gameData.missionNum, 1);
        EXPECT_EQ(storedGameData().find("\"missionNum\":1") != std::string::npos, true);
        EXPECT_EQ(GameTool::RewardRate, 1);
    }
}

// A statistical check: 200 seeds with 100 rolls each give 20,000 draws per case, so about 3,000
// offers in ordinary rounds and 10,000 in boss rounds. The seeds are fixed, so a run can be
// repeated exactly. The 0.015 tolerance around 0.15 also admits one in seven, which is 0.143.
TEST(GiftRoll, OffersHalfTheBossRoundsAndOneInSevenOfTheOthersFloatingAtTheCentreMostly) {
    struct Case {
        bool boss;
        double offered, floating;  // expected shares
    };
    for (const Case c : {Case{false, 0.15, 0.70}, Case{true, 0.50, 0.30}}) {
        int offered = 0, floating = 0, draws = 0;
        bool idsSeen[ItemEarn::kGiftCount] = {};
        for (uint64_t seed = 1; seed <= 200; ++seed) {
            eng::Random::seed(seed);
            for (int i = 0; i < 100; ++i, ++draws) {
                const GiftRoll r = GameManager::rollGift(c.boss);
                // The other fields are examined only for an offered gift, and the floating share
                // is taken of the offers, not of the draws.
                if (!r.offered) continue;
                ++offered;
                ASSERT_GE(r.u, 4.0f);
                ASSERT_LE(r.u, 6.5f);
                ASSERT_GE(r.id, 0);
                ASSERT_LT(r.id, ItemEarn::kGiftCount);
                idsSeen[r.id] = true;
                // A floating gift hangs exactly on the centre line; the others may be up to 2.5 to
                // either side.
                if (r.floating) {
                    ++floating;
                    EXPECT_EQ(r.x, 0.f);
                } else {
                    ASSERT_LE(std::fabs(r.x), 2.5f);
                }
            }
        }
        EXPECT_NEAR(static_cast<double>(offered) / draws, c.offered, 0.015) << c.boss;
        EXPECT_NEAR(static_cast<double>(floating) / offered, c.floating, 0.03) << c.boss;
        for (bool seen : idsSeen) EXPECT_TRUE(seen);
    }
}

TEST_F(MatchFlowTest, AnOfferedGiftIsPlacedAboveTheHeroAndShown) {
    // Seeds until a round offers the gift: the item's parent sits 4 to 6.5 above the hero.
    bool found = false;
    // The offer is random, so the scene is loaded again with one seed after another until a round
    // has it. The seed is set before the load because the draw has already been made when
    // waitForRound returns.
    for (uint64_t s = 1; s < 40 && !found; ++s) {
        seed = s;
        load();
        ASSERT_TRUE(waitForRound());
        ItemEarn* gift = ItemEarn::ins.get();
        ASSERT_NE(gift, nullptr);
        if (!gift->offered()) continue;
        found = true;
        // Only the first round of each load is looked at, so the hero's first-round height is a
        // valid base. The 0.01 of slack below absorbs float rounding.
        const float above =
            gift->parrent->position().y - GameConfig::posYHeroTheFirst;  // the first round's height
        EXPECT_GE(above, 4.f - 0.01f);
        EXPECT_LE(above, 6.5f + 0.01f);
        EXPECT_LE(std::fabs(gift->parrent->position().x), 2.5f);
    }
    EXPECT_TRUE(found) << "no round of 40 seeds offered the gift";
}

// Three numbers are kept apart here: the match's own coin count, the earnings total, and the coin
// value of the saved record. A gain moves the first two, a spending only the first, and the third
// follows at saveData.
TEST_F(MatchFlowTest, CoinsCountEarningsOnlyForGainsAndSavesKeepTheBestScore) {
    load([] {});
    // Earnings are counted from 0 so that the expected totals don't depend on what the loaded
    // record held.
    holder->gameData.numEarnGolds = 0;
    struct Case {
        int add;
        int coin, earned;
    };
    const int start = match->coin;
    // The amounts build on each other: +50 gives start + 50, then -30 gives start + 20 with
    // earnings still at 50, then +200 gives start + 220 and earnings of 250.
    const Case cases[] = {
        {0, start, 0}, {50, start + 50, 50}, {-30, start + 20, 50}, {200, start + 220, 250}};
    for (const Case& c : cases) {
        match->addCoin(c.add);
        EXPECT_EQ(match->coin, c.coin) << c.add;
        EXPECT_EQ(match->getCoin(), c.coin);
        EXPECT_EQ(holder->gameData.numEarnGolds, c.earned) << c.add;
        ASSERT_TRUE(match->ui_Controller);
        EXPECT_EQ(match->ui_Controller->txtCoin->text(), std::to_string(c.coin));
    }
    EXPECT_EQ(holder->gameData.coin, start) << "nothing is saved until saveData";

    struct Save {
        int best, score, expectBest;
    };
    // The score is above, equal to and below the old best; the larger of the two must be stored
    // each time.
    for (const Save& s : {Save{100, 150, 150}, Save{150, 150, 150}, Save{200, 150, 200}}) {
        holder->gameData.highScore = s.best;
        match->score = s.score;
        match->saveData();
        const std::string stored = storedGameData();
        // The comma closes the number, so 150 can't be matched by a longer value such as 1500. The
        // searches below rely on the same trick.
        EXPECT_NE(stored.find("\"highScore\":" + std::to_string(s.expectBest) + ","), std::string::npos)
            << stored;
        EXPECT_NE(stored.find("\"coin\":" + std::to_string(start + 220) + ","), std::string::npos) << stored;
        EXPECT_NE(stored.find("\"numEarnGolds\":250,"), std::string::npos) << stored;
    }
}

TEST_F(MatchFlowTest, TheBackKeyClosesTheOpenPopupElseOffersToQuitOnTheStartScreenOnly) {
    autoStart = false;
    load();
    step(1.2f);  // the entrance is over: the start screen waits for the tap
    ASSERT_NE(match->quitGamePopup.get(), nullptr);
    UIController* ui = match->ui_Controller.get();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(ui->startGroup->activeInHierarchy());

    // A pop-up open: only it closes.
    eng::GameObject* popupObject = eng::GameObject::create("TestPopup");
    auto* popup = popupObject->addComponent<PopupBase>();
    // Switching the object off and on gives the pop-up a clean showing, after which it must be the
    // one held in GameManager::popupBase.
    popupObject->setActive(false);
    popupObject->setActive(true);
    ASSERT_EQ(GameManager::popupBase.get(), popup);
    pressKey(eng::Key::Escape);
    EXPECT_FALSE(popupObject->activeSelf());
    // The reference has to be cleared on closing, since the next press must find no pop-up open
    // and reach the quit offer.
    EXPECT_FALSE(GameManager::popupBase);
    EXPECT_FALSE(match->quitGamePopup->activeSelf());

    // None open, on the start screen: the quit offer (B works as Escape).
    pressKey(eng::Key::B);
    EXPECT_TRUE(match->quitGamePopup->activeSelf());
    match->quitGamePopup->setActive(false);

    // During a round: nothing.
    ui->onClick_btnStart();
    ASSERT_TRUE(waitForRound());
    pressKey(eng::Key::Escape);
    EXPECT_FALSE(match->quitGamePopup->activeSelf());
    EXPECT_TRUE(GameManager::is_gameStart);
}

// Bad saved values: one log line each, a safe value, and the mission still plays.
TEST_F(MatchFlowTest, BadSavedValuesAreLoggedAndReplacedAndTheMissionPlays) {
    struct Case {
        const char* name;
        const char* field;
        int value;
        const char* logged;
    };
    // The stored mission number counts from 0 and the log counts from 1, so 99 is reported as
    // mission 100 and -3 as mission -2.
    const Case cases[] = {
        {"mission above the table", "missionNum", 99, "saved mission 100 is outside"},
        {"mission below the table", "missionNum", -3, "saved mission -2 is outside"},
        {"bow with no entry", "ArcheryId", 77, "Bow id 77 is not in the roster"},
        {"negative stock", "numHealing", -4, "numHealing is -4; counted as 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The capture must exist before the load, because the bad values are reported while the
        // scene starts.
        LogCapture log;
        load([&] { setStored(c.field, c.value); });
        EXPECT_EQ(log.count(c.logged), 1);
        const int missions = static_cast<int>(holder->missionData.missions.size());
        EXPECT_GE(holder->gameData.missionNum, 0);
        EXPECT_LE(holder->gameData.missionNum, missions - 1);
        EXPECT_GE(holder->gameData.numHealing, 0);
        EXPECT_TRUE(holder->archeryData.hasArchery(holder->gameData.ArcheryId));
        if (std::string(c.field) == "ArcheryId") {
            EXPECT_EQ(hero->idArchery, 0);
        }
        if (std::string(c.field) == "missionNum") {
            // An out-of-range mission goes to the nearest end of the table: -3 becomes 0 and 99
            // becomes the last mission.
            EXPECT_EQ(holder->gameData.missionNum, c.value < 0 ? 0 : missions - 1);
        }
        ASSERT_TRUE(waitForRound());
        EXPECT_TRUE(match->enemyIns);
    }
}

TEST_F(MatchFlowTest, AGameDataRecordMissingFromTheStoreStartsFromTheShippedValues) {
    // A store that was set up once and then lost the record: the game plays with the first-run values.
    LogCapture log;
    // The shipped records are stored first and one is then deleted, so the store looks used and
    // not new. An empty store would be an ordinary first run.
    load([] {
        storeShipped();
        eng::PlayerPrefs::deleteKey("GameData");
    });
    EXPECT_EQ(log.count("Saved record 'GameData' is missing from the store"), 1);
    // The shorter phrase matches the line for any lost record, so a count of 1 shows that no other
    // record was reported.
    EXPECT_EQ(log.count("is missing from the store"), 1) << "only the lost record";
    EXPECT_EQ(holder->gameData.missionNum, 0);
    EXPECT_GE(match->coin, 0);
    ASSERT_TRUE(waitForRound());
    EXPECT_FALSE(storedGameData().empty()) << "written back at once";
}

}  // namespace
