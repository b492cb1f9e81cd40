/*
 * Finds or creates the component that owns the helper's sequences, and passes their start and stop
 * to the engine's scheduler.
 */
#include "game/framework/CoroutineRunner.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/coroutine/CoroutineScheduler.h"

CoroutineRunner* CoroutineRunner::Instance() {
    if (!eng::Application::isPlaying()) return nullptr;
    // A runner already marked for destruction counts as gone and is replaced, so new sequences are
    // not tied to an owner about to disappear.
    if (CoroutineRunner* r = mInstance.get(); r && !r->pendingDestroy()) return r;
    eng::GameObject* go = eng::GameObject::create(kObjectName);
    eng::GameObject::dontDestroyOnLoad(go);
    CoroutineRunner* runner = go->addComponent<CoroutineRunner>();
    mInstance = runner;
    return runner;
}

eng::CoroutineHandle CoroutineRunner::run(eng::Coroutine sequence) {
    // Straight to the scheduler: Behaviour::startCoroutine refuses a component that has not woken.
    return eng::Engine::get().system<eng::CoroutineScheduler>().start(std::move(sequence), this);
}

void CoroutineRunner::stop(eng::CoroutineHandle handle) {
    // An empty handle is ignored, so callers need not test it first.
    if (handle) eng::Engine::get().system<eng::CoroutineScheduler>().stop(handle);
}
