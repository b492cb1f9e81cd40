/*
 * Tests the gift that floats over a round: a hero's arrow through it collects it, and 1 s later
 * one charge is added to the stock, saved and shown on the matching power-up button. The scene has
 * a single gift object, reached through ItemEarn::ins, so offer() clears what an earlier offer
 * left before it shows a new one. The tests time the offer and the grant separately, because the
 * grant must arrive even when the offer has ended in between.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/data/GameData.h"
#include "game/fighters/ItemEarn.h"
#include "game/match/ToolControl.h"
#include "tests/game/fighters/ObstacleSceneFixture.h"

class ItemEarnTest : public ObstacleSceneFixture {
  protected:
    // An offer of gift `id` at `at`, standing still, with nothing left of an earlier offer.
    ItemEarn* offer(int id, eng::Vec2 at) {
        ItemEarn* gift = ItemEarn::ins.get();
        gift->stopAllCoroutines();
        // Has to come before onShow(), which ignores a new offer while one is still running.
        gift->onHide();
        gift->parrent->setPosition({at.x, at.y, 0});
        // false keeps the gift from floating, so it stays at the height the test arrows fly at.
        gift->onShow(id, false);
        return gift;
    }
    static int stored(int id) {
        GameData g;
        g.overwriteFromText(eng::PlayerPrefs::getString(g.namePre), nullptr);
        // Listed by gift id: 0 healing, 1 fire arrow, 2 protect, 3 x3. The record itself stores
        // protect before fire arrow, so its field order cannot be used here. An id outside 0 to 3
        // would read past the array.
        const int counts[] = {g.numHealing, g.numFireArrow, g.numProtect, g.numX3};
        return counts[id];
    }
    int stock(int id) const {
        const GameData& g = holder->gameData;
        const int counts[] = {g.numHealing, g.numFireArrow, g.numProtect, g.numX3};
        return counts[id];
    }
};

TEST_F(ItemEarnTest, AHeroArrowThroughTheGiftGrantsOneChargeAtOneSecondAndSendsItToItsButton) {
    loadMission({0, 0});
    ASSERT_TRUE(waitForRound());
    for (int id = 0; id < ItemEarn::kGiftCount; ++id) {
        SCOPED_TRACE(id);
        ItemEarn* gift = offer(id, {0, 3.5f});
        EXPECT_TRUE(gift->spr->enabled());
        EXPECT_TRUE(gift->circle->enabled());
        const int before = stock(id);
        ToolControl* button = gift->targets[static_cast<size_t>(id)].get();
        ASSERT_NE(button, nullptr) << "the gift's power-up button";

        // 1.6 units at speed 12 take about 0.13 s, well within the 1 s allowed below.
        Arrow* a = shootFrom({-1.6f, 3.5f}, {1, 0}, 12, true);
        ASSERT_TRUE(stepUntil([&] { return !gift->circle->enabled(); }, 1.f)) << "collected";
        EXPECT_TRUE(a->isFire) << "the arrow flies on";
        // Counted from the hit, this is 0.9 s and the next step 1.05 s, on either side of the
        // grant at 1 s.
        step(0.9f);
        EXPECT_EQ(stock(id), before);
        step(0.15f);
        EXPECT_EQ(stock(id), before + 1) << "granted 1 s after the hit";
        EXPECT_EQ(stored(id), before + 1) << "and saved";
        EXPECT_EQ(button->txtNum->text(), std::to_string(before + 1));
        step(0.6f);
        const eng::Vec3 to = button->transform().position(), at = gift->parrent->position();
        EXPECT_NEAR(at.x, to.x, 0.05f);
        EXPECT_NEAR(at.y, to.y, 0.05f);
        step(2.f);
        EXPECT_EQ(stock(id), before + 1) << "one arrow, one charge";
    }
}

TEST_F(ItemEarnTest, EnemyArrowsAndArrowsOutsideARoundCollectNothing) {
    loadMission({0, 0});
    ASSERT_TRUE(waitForRound());
    ItemEarn* gift = offer(1, {0, 3.5f});
    const int before = stock(1);
    shootFrom({-1.6f, 3.5f}, {1, 0}, 12, false);
    step(1.5f);
    EXPECT_TRUE(gift->circle->enabled()) << "still on offer";
    EXPECT_EQ(stock(1), before);

    GameManager::is_gameStart = false;
    // The same shot that collects a gift in the test above; only the round flag differs.
    shootFrom({-1.6f, 3.5f}, {1, 0}, 12, true);
    step(1.5f);
    EXPECT_TRUE(gift->circle->enabled());
    EXPECT_EQ(stock(1), before);
}

TEST_F(ItemEarnTest, AnOfferLastsTenSecondsIgnoresANewOneAndAGiftCollectedLateIsStillGranted) {
    loadMission({0, 0});
    ASSERT_TRUE(waitForRound());
    ItemEarn* gift = offer(3, {0, 3.5f});
    const int before = stock(3);
    // Both arguments differ from the running offer, so an unchanged id and a disabled animator
    // show that neither was taken over.
    gift->onShow(0, true);
    EXPECT_EQ(gift->giftId(), 3) << "a new offer waits for the first to end";
    EXPECT_FALSE(gift->anim->enabled());
    // The arrow hits at about 9.6 s, the offer ends at 10 s and the charge is due at about 10.6 s.
    // Hiding the gift must therefore not cancel the pending grant.
    step(9.5f);
    ASSERT_TRUE(gift->offered());
    shootFrom({-1.6f, 3.5f}, {1, 0}, 12, true);
    ASSERT_TRUE(stepUntil([&] { return !gift->circle->enabled(); }, 0.3f));
    ASSERT_TRUE(stepUntil([&] { return !gift->offered(); }, 0.6f)) << "the offer ends at 10 s";
    EXPECT_FALSE(gift->spr->enabled());
    EXPECT_FALSE(gift->eff->activeSelf());
    EXPECT_EQ(stock(3), before);
    step(1.f);
    EXPECT_EQ(stock(3), before + 1) << "the charge still comes 1 s after the hit";

    gift->onShow(2, true);
    EXPECT_EQ(gift->giftId(), 2);
    EXPECT_TRUE(gift->anim->enabled()) << "a floating offer";
}
