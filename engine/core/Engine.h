#pragma once
// The runtime: owns every object and system and runs the frame in a fixed order:
// input, queued messages, fixed steps (fixedUpdate, physics), start + update, tweens, coroutines,
// animators, lateUpdate, destroy flush and scene load, then drawing.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace eng {

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The one live engine; asserts when there is none.
    static Engine& get();
    static bool exists();

    // Runs one frame with the given real frame time (capped).
    void step(float frameSeconds);
    // Runs n frames of the same length.
    void run(int frames, float frameSeconds);

    template <class T>
    T& system() {
        auto it = systemIndex_.find(std::type_index(typeid(T)));
        if (it != systemIndex_.end()) return static_cast<T&>(*it->second);
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        addSystem(std::type_index(typeid(T)), std::move(owned));
        return ref;
    }
    template <class T>
    T* findSystem() {
        auto it = systemIndex_.find(std::type_index(typeid(T)));
        return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Time state (read through Time).
    float deltaTime() const { return inFixedStep_ ? Time::kFixedDeltaTime : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float time() const { return static_cast<float>(inFixedStep_ ? fixedTime_ : time_); }
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    float fixedTime() const { return static_cast<float>(fixedTime_); }
    long frameCount() const { return frameCount_; }

    // Objects created while a build is open wake (awake, onEnable) when the outermost build closes,
    // in creation order, so builders can set fields after addComponent.
    void beginBuild();
    void endBuild();
    bool building() const { return buildDepth_ > 0; }

    // Scene loading: builders registered by name; a requested load happens at the end of the frame.
    void registerScene(std::string name, std::function<void()> builder);
    bool hasScene(const std::string& name) const;
    void requestSceneLoad(const std::string& name);
    bool loadSceneNow(const std::string& name);
    const std::string& activeSceneName() const { return activeScene_; }

    void broadcastApplicationPause(bool paused);
    void broadcastApplicationQuit();
    bool quitRequested() const { return quitRequested_; }
    bool tearingDown() const { return tearingDown_; }
    void requestQuit() { quitRequested_ = true; }

    // Visits every live object (not pending destroy); used by finds and systems.
    template <class F>
    void forEachObject(F&& f) {
        for (size_t i = 0; i < objects_.size(); ++i)
            if (!objects_[i]->pendingDestroy_) f(*objects_[i]);
    }
    size_t objectCount() const { return objects_.size(); }

  private:
    friend class GameObject;
    friend class Behaviour;
    void addSystem(std::type_index type, std::unique_ptr<EngineSystem> system);
    GameObject* createObject(std::string name, Transform* parent);
    void registerComponent(Component* c);
    void refreshComponent(Behaviour& b);
    void refreshSubtree(GameObject& go);
    void queueDestroy(GameObject* go);
    void queueDestroy(Component* c);
    void flushDestroyQueue();
    void destroyNow(GameObject* go);
    void runStarts();
    void destroyScene();
    void markSubtreePending(GameObject& go);
    void retireBehaviour(Behaviour& b);
    static void collectSubtree(GameObject& go, std::vector<GameObject*>& out);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Behaviour*> behaviours_;  // creation order; null slots compacted at the flush
    std::vector<Behaviour*> pendingStart_;
    std::vector<Behaviour*> buildWake_;
    std::vector<Behaviour*> startBatch_;
    std::vector<Behaviour*> wakeBatch_;
    int startCandidates_ = 0;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    bool behavioursHaveHoles_ = false;
    int buildDepth_ = 0;
    uint64_t nextCreationOrder_ = 1;

    std::vector<std::unique_ptr<EngineSystem>> systems_;  // sorted by order()
    std::unordered_map<std::type_index, EngineSystem*> systemIndex_;

    std::unordered_map<std::string, std::function<void()>> scenes_;
    std::string activeScene_;
    std::string pendingScene_;

    float deltaTime_ = 0, unscaledDeltaTime_ = 0;
    // Summed in double: in float, frame and fixed-step sums of 1/60 and 0.02 s round differently and
    // drift apart by seconds within an hour of play, and a wait begun in a physics callback (fixed
    // time) would then end that much late.
    double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0;
    float timeScale_ = 1, fixedAccumulator_ = 0;
    bool inFixedStep_ = false;
    long frameCount_ = 0;
    bool quitRequested_ = false;
    bool tearingDown_ = false;
};

// RAII form of beginBuild/endBuild.
class BuildScope {
  public:
    BuildScope() { Engine::get().beginBuild(); }
    ~BuildScope() { Engine::get().endBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

}  // namespace eng
