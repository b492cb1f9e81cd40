/*
 * Ties a component's enabled flag and its coroutines to the Engine, which decides when hooks run,
 * and to the CoroutineScheduler, which runs the coroutines.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/coroutine/CoroutineScheduler.h"

namespace eng {

Behaviour::~Behaviour() = default;

void Behaviour::setEnabled(bool enabled) {
    // An unchanged flag returns early; a change may run onEnable or onDisable before this call
    // returns.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Engine::get().refreshComponent(*this);
}

CoroutineHandle Behaviour::startCoroutine(Coroutine coroutine) {
    if (!activeEnabled_ || pendingDestroy()) {
        QC_LOG_WARN("Coroutine not started: '{}' is inactive", name());
        return {};
    }
    return Engine::get().system<CoroutineScheduler>().start(std::move(coroutine), this);
}

CoroutineHandle Behaviour::startObjectCoroutine(Coroutine coroutine) {
    // Tests the object rather than activeEnabled_, so a disabled component can still start one.
    if (!gameObject().activeInHierarchy() || pendingDestroy() || gameObject().isPendingDestroy()) {
        QC_LOG_WARN("Coroutine not started: '{}' is inactive", name());
        return {};
    }
    return Engine::get().system<CoroutineScheduler>().start(std::move(coroutine), this, true);
}

void Behaviour::stopCoroutine(CoroutineHandle handle) {
    if (handle && Engine::exists()) Engine::get().system<CoroutineScheduler>().stop(handle);
}

// The true spares object coroutines, which go on when only the component is disabled.
void Behaviour::stopComponentCoroutines() {
    if (coroutineCount_ > 0 && Engine::exists())
        Engine::get().system<CoroutineScheduler>().stopAll(*this, true);
}

void Behaviour::stopAllCoroutines() {
    if (coroutineCount_ > 0 && Engine::exists()) Engine::get().system<CoroutineScheduler>().stopAll(*this);
}

}  // namespace eng
