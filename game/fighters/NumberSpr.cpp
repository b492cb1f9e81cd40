/*
 * Shows a number with up to three digit sprites at a world position, plays its animation and hands
 * itself back to the pool after kShowTime. Showing it again restarts that time.
 */
#include "game/fighters/NumberSpr.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fighters/ObjectPooling.h"

using namespace eng;

void NumberSpr::awake() {
    if (!animator) animator = getComponent<Animator>();
}

void NumberSpr::onShow(int num, Vec3 pos) {
    onShow(num, pos, colorDefault);
}

void NumberSpr::onShow(int num, Vec3 pos, Color color) {
    if (num < 0 || num > kMaxShown) {
        // Three digit places: show the nearest value that fits rather than wrong digits.
        QC_LOG_WARN("NumberSpr: {} cannot be shown with three digits, showing {}", num,
                    std::clamp(num, 0, kMaxShown));
        num = std::clamp(num, 0, kMaxShown);
    }
    for (auto& s : sprs)
        if (s) s->setColor(color);
    transform().setPosition(pos);
    if (Animator* a = animator.get()) a->play("numAnim");

    auto digit = [this](size_t place, int value, float x) {
        SpriteRenderer* s = sprs[place].get();
        if (!s) return;
        s->gameObject().setActive(true);
        s->transform().setLocalPosition({x, 0, 0});
        s->setSprite(numSprs[static_cast<size_t>(value)]);
    };
    // Below 100 there are two places, with a leading zero: 7 shows as 07. The third place is
    // switched off because a pooled object may still show an earlier, longer number.
    if (num < 100) {
        digit(0, num / 10, -0.125f);
        digit(1, num % 10, 0.125f);
        if (SpriteRenderer* third = sprs[2].get()) third->gameObject().setActive(false);
    } else {
        // For 345 this gives 3, 4 and 5, from left to right.
        digit(0, num / 100, -0.25f);
        digit(1, (num % 100) / 10, 0.f);
        digit(2, num % 10, 0.25f);
    }

    // Shown again before its time was up: the earlier return is replaced, so it is given back once.
    if (pending_) stopCoroutine(pending_);
    pending_ = delayFunction(kShowTime, [this] {
        // Cleared before the return to the pool, so the next onShow doesn't try to stop a finished
        // call.
        pending_ = {};
        if (ObjectPooling* pool = ObjectPooling::ins.get()) pool->addEffNum(this);
    });
}
