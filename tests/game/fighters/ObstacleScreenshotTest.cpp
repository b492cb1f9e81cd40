/*
 * Proves that obstacles, gift and coins really reach the screen by comparing two offscreen frames:
 * one with the thing shown and one after it has been hidden, read at the same world point. Each
 * test loads its mission, opens the offscreen target, waits for the round to start, takes the
 * first frame, samples it, hides the thing and takes the second. A machine that cannot open such a
 * target skips the test instead of failing it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "game/fighters/Coin.h"
#include "game/fighters/ItemEarn.h"
#include "tests/game/fighters/ObstacleSceneFixture.h"

// A round of each obstacle with a gift on offer, drawn in software as a headless screenshot; kept as
// PNG files when QC_SHOT_DIR names a folder.
class ObstacleScreenshotTest : public ObstacleSceneFixture {
  protected:
    // Runs one frame before reading, so that whatever a test has just shown or hidden is in the
    // picture. The result is false when the renderer has no frame to give.
    bool drawn(eng::Texture2D& frame) {
        engine.step(kFrame);
        return engine.system<eng::Renderer>().readFrame(frame);
    }
    // Projects with the main camera as it stands at the time of the call. Two frames are therefore
    // compared at the same pixel only as long as the camera has not moved between the two calls.
    eng::Color pixelAt(const eng::Texture2D& frame, eng::Vec3 world) const {
        const eng::Vec3 s = eng::Camera::main()->worldToScreenPoint(world);
        return frame.getPixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    // Adds up the differences of the three colour channels and leaves alpha out. A change of 0.04
    // in each channel gives 0.12 and counts as the same colour; 0.1 in two channels gives 0.2 and
    // counts as different.
    static bool differ(eng::Color a, eng::Color b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.15f;
    }
};

TEST_F(ObstacleScreenshotTest, EachObstacleAndTheGiftAreDrawnWhereTheyStand) {
    struct Shot {
        int obstacle;
        const char* file;
        int width, height;
        eng::Vec3 probe;  // a point of the obstacle's picture, from its root
    };
    for (const Shot& s : {Shot{1, "round_saw.png", 540, 960, {0.3f, 0, 0}},
                          Shot{2, "round_plank.png", 540, 960, {0.4f, 0, 0}},
                          Shot{3, "round_rope.png", 540, 960, {0, -2.7f, 0}},
                          Shot{3, "round_rope_landscape.png", 1280, 720, {0, -2.7f, 0}}}) {
        SCOPED_TRACE(s.file);
        loadMission({s.obstacle, 0});
        if (!engine.system<eng::Renderer>().openOffscreen(s.width, s.height))
            GTEST_SKIP() << "no offscreen renderer here";
        ASSERT_TRUE(waitForRound());
        ItemEarn* gift = ItemEarn::ins.get();
        // The gift's own sequences are stopped first, so that none of them moves or hides it while
        // the test places it by hand.
        gift->stopAllCoroutines();
        gift->onHide();
        gift->parrent->setPosition({-1.2f, hero->transform().position().y + 2.6f, 0});
        gift->onShow(s.obstacle, true);
        step(0.5f);
        eng::Texture2D frame;
        ASSERT_TRUE(drawn(frame));
        if (const char* dir = std::getenv("QC_SHOT_DIR")) frame.savePNG(std::filesystem::path(dir) / s.file);

        ObstaclesBase* o = match->obstaclesBase.get();
        ASSERT_NE(o, nullptr);
        const eng::Vec3 obstacleAt = o->transform().parent()->position() + s.probe;
        const eng::Vec3 giftAt = gift->transform().position();
        // Both colours are read while the things are still shown; the next two lines hide them
        // together, so one bare frame serves both comparisons.
        const eng::Color withObstacle = pixelAt(frame, obstacleAt), withGift = pixelAt(frame, giftAt);
        o->transform().parent()->gameObject().setActive(false);
        gift->onHide();
        eng::Texture2D bare;
        ASSERT_TRUE(drawn(bare));
        EXPECT_TRUE(differ(withObstacle, pixelAt(bare, obstacleAt))) << "the obstacle is drawn";
        EXPECT_TRUE(differ(withGift, pixelAt(bare, giftAt))) << "the gift is drawn";
    }
}

TEST_F(ObstacleScreenshotTest, CoinsThrownAtADeathAreDrawnOnTheStairs) {
    loadMission({0, 0});
    if (!engine.system<eng::Renderer>().openOffscreen(540, 960)) GTEST_SKIP() << "no offscreen renderer here";
    ASSERT_TRUE(waitForRound());
    Enemy* e = match->enemyIns.get();
    e->HP_current = 0;
    e->die();
    step(0.5f);
    eng::Texture2D frame;
    ASSERT_TRUE(drawn(frame));
    if (const char* dir = std::getenv("QC_SHOT_DIR")) frame.savePNG(std::filesystem::path(dir) / "coins.png");
    Coin* coin = nullptr;
    // The loop has no break, so the last active coin in the pool's list is the one that gets
    // probed.
    for (auto& r : pool->listCoin)
        if (r && r->gameObject().activeSelf()) coin = r.get();
    ASSERT_NE(coin, nullptr);
    // The position is kept before the coin is hidden, so that both frames are read at the same
    // point.
    const eng::Vec3 at = coin->transform().position();
    const eng::Color with = pixelAt(frame, at);
    coin->gameObject().setActive(false);
    eng::Texture2D bare;
    ASSERT_TRUE(drawn(bare));
    EXPECT_TRUE(differ(with, pixelAt(bare, at))) << "the coin is drawn";
}
