/*
 * Plays missions 1 and 2 through the balance worker on the real game scene and checks that the
 * hero has full health at each start seen. The purse is emptied and saved before the worker runs.
 * The worker's step callback advances the engine and samples the hero, and the results file then
 * shows that no purchase came between the missions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/BalanceSession.h"
#include "app/CommandLine.h"
#include "content/gameplay/GameplayScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/fighters/Hero.h"
#include "game/match/GameManager.h"
#include "tests/app/GameSceneTest.h"

using namespace eng;

namespace {

class BalanceWorkerTest : public qc_test::GameSceneTest {};

// A won mission's wounds must not follow the hero into the next one, whether or not the player
// bought anything in between; otherwise a mission's measured difficulty depends on the shop.
TEST_F(BalanceWorkerTest, EveryMissionOfARunStartsWithTheHeroUnhurtWhenNothingWasBought) {
    // No coins, so the first win cannot pay for anything and the run goes on without a purchase.
    ASSERT_TRUE(engine.loadSceneNow(std::string(content::kGamePlayScene)));
    // The scene's first frame loads the match's coins, so it has to run before they are brought to
    // zero.
    engine.step(1.f / 60.f);
    GameObject* manager = GameObject::find("GameManager");
    GameManager* match = manager ? manager->getComponent<GameManager>() : nullptr;
    ASSERT_TRUE(match);
    match->addCoin(-match->getCoin());
    match->saveData();

    const std::filesystem::path results =
        std::filesystem::temp_directory_path() / ("qc-balance-worker-test-" + std::to_string(::getpid()));
    app::Options opt;
    opt.balanceWorker = results;
    opt.missionFirst = 1;
    opt.missionLast = 2;
    opt.skill = 0.5f;
    opt.seed = 1;
    Random::seed(1);

    struct Start {
        float hp = 0, full = 0;
    };
    std::vector<Start> starts;
    float lowestInFirst = 1e9f;
    int lastRound = -1;
    const int status = app::BalanceSession::work(opt, engine, [&] {
        engine.step(1.f / 60.f);
        // Looked up anew each frame, so no pointer is kept across a scene load.
        GameObject* go = GameObject::find("GameManager");
        GameManager* m = go ? go->getComponent<GameManager>() : nullptr;
        Hero* h = m ? m->hero.get() : nullptr;
        if (!m || !h) return true;
        // A start is a frame in play at round 0 when the frame sampled before it was at another
        // round: 0, 0, 1, 2, 0 gives two. The initial -1 lets the first one count.
        if (GameManager::is_gameStart && m->currentRound == 0 && lastRound != 0)
            starts.push_back({h->HP_current, static_cast<float>(h->HP)});
        // Exactly one start means the first mission is still the latest one; the second start ends
        // this sampling.
        if (starts.size() == 1) lowestInFirst = std::min(lowestInFirst, h->HP_current);
        lastRound = m->currentRound;
        return true;
    });
    ASSERT_EQ(status, 0);

    std::ifstream in(results);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    std::filesystem::remove(results);
    ASSERT_GE(lines.size(), 3u);
    ASSERT_EQ(lines[0].rfind("attempt 1 1 win", 0), 0u) << lines[0];
    ASSERT_EQ(lines[1].rfind("attempt 2 ", 0), 0u) << "nothing bought between the missions: " << lines[1];

    ASSERT_GE(starts.size(), 2u);
    ASSERT_LT(lowestInFirst, starts[0].full)
        << "the hero was hit in the first mission, so there is a wound to carry";
    for (size_t i = 0; i < starts.size(); ++i)
        EXPECT_EQ(starts[i].hp, starts[i].full) << "mission start " << i + 1;
}

}  // namespace
