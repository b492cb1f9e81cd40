/*
 * Drives the prize wheel screen and checks its draw odds, prizes, prices and saved data. A turn
 * draws its slot when it starts, rotates for a fixed time and then pays into the live game data
 * and the store file. The draw takes an angle from a pool, so several tests overwrite that pool to
 * force a slot. The drawn slot is read while the turn runs, and finishTurn has to pass before a
 * completed turn's prize is checked.
 */
#include <array>
#include <cmath>

#include "content/screens/meta/SpinScreen.h"
#include "engine/core/FindObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Text.h"
#include "game/screens/RewardScreenFixture.h"
#include "game/screens/Spin.h"
#include "game/screens/UIController.h"

namespace {

class SpinTest : public RewardScreenFixture {
  protected:
    Spin* openWheel() { return open<Spin>(content::buildSpinScreen); }
    // Lets a running turn end.
    void finishTurn() { step(Spin::kTurnSeconds + 0.2f); }
};

TEST_F(SpinTest, DrawPoolHoldsTheWeightedAnglesAndTurnsLandOnThemAtTheWeightedRates) {
    Spin* spin = openWheel();
    ASSERT_NE(spin, nullptr);
    // One entry for each percent: the slot counts below must equal percent_slot, so the weights
    // have to add up to 100.
    ASSERT_EQ(spin->listRd.size(), 100u);
    EXPECT_TRUE(spin->list.empty());
    std::array<int, Spin::kSlots> inPool{};
    for (int angle : spin->listRd) ++inPool[spin->getIndex(angle)];
    EXPECT_EQ(inPool, spin->percent_slot);

    // Many turns over many seeds: each slot within 1.5 points of its weight.
    std::array<int, Spin::kSlots> landed{};
    // That makes 20000 turns. A slot weighted 10 would expect 2000 landings, and the 1.5 points
    // allow 1700 to 2300, several standard deviations for independent draws.
    constexpr int kSeeds = 40, kTurns = 500;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        eng::Random::seed(static_cast<uint64_t>(seed) * 7919);
        for (int t = 0; t < kTurns; ++t) {
            spin->onSpin();
            ++landed[spin->drawnSlot()];
            // No frame is stepped here, so the turn would not end by itself; clearing the flag
            // leaves the wheel idle for the next draw.
            spin->isSpinning = false;
        }
    }
    for (int i = 0; i < Spin::kSlots; ++i)
        EXPECT_NEAR(100.0 * landed[i] / (kSeeds * kTurns), spin->percent_slot[i], 1.5) << "slot " << i;
}

TEST_F(SpinTest, TheWheelStopsOnTheDrawnSlotAndPaysItsPrizeIntoTheStore) {
    Spin* spin = openWheel();
    game().numSpin = 1;
    const Stock before = stock();
    const int coinsBefore = match->getCoin();
    spin->btn_spin();
    ASSERT_TRUE(spin->isSpinning);
    const int slot = spin->drawnSlot();
    finishTurn();
    EXPECT_FALSE(spin->isSpinning);
    // fmod keeps the sign of its first argument, so ten full turns are added first: a rotation of
    // -90 becomes 3510 and then 270.
    const float angle = std::fmod(spin->objSpin->transform().localRotationZ() + 3600.f, 360.f);
    EXPECT_NEAR(angle, static_cast<float>(spin->rotation_slot[slot]), 0.01f);
    EXPECT_TRUE(spin->resultPanel->activeSelf());

    const int coins[] = {500, 0, 25, 0, 75, 0, 0, 50};
    const Stock stored = gameDataFromFile();
    EXPECT_EQ(stored.coin, coinsBefore + coins[slot]);
    EXPECT_EQ(stored.numEarnGolds, before.numEarnGolds + coins[slot]);
    EXPECT_EQ(stored.numProtect, before.numProtect + (slot == 1 ? 1 : 0));
    EXPECT_EQ(stored.numHealing, before.numHealing + (slot == 3 ? 3 : 0));
    // The press spends the one free turn and only slot 5 gives one back: 1 - 1 + 1 = 1.
    EXPECT_EQ(stored.numSpin, slot == 5 ? 1 : 0);
    EXPECT_EQ(stored.numFireArrow, before.numFireArrow + (slot == 6 ? 1 : 0));
}

TEST_F(SpinTest, EveryPrizeOfTheTable) {
    Spin* spin = openWheel();
    // The numbers are changes, not totals. Prizes pile up in the same game data from case to case,
    // hence the fresh snapshot in each round.
    struct Case {
        int slot;
        int coins, protect, healing, spins, fire;
        const char* text;
    };
    const Case cases[] = {{0, 500, 0, 0, 0, 0, "500"}, {1, 0, 1, 0, 0, 0, "x1"},  {2, 25, 0, 0, 0, 0, "25"},
                          {3, 0, 0, 3, 0, 0, "x3"},    {4, 75, 0, 0, 0, 0, "75"}, {5, 0, 0, 0, 1, 0, "x1"},
                          {6, 0, 0, 0, 0, 1, "x1"},    {7, 50, 0, 0, 0, 0, "50"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        const Stock before = stock();
        const int coins = match->getCoin();
        // Called without a turn, so each slot is reached whatever the draw and no free turn is
        // spent: slot 5 shows as +1.
        spin->getGift(c.slot);
        EXPECT_EQ(match->getCoin(), coins + c.coins);
        EXPECT_EQ(game().numProtect - before.numProtect, c.protect);
        EXPECT_EQ(game().numHealing - before.numHealing, c.healing);
        EXPECT_EQ(game().numSpin - before.numSpin, c.spins);
        EXPECT_EQ(game().numFireArrow - before.numFireArrow, c.fire);
        EXPECT_EQ(spin->txt_gift->text(), c.text);
    }
}

TEST_F(SpinTest, NoSecondTurnWhileOneRunsAndTheWheelStaysOpen) {
    Spin* spin = openWheel();
    game().numSpin = 3;
    // Adding the difference makes the balance exactly 500. With coins and free turns both in hand,
    // the refused presses below cannot be put down to an empty purse.
    match->addCoin(500 - match->getCoin());
    match->saveData();
    spin->btn_spin();
    ASSERT_TRUE(spin->isSpinning);
    const int slot = spin->drawnSlot();
    spin->btn_spin();
    spin->btn_spinByCoin();
    spin->btn_spinByVideo();
    // Gives a video flow time to end, yet must stay shorter than the turn, since the close that
    // follows has to be refused.
    settle();
    spin->onClose();
    EXPECT_EQ(game().numSpin, 2) << "one free turn taken";
    EXPECT_EQ(match->getCoin(), 500);
    EXPECT_EQ(spin->drawnSlot(), slot);
    EXPECT_TRUE(spin->gameObject().activeSelf()) << "cannot be closed during a turn";
    finishTurn();
    spin->onClose();
    EXPECT_FALSE(spin->gameObject().activeSelf());
}

TEST_F(SpinTest, LandingOnTheFreeTurnSlotGivesTheTurnBack) {
    Spin* spin = openWheel();
    game().numSpin = 1;
    // With the same angle in all 100 entries, any draw lands on slot 5.
    spin->listRd.assign(100, spin->rotation_slot[5]);
    spin->btn_spin();
    EXPECT_EQ(game().numSpin, 0);
    finishTurn();
    EXPECT_EQ(game().numSpin, 1);
    EXPECT_EQ(spin->txtNumSpin->text(), "1");
    EXPECT_EQ(gameDataFromFile().numSpin, 1);
}

TEST_F(SpinTest, PaidTurnsNeedOneHundredSavedCoins) {
    Spin* spin = openWheel();
    spin->listRd.assign(100,
                        spin->rotation_slot[1]);  // a shield, so the coins after the turn are the price's
    match->addCoin(100 - match->getCoin());
    match->saveData();
    spin->btn_spinByCoin();
    ASSERT_TRUE(spin->isSpinning);
    EXPECT_EQ(match->getCoin(), 0);
    EXPECT_EQ(gameDataFromFile().coin, 0) << "the price is saved before the turn";
    finishTurn();
    spin->btn_spinByCoin();
    EXPECT_FALSE(spin->isSpinning);
    EXPECT_TRUE(spin->notifyNotEnough->activeSelf());

    // No free turn: nothing but the log line.
    LogCapture log;
    game().numSpin = 0;
    spin->btn_spin();
    EXPECT_FALSE(spin->isSpinning);
    EXPECT_EQ(log.count("No more spin for free. You can spin by Coin or watch video to get spin free"), 1);
}

TEST_F(SpinTest, AVideoTurnCountsTheVideoAndTurns) {
    Spin* spin = openWheel();
    const int videos = GameTool::GetTotalVideoCount();
    const int watched = game().numWatchVideo;
    spin->btn_spinByVideo();
    settle();
    EXPECT_TRUE(spin->isSpinning);
    EXPECT_EQ(GameTool::GetTotalVideoCount(), videos + 1);
    EXPECT_EQ(intFromFile(GameTool::kTotalVideoCount), videos + 1);
    EXPECT_EQ(game().numWatchVideo, watched + 1);
}

TEST_F(SpinTest, HiddenMidTurnTheDrawnPrizeIsStillPaid) {
    Spin* spin = openWheel();
    game().numSpin = 1;
    spin->listRd.assign(100, spin->rotation_slot[0]);
    const int coins = match->getCoin();
    spin->btn_spin();
    // No frame runs after the hide, so the prize has to be paid and saved as part of hiding, not
    // when the turn's time is up.
    spin->gameObject().setActive(false);
    EXPECT_FALSE(spin->isSpinning);
    EXPECT_EQ(gameDataFromFile().coin, coins + 500);
}

}  // namespace

namespace {

TEST_F(SpinTest, ACoinPrizeFliesUpToTheCoinCounterAndAnItemDoesNot) {
    Spin* spin = openWheel();
    UIController* ui = eng::findObjectOfType<UIController>();
    ASSERT_TRUE(ui && ui->txtCoin);
    const eng::Vec3 counter = ui->txtCoin->transform().position();
    eng::Transform* coin = spin->resultPanel->transform().find("FlyCoin0");
    ASSERT_NE(coin, nullptr);

    spin->getGift(0);
    EXPECT_TRUE(coin->gameObject().activeSelf());
    // One second outlasts the flight. The coin hides at the end but keeps its last position, which
    // is then compared with the counter.
    step(1.f);
    EXPECT_FALSE(coin->gameObject().activeSelf());
    EXPECT_NEAR(coin->position().x, counter.x, 0.01f);
    EXPECT_NEAR(coin->position().y, counter.y, 0.01f);

    spin->resultPanel->setActive(false);
    spin->getGift(1);  // a shield
    EXPECT_FALSE(coin->gameObject().activeSelf());
}

}  // namespace
