/*
 * Owns the objects and systems and drives each frame through step(): time, system dispatch,
 * pending starts, fixed steps, updates, coroutines, animation, late updates, destruction, scene
 * change and rendering. Behaviours register here, are woken by refreshComponent and get start()
 * from runStarts before their first update. Destruction is queued and carried out later by
 * flushDestroyQueue. Since hooks can add to the lists being walked, the frame loops go by index,
 * and a retired behaviour leaves a null slot until compaction.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/coroutine/CoroutineScheduler.h"

namespace eng {
namespace {
Engine* gEngine = nullptr;
}

Engine::Engine() {
    assert(!gEngine && "only one Engine may live at a time");
    gEngine = this;
    objects_.reserve(1024);
    behaviours_.reserve(1024);
    system<MainThreadDispatcher>();
    system<CoroutineScheduler>();
}

Engine::~Engine() {
    tearingDown_ = true;
    // Everything goes, persistent objects too, with their hooks, before the systems they use. A hook
    // may still create an object; it goes in the next round.
    for (int round = 0; round < 4 && !objects_.empty(); ++round) {
        // Queueing the roots is enough, as their subtrees go with them; four rounds bound the loop
        // if hooks keep creating objects.
        for (auto& o : objects_)
            if (!o->transform_.parent()) queueDestroy(o.get());
        flushDestroyQueue();
    }
    // Reverse of the sorted order; gEngine is cleared last, so a system's destructor can still
    // reach the engine.
    for (auto it = systems_.rbegin(); it != systems_.rend(); ++it) it->reset();
    systems_.clear();
    systemIndex_.clear();
    gEngine = nullptr;
}

Engine& Engine::get() {
    assert(gEngine && "no Engine is running");
    return *gEngine;
}

bool Engine::exists() {
    return gEngine != nullptr;
}

void Engine::addSystem(std::type_index type, std::unique_ptr<EngineSystem> system) {
    EngineSystem* raw = system.get();
    systemIndex_[type] = raw;
    // upper_bound keeps systems sorted by order and puts equals after those already there: 5 added
    // to 0, 5, 9 lands at index 2.
    auto pos = std::upper_bound(systems_.begin(), systems_.end(), raw->order(),
                                [](int o, const std::unique_ptr<EngineSystem>& s) { return o < s->order(); });
    systems_.insert(pos, std::move(system));
}

void Engine::run(int frames, float frameSeconds) {
    for (int i = 0; i < frames; ++i) step(frameSeconds);
}

void Engine::step(float frameSeconds) {
    float dt = std::clamp(frameSeconds, 0.f, Time::kMaxFrameTime);
    ++frameCount_;
    unscaledDeltaTime_ = dt;
    unscaledTime_ += dt;
    // Only scaled time feeds the fixed steps: at timeScale_ 0 they stop while update() still runs
    // every frame.
    deltaTime_ = dt * timeScale_;
    time_ += deltaTime_;

    // Systems may be added while a hook runs; index loops tolerate that.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->beginFrame();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->dispatch();

    runStarts();
    fixedAccumulator_ += deltaTime_;
    int steps = 0;
    // The small tolerance keeps rounding from putting off a step that is due. If a step were 0.02
    // s, 0.05 s would give two steps and carry 0.01 s over.
    while (fixedAccumulator_ >= Time::kFixedDeltaTime - 1e-5f && steps < Time::kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= Time::kFixedDeltaTime;
        fixedTime_ += Time::kFixedDeltaTime;
        inFixedStep_ = true;
        for (size_t i = 0; i < behaviours_.size(); ++i) {
            Behaviour* b = behaviours_[i];
            if (b && b->activeEnabled_ && b->started_ && !b->pendingDestroy_) b->fixedUpdate();
        }
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->fixedStep(Time::kFixedDeltaTime);
        inFixedStep_ = false;
        ++steps;
    }
    if (steps == Time::kMaxFixedStepsPerFrame) fixedAccumulator_ = 0;  // a stall never spirals

    // Catches behaviours activated during the fixed steps. One activated during update() waits for
    // the next frame, and lateUpdate skips it because started_ is false.
    runStarts();
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->activeEnabled_ && b->started_ && !b->pendingDestroy_) b->update();
    }
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->postUpdate();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->resumeCoroutines();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->animate();
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->activeEnabled_ && b->started_ && !b->pendingDestroy_) b->lateUpdate();
    }
    flushDestroyQueue();
    if (!pendingScene_.empty()) {
        std::string name;
        // Taken out first, so a request made by the new scene's builder is kept for the next
        // frame.
        name.swap(pendingScene_);
        loadSceneNow(name);
    }
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->endFrame();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->render();
}

// startCandidates_ counts behaviours activated before their start, so frames without one skip the
// scan. The pending list is swapped out because start() may register more behaviours; inactive
// ones go back in, and the loop repeats while a start activated another. started_ is set before
// the hook, so toggling enabled inside start() does not count it again.
void Engine::runStarts() {
    while (startCandidates_ > 0) {
        startCandidates_ = 0;
        startBatch_.swap(pendingStart_);
        pendingStart_.clear();
        for (size_t i = 0; i < startBatch_.size(); ++i) {
            Behaviour* b = startBatch_[i];
            if (!b) continue;
            if (b->activeEnabled_ && !b->pendingDestroy_) {
                b->started_ = true;
                b->start();
            } else {
                pendingStart_.push_back(b);
            }
        }
        startBatch_.clear();
    }
}

GameObject* Engine::createObject(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    go->storeIndex_ = objects_.size();
    go->creationOrder_ = nextCreationOrder_++;
    objects_.push_back(std::move(owned));
    if (parent) {
        go->transform_.setParent(parent, false);
        // The parent's subtree was marked earlier, so a late child must be queued itself.
        if (parent->gameObject().pendingDestroy_) queueDestroy(go);
    }
    return go;
}

void Engine::registerComponent(Component* c) {
    auto* b = dynamic_cast<Behaviour*>(c);
    if (!b) return;
    b->behaviourIndex_ = behaviours_.size();
    behaviours_.push_back(b);
    pendingStart_.push_back(b);
    if (buildDepth_ > 0) {
        b->buildPending_ = true;
        buildWake_.push_back(b);
    } else {
        refreshComponent(*b);
    }
}

// Brings a behaviour in line with its flags, calling hooks for the change. awake runs once, on the
// first refresh with the object active, even if the component is disabled. The flags are set
// before their hooks, so a refresh nested in a hook does not repeat them.
void Engine::refreshComponent(Behaviour& b) {
    if (b.buildPending_ || b.pendingDestroy_) return;
    GameObject& go = b.gameObject();
    if (go.pendingDestroy_) return;
    if (!b.awoken_ && go.activeInHierarchy()) {
        b.awoken_ = true;
        b.awake();
        if (b.pendingDestroy_ || go.pendingDestroy_) return;
    }
    // Read after awake, which may have disabled the component or its object.
    bool want = b.enabled_ && go.activeInHierarchy();
    if (want && !b.activeEnabled_) {
        b.activeEnabled_ = true;
        if (!b.started_) ++startCandidates_;
        b.onEnable();
    } else if (!want && b.activeEnabled_) {
        b.activeEnabled_ = false;
        if (go.activeInHierarchy())
            b.stopComponentCoroutines();  // only the component stopped: its object's coroutines go on
        else
            b.stopAllCoroutines();
        b.onDisable();
    } else if (!want && !go.activeInHierarchy()) {
        b.stopAllCoroutines();  // a disabled component's object coroutines end with the object
    }
}

void Engine::refreshSubtree(GameObject& go) {
    // Hooks may add components or children; index loops see a consistent, growing list.
    for (size_t i = 0; i < go.components_.size(); ++i) {
        if (auto* b = dynamic_cast<Behaviour*>(go.components_[i].get())) refreshComponent(*b);
    }
    const auto& kids = go.transform_.children();
    for (size_t i = 0; i < kids.size(); ++i) refreshSubtree(kids[i]->gameObject());
}

// Builds nest: with two open, the first endBuild takes the depth from 2 to 1 and wakes nothing.
void Engine::beginBuild() {
    ++buildDepth_;
}

void Engine::endBuild() {
    assert(buildDepth_ > 0);
    if (--buildDepth_ > 0) return;
    // Release every component of the build first, so that a waking component sees its siblings awake-able.
    wakeBatch_.swap(buildWake_);
    buildWake_.clear();
    for (Behaviour* b : wakeBatch_) b->buildPending_ = false;
    // Destruction waits for the end of the frame, so every pointer of the batch stays valid here.
    for (size_t i = 0; i < wakeBatch_.size(); ++i) refreshComponent(*wakeBatch_[i]);
    wakeBatch_.clear();
}

void Engine::queueDestroy(GameObject* go) {
    if (!go || go->pendingDestroy_) return;
    destroyObjects_.push_back(Ref<GameObject>(go));
    // The subtree stops now: no update, no coroutine resumes before the flush.
    markSubtreePending(*go);
}

// The mark on each object makes refreshComponent ignore its behaviours, so it no longer wakes or
// enables them; onDisable and onDestroy wait for the flush.
void Engine::markSubtreePending(GameObject& go) {
    go.pendingDestroy_ = true;
    for (auto& c : go.components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->stopAllCoroutines();
    for (Transform* ch : go.transform_.children()) markSubtreePending(ch->gameObject());
}

void Engine::queueDestroy(Component* c) {
    if (!c || c->pendingDestroy_) return;
    assert(c != &c->gameObject().transform() && "a transform goes with its object");
    // The component's own mark takes it out of the update loops at once, while its hooks wait for
    // the flush.
    c->pendingDestroy_ = true;
    if (auto* b = dynamic_cast<Behaviour*>(c)) b->stopAllCoroutines();
    destroyComponents_.push_back(Ref<Component>(c));
}

void Engine::flushDestroyQueue() {
    // Hooks run here may queue more; loop until both queues are empty.
    while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
        for (size_t i = 0; i < destroyComponents_.size(); ++i) {
            Component* c = destroyComponents_[i].get();
            if (!c) continue;
            GameObject& go = c->gameObject();
            if (go.pendingDestroy_) continue;  // goes with its object
            if (auto* b = dynamic_cast<Behaviour*>(c)) {
                retireBehaviour(*b);
            }
            auto& list = go.components_;
            for (size_t k = 0; k < list.size(); ++k) {
                if (list[k].get() == c) {
                    list.erase(list.begin() + static_cast<long>(k));
                    break;
                }
            }
        }
        destroyComponents_.clear();
        for (size_t i = 0; i < destroyObjects_.size(); ++i) {
            GameObject* go = destroyObjects_[i].get();
            if (go) destroyNow(go);
        }
        destroyObjects_.clear();
    }
    // Closing holes keeps the update order: A, null, C becomes A, C, and C's index drops from 2 to
    // 1.
    if (behavioursHaveHoles_) {
        size_t w = 0;
        for (size_t i = 0; i < behaviours_.size(); ++i) {
            if (!behaviours_[i]) continue;
            behaviours_[i]->behaviourIndex_ = w;
            behaviours_[w++] = behaviours_[i];
        }
        behaviours_.resize(w);
        behavioursHaveHoles_ = false;
    }
}

// onDisable comes before onDestroy, and onDestroy goes only to a behaviour that was awoken. The
// slot is set to null, not erased, so the stored indices of the others stay right until
// compaction.
void Engine::retireBehaviour(Behaviour& b) {
    if (b.activeEnabled_) {
        b.activeEnabled_ = false;
        b.stopAllCoroutines();
        b.onDisable();
    }
    if (b.awoken_ && !b.destroyedHookRun_) {
        b.destroyedHookRun_ = true;
        b.onDestroy();
    }
    b.stopAllCoroutines();  // onDestroy may have started one; it never runs
    behaviours_[b.behaviourIndex_] = nullptr;
    behavioursHaveHoles_ = true;
    // pendingStart_ and buildWake_ hold raw pointers, which would dangle once the component is
    // freed.
    if (!b.started_) {
        auto it = std::find(pendingStart_.begin(), pendingStart_.end(), &b);
        if (it != pendingStart_.end()) pendingStart_.erase(it);
    }
    if (b.buildPending_) {
        auto it = std::find(buildWake_.begin(), buildWake_.end(), &b);
        if (it != buildWake_.end()) buildWake_.erase(it);
    }
}

// Parents land before their children; destroyNow relies on this when it walks the list backwards.
void Engine::collectSubtree(GameObject& go, std::vector<GameObject*>& out) {
    out.push_back(&go);
    for (Transform* ch : go.transform_.children()) collectSubtree(ch->gameObject(), out);
}

void Engine::destroyNow(GameObject* root) {
    std::vector<GameObject*>
        batch;  // destruction is rare in a match (pools recycle), so a local list is fine
    collectSubtree(*root, batch);
    // Active behaviours across the subtree get onDisable before the first onDestroy of this batch,
    // while its objects still exist. retireBehaviour then sees activeEnabled_ false and does not
    // repeat it.
    for (GameObject* go : batch) {
        for (auto& c : go->components_) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->activeEnabled_) {
                b->activeEnabled_ = false;
                b->stopAllCoroutines();
                b->onDisable();
            }
        }
    }
    for (GameObject* go : batch) {
        for (size_t k = 0; k < go->components_.size(); ++k) {
            if (auto* b = dynamic_cast<Behaviour*>(go->components_[k].get())) retireBehaviour(*b);
        }
    }
    root->transform_.setParent(nullptr, false);
    // Children before parents, so no transform outlives its parent's link to it.
    for (auto it = batch.rbegin(); it != batch.rend(); ++it) {
        GameObject* go = *it;
        size_t idx = go->storeIndex_;
        assert(objects_[idx].get() == go);
        std::unique_ptr<GameObject> owned = std::move(objects_[idx]);
        // The last object fills the gap, so removal needs no shifting: taking slot 1 of four moves
        // the object in slot 3 there and updates its storeIndex_. The store is already consistent
        // when the destructor runs.
        if (idx + 1 != objects_.size()) {
            objects_[idx] = std::move(objects_.back());
            objects_[idx]->storeIndex_ = idx;
        }
        objects_.pop_back();
        owned.reset();
    }
}

void Engine::registerScene(std::string name, std::function<void()> builder) {
    scenes_[std::move(name)] = std::move(builder);
}

bool Engine::hasScene(const std::string& name) const {
    return scenes_.count(name) > 0;
}

// The load waits until step() has flushed the frame's destructions; of several requests, the last
// valid one wins.
void Engine::requestSceneLoad(const std::string& name) {
    if (!hasScene(name)) {
        QC_LOG_ERROR("Scene '{}' has no builder; load ignored", name);
        return;
    }
    pendingScene_ = name;
}

// Persistence counts only on roots: a persistent object under an ordinary parent goes with it.
void Engine::destroyScene() {
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->onSceneUnloading();
    for (auto& o : objects_)
        if (!o->transform_.parent() && !o->persistent_) queueDestroy(o.get());
    flushDestroyQueue();
}

bool Engine::loadSceneNow(const std::string& name) {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        QC_LOG_ERROR("Scene '{}' has no builder; load ignored", name);
        return false;
    }
    // The old scene's hooks run before the name changes and before the build scope opens, so they
    // still see the old activeScene_.
    destroyScene();
    activeScene_ = name;
    QC_LOG_INFO("Loading scene '{}'", name);
    std::function<void()> builder = it->second;  // a builder may register scenes
    BuildScope scope;
    builder();
    return true;
}

// Reaches disabled behaviours too, as long as they have been awoken.
void Engine::broadcastApplicationPause(bool paused) {
    for (size_t i = 0; i < behaviours_.size(); ++i)
        if (Behaviour* b = behaviours_[i]; b && b->awoken_ && !b->pendingDestroy_)
            b->onApplicationPause(paused);
}

void Engine::broadcastApplicationQuit() {
    for (size_t i = 0; i < behaviours_.size(); ++i)
        if (Behaviour* b = behaviours_[i]; b && b->awoken_ && !b->pendingDestroy_) b->onApplicationQuit();
}

}  // namespace eng
