#pragma once
// The real game scene registered over a fresh store, headless. Tests that drive the bot or the
// meta-game over "GamePlay" start from here; the bot's session loads the scene itself.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/match/GameManager.h"
#include "support/GameScene.h"

namespace qc_test {

class GameSceneTest : public ::testing::Test {
  protected:
    void SetUp() override { registerGameScene(engine); }
    void TearDown() override { GameManager::is_gameStart = false; }

    eng::Engine engine;
};

}  // namespace qc_test
