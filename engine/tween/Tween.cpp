/*
 * Forwards handle calls to the TweenManager and looks the record up by id each time, so the handle
 * never keeps a pointer to a pooled record. When the engine, the manager or the tween is gone,
 * set-up calls do nothing and still return the handle for chaining. Delay and from mode are
 * accepted only until the tween starts; the other settings can change while it runs.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace eng {

namespace {
TweenManager* manager() {
    return Engine::exists() ? Engine::get().findSystem<TweenManager>() : nullptr;
}
}  // namespace

bool Tween::isActive() const {
    TweenManager* m = manager();
    return m && m->isActive(id_);
}

void Tween::kill() {
    if (TweenManager* m = manager()) m->kill(id_);
}

Tween& Tween::setEase(Ease ease) {
    if (TweenManager* m = manager())
        if (auto* r = m->find(id_)) r->ease = ease;
    return *this;
}

Tween& Tween::setDelay(float seconds) {
    // A negative or NaN delay becomes 0.
    if (TweenManager* m = manager())
        if (auto* r = m->find(id_); r && !r->started) r->delayLeft = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::setLoops(int count, TweenLoop type) {
    if (TweenManager* m = manager()) {
        if (auto* r = m->find(id_)) {
            // -1 passes through as endless, while max lifts 0 or -5 to 1.
            r->loops = count == -1 ? -1 : std::max(count, 1);
            r->loopType = type;
        }
    }
    return *this;
}

Tween& Tween::setUnscaled(bool unscaled) {
    if (TweenManager* m = manager())
        if (auto* r = m->find(id_)) r->unscaled = unscaled;
    return *this;
}

Tween& Tween::onUpdate(std::function<void()> callback) {
    if (TweenManager* m = manager())
        if (auto* r = m->find(id_)) r->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::onComplete(std::function<void()> callback) {
    if (TweenManager* m = manager())
        if (auto* r = m->find(id_)) r->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::from() {
    if (TweenManager* m = manager()) {
        if (auto* r = m->find(id_)) {
            if (r->started)
                QC_LOG_WARN("Tween::from() after the tween started; ignored");
            else
                m->applyFrom(*r);
        }
    }
    return *this;
}

}  // namespace eng
