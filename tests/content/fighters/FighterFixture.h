#pragma once
// The game scene built headless from the shipped content over a fresh in-memory store: the data
// holder, the pools, the camera rig, the staircase, the hero and the match controller, on the real
// templates. Frames run at a fixed 1/60 s and the shared random generator is seeded; the first
// round starts only when a test starts it.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "content/ContentData.h"
#include "content/art/DuelArt.h"
#include "content/fighters/FighterTemplates.h"
#include "content/gameplay/GameplayScene.h"
#include "content/gameplay/GameplayTemplates.h"
#include "content/sound/Sounds.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/SpriteRenderer.h"
#include "game/data/DataHolder.h"
#include "game/fighters/Arrow.h"
#include "game/fighters/Enemy.h"
#include "game/fighters/Hero.h"
#include "game/fighters/NumberSpr.h"
#include "game/fighters/ObjectPooling.h"
#include "game/match/GameManager.h"
#include "game/match/Platform.h"

class FighterFixture : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.f / 60.f;

    void SetUp() override {
        eng::AudioSystem::useNullBackend();
        eng::PlayerPrefs::deleteAll();
        registerContentData();
        content::registerSounds();
        content::registerDuelArt();
        content::registerGameplayScene();
        eng::Random::seed(20261224);
        ASSERT_TRUE(engine.loadSceneNow(std::string(content::kGamePlayScene)));
        holder = DataHolder::Instance();
        pool = ObjectPooling::ins.get();
        eng::GameObject* gm = eng::GameObject::find("GameManager");
        match = gm ? gm->getComponent<GameManager>() : nullptr;
        ASSERT_NE(holder, nullptr);
        ASSERT_NE(pool, nullptr);
        ASSERT_NE(match, nullptr);
        hero = match->hero.get();
        ASSERT_NE(hero, nullptr);
        match->autoStart = false;  // each test starts what it needs
        step(1);                   // the entrance: the hero lands on the first platform
        GameManager::is_gameStart = true;
    }
    void TearDown() override { GameManager::is_gameStart = false; }

    void step(float seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) engine.step(kFrame);
    }
    void frame() { engine.step(kFrame); }

    // An enemy of the roster, placed on the step after the hero's and set up as the match does.
    Enemy* spawnEnemy(std::string_view name, bool boss = false) {
        eng::GameObject* go = content::instantiateEnemy(name);
        EXPECT_NE(go, nullptr) << name;
        if (!go) return nullptr;
        Enemy* e = go->getComponent<Enemy>();
        e->is_Boss = boss;
        e->platformIdle = match->getNextPlatform(hero->platformIdle.get());
        e->gameManager = match;
        e->init();
        return e;
    }
    // An arrow from the pool, as a hit zone hands one to the fighter it struck.
    Arrow* looseArrow(bool burning = false) {
        Arrow* a = pool->getArrow(0);
        if (a && a->fireEff) a->fireEff->setActive(burning);
        return a;
    }
    ArcheryD& bow(int id) { return holder->archeryData.GetArcheryD(id); }

    // The damage number shown nearest to `pos` (within 0.05), or nullptr.
    NumberSpr* numberAt(eng::Vec3 pos) {
        NumberSpr* found = nullptr;
        engine.forEachObject([&](eng::GameObject& go) {
            if (auto* n = go.getComponent<NumberSpr>())
                if (go.activeInHierarchy() && eng::Vec3::distance(go.transform().position(), pos) < 0.05f)
                    found = n;
        });
        return found;
    }
    // The value a damage number's digit pictures read.
    static int shownValue(const NumberSpr& n) {
        int value = 0;
        for (const auto& s : n.sprs) {
            if (!s || !s->gameObject().activeSelf()) continue;
            for (size_t d = 0; d < n.numSprs.size(); ++d)
                if (s->sprite() == n.numSprs[d]) value = value * 10 + static_cast<int>(d);
        }
        return value;
    }

    eng::Engine engine;
    DataHolder* holder = nullptr;
    ObjectPooling* pool = nullptr;
    Hero* hero = nullptr;
    GameManager* match = nullptr;
};
