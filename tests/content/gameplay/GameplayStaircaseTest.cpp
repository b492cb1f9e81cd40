// The staircase as the scene builds and recycles it.
#include <set>

#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/match/GameConfig.h"
#include "game/match/Platform.h"
#include "tests/content/gameplay/GameplaySceneFixture.h"

namespace {

// Checks the endless staircase both as it first stands and after it has been recycled. Platforms
// move between two lists, the match's listPlatform in play and the pool's idle one, and
// expectPlatformsAccounted proves that each is in exactly one of them. expectStack walks the list
// in play from the bottom up, comparing each platform with the one below, so it holds after any
// number of climbs. Tests that draw a platform from the pool directly must hand it back, and those
// that climb must move the camera before calling updateListPlatform.
class GameplayStaircaseTest : public GameplaySceneFixture {
  protected:
    // Every invariant the re-lay keeps, checked over the whole list.
    void expectStack() {
        const auto& list = match->listPlatform;
        ASSERT_FALSE(list.empty());
        // The bottom platform anchors the chain: its colour and order are absolute, while
        // everything above is checked relative to its neighbour.
        EXPECT_EQ(list[0]->getColor(), match->colorStart);
        EXPECT_EQ(list[0]->getSortingOder(), match->startSorting);
        for (size_t i = 1; i < list.size(); ++i) {
            Platform& below = *list[i - 1];
            Platform& p = *list[i];
            eng::Vec3 pos = p.transform().position();
            EXPECT_FLOAT_EQ(pos.x, 0.f) << i;
            // Each step is 0.4 high, so above a three-step platform at y -1 the next one stands at
            // 0.2.
            EXPECT_NEAR(pos.y, below.transform().position().y + 0.4f * static_cast<float>(below.getNum()),
                        1e-4f)
                << i;
            EXPECT_NEAR(pos.y, below.getPosYTop(), 1e-4f) << i << ": level with the top step below";
            // The sign of the x scale flips from one platform to the next, which makes the zigzag.
            // Only the alternation is fixed here, since recycling changes which platform is at the
            // bottom.
            EXPECT_FLOAT_EQ(p.transform().localScale().x, -below.transform().localScale().x) << i;
            // Orders fall going up, so a lower platform is drawn over the one above it.
            EXPECT_EQ(p.getSortingOder(), below.getSortingOder() - 1) << i;
            eng::Color c = below.getColor();
            // The factor compounds: the third platform has 0.64 of the starting colour. Alpha
            // stays at 1 and is not scaled.
            EXPECT_EQ(p.getColor(), eng::Color(c.r * 0.8f, c.g * 0.8f, c.b * 0.8f, 1.f)) << i;
            // Every shown part of a platform wears its colour and order.
            for (auto& part : p.listActive) {
                EXPECT_EQ(part->color(), p.getColor());
                EXPECT_EQ(part->sortingOrder(), p.getSortingOder());
            }
        }
    }
    // No platform is both in play and idle in the pool, none is in either twice, and none is lost.
    void expectPlatformsAccounted() {
        // One set serves both lists, so a failed insert catches a repeat within a list as well as
        // a platform present in both.
        std::set<Platform*> seen;
        for (auto& p : match->listPlatform) {
            EXPECT_TRUE(p->gameObject().activeSelf());
            EXPECT_TRUE(seen.insert(p.get()).second);
        }
        for (auto& p : pool->listPlatform) {
            EXPECT_FALSE(p->gameObject().activeSelf());
            EXPECT_TRUE(seen.insert(p.get()).second);
        }
        size_t all = 0;
        engine.forEachObject([&](eng::GameObject& go) {
            if (go.getComponent<Platform>()) ++all;
        });
        // Idle platforms are inactive, so the count must include inactive objects. A platform
        // missing from both lists makes `all` the larger number.
        EXPECT_EQ(seen.size(), all);
    }
    float cameraY() const { return match->_camera->transform().position().y; }
};

TEST_F(GameplayStaircaseTest, TheFirstStackZigZagsDarkerUpwardsAndReachesAboveTheView) {
    ASSERT_GE(match->listPlatform.size(), 3u);
    Platform& first = *match->listPlatform[0];
    EXPECT_EQ(first.transform().position(), (eng::Vec3{0, -1, 0}));
    EXPECT_FLOAT_EQ(first.transform().localScale().x, -1.f);
    const int n = first.getNum();
    EXPECT_TRUE(n == 2 || n == 3) << n;
    const float x1 = first.sprs[1]->transform().localPosition().x;
    // The lower limit depends on the step count because each further step goes another 0.5 to the
    // left: -1.6 with two steps and -1.1 with three both put the top step at -2.1 at the furthest.
    EXPECT_GE(x1, n == 2 ? -1.6f : -1.1f);
    EXPECT_LE(x1, -1.0f);
    EXPECT_EQ(hero->platformIdle.get() == &first || hero->platformIdle.get() == match->listPlatform[1].get(),
              true);
    bool inPalette = false;
    for (eng::Color c : match->colorStarts) inPalette = inPalette || c == match->colorStart;
    EXPECT_TRUE(inPalette);
    expectStack();
    EXPECT_GE(match->listPlatform.back()->transform().position().y, cameraY() + GameManager::kReachAbove);
    expectPlatformsAccounted();
}

TEST_F(GameplayStaircaseTest, EveryLayoutKeepsItsStepsOnTheDiagonalWithinReach) {
    std::set<int> counts;
    // Enough draws for all four step counts to turn up; the fixed seed makes the sequence
    // repeatable.
    for (int i = 0; i < 300; ++i) {
        Platform* p = pool->GetPlatform();
        ASSERT_NE(p, nullptr);
        const int n = p->getNum();
        counts.insert(n);
        ASSERT_GE(n, 2);
        ASSERT_LE(n, 5);
        EXPECT_EQ(p->num, n);
        const float x1 = p->sprs[1]->transform().localPosition().x;
        // Despite its name, posYMax limits x here. It is indexed from two steps, so n = 2 reads
        // entry 0 and n = 5 reads entry 3.
        EXPECT_GE(x1, p->posYMax[static_cast<size_t>(n - 2)]) << n;
        EXPECT_LE(x1, 0.f);
        for (int k = 2; k < static_cast<int>(p->sprs.size()); ++k) {
            auto& part = p->sprs[static_cast<size_t>(k)];
            // Index 0 is not a counted step: a platform of n steps shows indices 1 to n, and the
            // parts above are hidden, not removed.
            EXPECT_EQ(part->gameObject().activeSelf(), k <= n);
            if (k > n) continue;
            eng::Vec3 below = p->sprs[static_cast<size_t>(k - 1)]->transform().localPosition();
            // With step 1 at x -1.0, step 2 is at -1.5 and 0.4 higher. Hidden parts are skipped
            // because their positions are not part of the layout.
            EXPECT_EQ(part->transform().localPosition(), (eng::Vec3{below.x - 0.5f, below.y + 0.4f, 0}));
        }
        // The last active part is the top step. With five steps it lies 2.0 left of step 1, so
        // step 1 may be no further left than -0.1.
        EXPECT_GE(p->listActive.back()->transform().localPosition().x, -2.1f - 1e-5f);
        EXPECT_NEAR(p->getPosYTop() - p->transform().position().y, 0.4f * static_cast<float>(n), 1e-4f);
        for (auto& part : p->sprs)
            EXPECT_FALSE(part->gameObject().getComponent<eng::Collider2D>()->enabled());
        // Returned in every pass; otherwise 300 platforms would be out of the pool at once.
        pool->addPlatform(p);
    }
    EXPECT_EQ(counts, (std::set<int>{2, 3, 4, 5}));
    // Switching the colliders on reaches hidden steps as well.
    Platform* p = pool->GetPlatform();
    // Two steps leave the parts above index 2 hidden, which is the case the next check needs.
    p->setNumPlatform(2, -1.f);
    p->setCollider(true);
    for (auto& part : p->sprs) EXPECT_TRUE(part->gameObject().getComponent<eng::Collider2D>()->enabled());
    pool->addPlatform(p);
}

TEST_F(GameplayStaircaseTest, ClimbingRecyclesTheBottomAndBrightensTheStackByOneStep) {
    const size_t count = match->listPlatform.size();
    Platform* bottom = match->listPlatform[0].get();
    Platform* second = match->listPlatform[1].get();
    // Copied before the update, which recolours the platform in place.
    const eng::Color secondColour = second->getColor();
    // The camera far enough up that the bottom's top step is more than 5 below it.
    match->_camera->transform().setPosition({0, bottom->getPosYTop() + 5.5f, -10});
    // Called directly after the camera move with no frame in between, so the result comes from
    // this one update.
    match->updateListPlatform();
    // It went back to the pool, and the top was topped up from there: with it, re-laid.
    EXPECT_EQ(match->listPlatform[0].get(), second);
    // The pool may hand out a different idle platform, so the old bottom need not return; if it is
    // active again, it must be the new top.
    if (bottom->gameObject().activeSelf()) {
        EXPECT_EQ(match->listPlatform.back().get(), bottom);
    }
    // It was at 0.8 of the starting colour and is now the full colour, as every platform moves one
    // place down the shading.
    EXPECT_EQ(second->getColor(), match->colorStart);
    EXPECT_NE(secondColour, match->colorStart);
    EXPECT_LE(match->listPlatform.size(), count + 1) << "at most one joins";
    EXPECT_GE(match->listPlatform.size(), count) << "at most one leaves";
    expectStack();
    expectPlatformsAccounted();
    // Many climbs later nothing was lost and the stack still reaches above the camera.
    for (int i = 0; i < 40; ++i) {
        // A climb of 0.8 equals the height of the shortest platform, two steps of 0.4, so adding
        // one platform per update is enough to keep up.
        match->_camera->transform().setPosition({0, cameraY() + 0.8f, -10});
        match->updateListPlatform();
    }
    expectStack();
    expectPlatformsAccounted();
    EXPECT_GE(match->listPlatform.back()->transform().position().y, cameraY());
}

TEST_F(GameplayStaircaseTest, NeighboursAreFoundUpAndDownTheList) {
    auto& list = match->listPlatform;
    ASSERT_GE(list.size(), 4u);
    EXPECT_EQ(match->getPreviousPlatform(list[0].get()), list[0].get());
    EXPECT_EQ(match->getPreviousPlatform(list[1].get()), list[0].get());
    // Index 3 answers with index 1, two places down, while index 1 above stops at the bottom.
    // Callers must not expect the direct neighbour.
    EXPECT_EQ(match->getPreviousPlatform(list[3].get()), list[1].get());
    EXPECT_EQ(match->getNextPlatform(list[0].get()), list[1].get());
    EXPECT_EQ(match->getNextPlatform(nullptr), list[0].get()) << "one not in the list yields the first";
    EXPECT_EQ(match->getNextPlatform(list.back().get()), list.back().get()) << "the top answers itself";
    ASSERT_TRUE(waitForRound());
    const int at = match->getNumOfCurentPlatform();
    // Must stop the test on a negative index, because the cast to size_t below would turn it into
    // a huge one.
    ASSERT_GE(at, 0);
    EXPECT_EQ(list[static_cast<size_t>(at)].get(), hero->platformIdle.get());
    // Reads one past the hero's platform, so it relies on the hero not standing on the topmost
    // one.
    EXPECT_EQ(match->getColorNextPlatform(), list[static_cast<size_t>(at + 1)]->getColor());
}

}  // namespace
