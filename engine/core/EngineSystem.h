#pragma once

namespace eng {

// A part of the engine that runs at fixed points of the frame. Systems are owned by the Engine and
// created on first use through Engine::system<T>().
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Lower runs first within the same hook.
    virtual int order() const { return 0; }
    virtual void beginFrame() {}          // input is read
    virtual void dispatch() {}            // queued native messages and actions
    virtual void fixedStep(float) {}      // once per fixed step, after fixedUpdate
    virtual void postUpdate() {}          // after update (tweens)
    virtual void resumeCoroutines() {}
    virtual void animate() {}
    virtual void endFrame() {}            // after lateUpdate and the destroy flush
    virtual void render() {}
    virtual void onSceneUnloading() {}
};

}  // namespace eng
