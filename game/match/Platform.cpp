/*
 * Lays out a staircase platform from a fixed set of parts and reports where its top is. Enabling
 * the object or calling setNumPlatform runs layOut, which fills listActive with the block and the
 * shown steps; the colour, sorting, count and top-position methods then read that list, so they
 * describe the latest layout. Colliders are switched on every part, hidden ones included.
 */
#include "game/match/Platform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/match/GameConfig.h"

using namespace eng;

void Platform::onEnable() {
    num = Random::range(kMinSteps, kMaxSteps + 1);
    layOut(num, 0.f);
}

void Platform::setNumPlatform(int steps, float posXminPlatform1) {
    layOut(steps, posXminPlatform1);
}

void Platform::layOut(int steps, float maxX1) {
    if (steps < kMinSteps || steps > kMaxSteps) {
        QC_LOG_WARN("Platform {}: {} steps asked, laid out with {}", gameObject().name(), steps,
                    steps < kMinSteps ? kMinSteps : kMaxSteps);
        steps = steps < kMinSteps ? kMinSteps : kMaxSteps;
    }
    // The block takes element 0, so five steps need six parts. With fewer, the previous layout and
    // listActive stay as they were.
    if (static_cast<int>(sprs.size()) <= steps) {
        QC_LOG_ERROR("Platform {}: {} parts cannot show {} steps", gameObject().name(), sprs.size(), steps);
        return;
    }
    listActive.clear();
    listActive.reserve(sprs.size());
    for (int i = 0; i <= steps; ++i) listActive.push_back(sprs[static_cast<size_t>(i)]);
    // Four steps read index 2, so with maxX1 = 0 the first step's x is drawn between -0.6 and 0. A
    // maxX1 left of the minimum collapses the range to the minimum itself.
    float minX = posYMax[static_cast<size_t>(steps - kMinSteps)];
    float x1 = Random::range(minX, maxX1 < minX ? minX : maxX1);
    if (SpriteRenderer* first = sprs[1].get())
        first->transform().setLocalPosition({x1, GameConfig::heightPlatform, 0});
    // Runs bottom up, because each step is placed from the one before it.
    for (size_t i = 2; i < sprs.size(); ++i) {
        SpriteRenderer* part = sprs[i].get();
        if (!part) continue;
        bool shown = static_cast<int>(i) <= steps;
        part->gameObject().setActive(shown);
        if (!shown) continue;
        Vec3 below = sprs[i - 1]->transform().localPosition();
        part->transform().setLocalPosition(
            {below.x - GameConfig::witdhPlatform, below.y + GameConfig::heightPlatform, 0});
    }
    // A fresh layout is not solid until setCollider(true) is called.
    setCollider(false);
}

void Platform::setColor(Color color) {
    for (auto& part : listActive)
        if (part) part->setColor(color);
}

Color Platform::getColor() const {
    return !listActive.empty() && listActive[0] ? listActive[0]->color() : Color::white();
}

void Platform::setSortingOder(int oder) {
    for (auto& part : listActive)
        if (part) part->setSortingOrder(oder);
}

int Platform::getSortingOder() const {
    return !listActive.empty() && listActive[0] ? listActive[0]->sortingOrder() : 0;
}

int Platform::getNum() const {
    return static_cast<int>(listActive.size()) - 1;
}

float Platform::getPosYTop() const {
    return getPosIdle().y;
}

Vec3 Platform::getPosXPlatform1() const {
    if (sprs.size() < 2 || !sprs[1]) return transform().position();
    return sprs[1]->transform().position();
}

// World position of the highest shown step, or the platform's own origin while nothing is laid
// out.
Vec2 Platform::getPosIdle() const {
    if (listActive.size() < 2 || !listActive.back()) {
        Vec3 p = transform().position();
        return {p.x, p.y};
    }
    Vec3 top = listActive.back()->transform().position();
    return {top.x, top.y};
}

void Platform::setCollider(bool act) {
    for (auto& part : sprs) {
        if (!part) continue;
        if (auto* c = part->gameObject().getComponent<Collider2D>()) c->setEnabled(act);
    }
}
