#pragma once
// The game scene over a mission table of the test's own, with helpers to loose an arrow at a point
// and to reach the obstacles and the gift the scene built.
#include <cmath>
#include <string>

#include "content/fighters/FigureGeometry.h"
#include "engine/core/Resources.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fighters/Arrow.h"
#include "game/fighters/ObstaclesBase.h"
#include "tests/content/gameplay/GameplaySceneFixture.h"

class ObstacleSceneFixture : public GameplaySceneFixture {
  protected:
    void SetUp() override {}

    // One mission whose rounds have these obstacles (0 none, 1 saw, 2 plank, 3 rope); the last is
    // the boss round.
    void loadMission(std::initializer_list<int> obstacles) {
        std::string text = "{\"missions\":[{\"enemyInfos\":[";
        size_t i = 0;
        for (int o : obstacles) {
            const bool last = ++i == obstacles.size();
            if (i > 1) text += ",";
            text += std::string("{\"id\":0,\"_name\":\"") + (last ? "Warlord" : "Scout") +
                    "\",\"level\":0,\"obstacles\":" + std::to_string(o) + "}";
        }
        text += "]}]}";
        load([text] { eng::Resources::registerText("Data/Missions", text); });
    }

    // An arrow of `fromHero`'s side flying from `from` along `dir` at `speed`.
    Arrow* shootFrom(eng::Vec2 from, eng::Vec2 dir, float speed, bool fromHero) {
        Arrow* a = pool->getArrow(0);
        a->transform().setLocalScale({content::figure::kFigureScale, content::figure::kFigureScale, 1});
        a->transform().setPosition({from.x, from.y, 0});
        a->transform().setRotationZ(std::atan2(dir.y, dir.x) * 57.2957795f);
        a->dame = 10;
        a->fire(1.f, fromHero);
        a->rigid->setVelocity(dir * speed);
        return a;
    }

    // Shows `obstacle` with its root at `at`, as the match does, away from the fighters.
    void place(ObstaclesBase& obstacle, eng::Vec2 at) {
        eng::GameObject& root = obstacle.transform().parent()->gameObject();
        root.transform().setPosition({at.x, at.y, 0});
        root.setActive(true);
        frame();
    }
    static eng::GameObject& rootOf(ObstaclesBase& o) { return o.transform().parent()->gameObject(); }
};
