#pragma once
// The "GamePlay" scene as the program builds it, headless over a fresh store: fixed 1/60 s frames and
// a seeded generator, with helpers to drive the aiming gesture through the touch area.
#include <gtest/gtest.h>

#include "content/ContentData.h"
#include "content/gameplay/GameplayScene.h"
#include "content/sound/Sounds.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/data/DataHolder.h"
#include "game/fighters/Enemy.h"
#include "game/fighters/Hero.h"
#include "game/fighters/ObjectPooling.h"
#include "game/match/GameManager.h"
#include "support/GameScene.h"

class GameplaySceneFixture : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.f / 60.f;

    void SetUp() override { load(); }
    void TearDown() override {
        GameManager::is_gameStart = false;
        GameManager::is_camMove = false;
    }

    // Loads the scene; `prepare` runs on the fresh store before the scene reads it.
    template <class F>
    void load(F prepare) {
        qc_test::registerGameScene(engine);
        eng::Random::seed(seed);
        prepare();
        ASSERT_TRUE(engine.loadSceneNow(std::string(content::kGamePlayScene)));
        match = eng::GameObject::find("GameManager")->getComponent<GameManager>();
        match->autoStart = autoStart;  // the start button pressed for the test, 1 s into the entrance
        hero = match->hero.get();
        pool = ObjectPooling::ins.get();
        holder = DataHolder::Instance();
        ASSERT_NE(hero, nullptr);
        ASSERT_NE(pool, nullptr);
        frame();  // every component has started: the staircase stands and the entrance begins
    }
    void load() {
        load([] {});
    }

    void step(float seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) engine.step(kFrame);
    }
    void frame() { engine.step(kFrame); }
    // Steps until `done` holds or `seconds` pass; true when it held.
    template <class F>
    bool stepUntil(F done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) return true;
            engine.step(kFrame);
        }
        return done();
    }
    // Until the round is fought: the enemy stands on its step and the hero may shoot.
    bool waitForRound(float seconds = 8.f) {
        return stepUntil(
            [&] { return GameManager::is_gameStart && hero->canAttack && hero->is_idle && match->enemyIns; },
            seconds);
    }

    eng::Vec2 toScreen(eng::Vec2 world) const {
        eng::Vec3 s = eng::Camera::main()->worldToScreenPoint({world.x, world.y, 0});
        return {s.x, s.y};
    }
    // A whole gesture through the touch area, one frame per event.
    void press(eng::Vec2 world) {
        eng::Input::injectPointerDown(toScreen(world));
        frame();
    }
    void drag(eng::Vec2 world) {
        eng::Input::injectPointerMove(toScreen(world));
        frame();
    }
    void lift(eng::Vec2 world) {
        eng::Input::injectPointerUp(toScreen(world));
        frame();
    }

    uint64_t seed = 20261224;
    bool autoStart = true;
    eng::Engine engine;
    GameManager* match = nullptr;
    Hero* hero = nullptr;
    ObjectPooling* pool = nullptr;
    DataHolder* holder = nullptr;
};
